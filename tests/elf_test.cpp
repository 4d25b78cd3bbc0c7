// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The ifenum authors
// The binary contract of both deliverables, read with binutils, for the
// glibc build and, where they are built, the musl one and one for each other
// architecture the packages list; the musl build links with -no-pie,
// -z norelro and --disable-new-dtags first, so what holds there holds by the
// project's own flags.
#include "library.h"
#include "run.h"

#include <regex>
#include <sstream>

void PrintTo(const Build &build, std::ostream *os)
{
    *os << build.name;
}

namespace {

// Names of the dynamic symbols nm lists with the given options.
std::set<std::string> dynamicSymbols(const std::string &file, const char *options)
{
    std::set<std::string> names;
    std::istringstream lines(commandOutput("nm -D " + std::string(options) + " " + file));
    for (std::string line; std::getline(lines, line);)
        names.insert(line.substr(line.rfind(' ') + 1));
    return names;
}

using ElfContract = testing::TestWithParam<Build>;

// The library: named ifenum, needing the C library alone (and its loader
// where the C library needs it), exporting exactly the routine and main with
// plain names (no version node, nothing the toolchain adds). The program: a
// PIE needing the same, with its own copy of the routine.  Both with full
// RELRO, immediate binding, a stack protector, and no text relocation.
TEST_P(ElfContract, NamesNeedsExportsAndHardening)
{
    const Build &build = GetParam();
    const std::string library = build.dir + "/ifenum", program = build.dir + "/ifreport";
    EXPECT_EQ(dynamicEntries(library, "SONAME"), std::set<std::string>{"ifenum"});
    for (const std::string &file : {library, program}) {
        const std::string dynamic = commandOutput("readelf -dW " + file);
        EXPECT_EQ(dynamicEntries(file, "NEEDED"), build.needed);
        EXPECT_TRUE(std::regex_search(dynamic, std::regex("\\(FLAGS_1\\) +Flags:.* NOW"))) << dynamic;
        EXPECT_NE(commandOutput("readelf -lW " + file).find("GNU_RELRO"), std::string::npos) << file;
        EXPECT_EQ(dynamic.find("TEXTREL"), std::string::npos) << file;
        EXPECT_EQ(std::regex_search(dynamic, std::regex("\\(FLAGS_1\\) +Flags:.* PIE")), file == program)
            << dynamic;
        EXPECT_EQ(
            dynamicSymbols(file, "--undefined-only --without-symbol-versions").count("__stack_chk_fail"), 1U)
            << file << " has no stack protector";
    }
    EXPECT_EQ(dynamicSymbols(library, "--defined-only"),
              (std::set<std::string>{"getEthernetDetails", "main"}));
    EXPECT_EQ(commandOutput("readelf -VW " + library).find("Version definition"), std::string::npos);
    EXPECT_EQ(dynamicSymbols(program, "--undefined-only").count("getEthernetDetails"), 0U);
}

INSTANTIATE_TEST_SUITE_P(Builds, ElfContract, testing::ValuesIn(kBuilds), testing::PrintToStringParamName());

TEST(LibraryMain, HonoursAnInterposedRoutine)
{
    RunResult run = runProgram({IFENUM_FAKE_ROUTINE, IFENUM_LIBRARY});
    EXPECT_EQ(run.out, "ifName fake0 ifIndex 7 ifSpeed -1 ifErrorCode : 5 \n");
    EXPECT_EQ(run.status, 1);
}

} // namespace
