// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The ifenum authors
// The library's consumers: programs built against an installed copy with
// find_package, pkg-config, Meson and cgo, and parent projects that vendor it.
#include "library.h"
#include "run.h"

#include <stdlib.h>
#include <unistd.h>

#include <sstream>

namespace {

// The named script in tests/consumer run over a new work directory, dir,
// which goes away with the test however it ends.
class Consumer : public MixedNamespace {
  protected:
    bool built(const char *script, const std::vector<std::string> &extra = {})
    {
        char work[] = "/tmp/ifenum-consumer-XXXXXX";
        dir = mkdtemp(work) != nullptr ? work : "";
        std::vector<std::string> argv = {"/bin/sh",
                                         IFENUM_SOURCE_DIR "/tests/consumer/" + std::string(script),
                                         IFENUM_BUILD_DIR, dir, IFENUM_SOURCE_DIR};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return !dir.empty() && runProgram(argv).status == 0;
    }
    void TearDown() override { EXPECT_TRUE(dir.empty() || system(("rm -rf " + dir).c_str()) == 0); }
    std::string dir;
};

TEST_F(Consumer, InstalledPackageServesCMakeAndPkgConfig)
{
    ASSERT_TRUE(built("build.sh", {IFENUM_MESON, IFENUM_GO})) << "install or consumer build failed";
    for (const char *page : {"man1/ifreport.1", "man3/getEthernetDetails.3", "man3/freeEthernetDetails.3"})
        EXPECT_EQ(access((dir + "/prefix/share/man/" + page).c_str(), R_OK), 0) << page << " not installed";

    // A RUNPATH only to a copy outside the system's directories, from the
    // CMake package and from pkg-config alike; it comes before those, so an
    // installed copy never answers.  The linker records the soname.
    const std::string libDir = dir + "/prefix/lib";
    EXPECT_EQ(dynamicEntries(dir + "/cmake/consumer", "RUNPATH"), std::set<std::string>{libDir});
    EXPECT_EQ(dynamicEntries(dir + "/cmake-system/consumer", "RUNPATH"), std::set<std::string>{});
    EXPECT_EQ(dynamicEntries(dir + "/pkgconfig-consumer", "RUNPATH"), std::set<std::string>{libDir});
    const std::string flags = readFile(dir + "/pkgconfig-flags.txt");
    EXPECT_NE(flags.find("-L" + libDir + " -Wl,--enable-new-dtags -Wl,-rpath," + libDir + " -lifenum"),
              std::string::npos)
        << flags;
    // Meson's too, through pkg-config and its CMake fallback, where meson is
    // there; and Go's, which writes fd 1 directly: its example flushes C's
    // stdout after the call, so the account comes whole and first.
    std::vector<std::string> consumers = {"/cmake/consumer", "/pkgconfig-consumer"};
    if (IFENUM_MESON[0] != '\0')
        consumers.insert(consumers.end(), {"/meson-pkg-config/consumer", "/meson-cmake/consumer"});
    if (IFENUM_GO[0] != '\0')
        consumers.push_back("/go-consumer");
    for (const std::string &consumer : consumers) {
        EXPECT_EQ(dynamicEntries(dir + consumer, "NEEDED"), (std::set<std::string>{"ifenum", "libc.so.6"}));
        RunResult run = runProgram({dir + consumer});
        EXPECT_EQ(run.out, exampleOutput(golden("mixed"))) << consumer;
        EXPECT_EQ(run.status, 0);
    }
}

// Vendored by a parent that has tests of its own: the alias links, none of
// ifenum's tests or settings reach the parent, and its install gets the
// library and nothing else of ifenum's.
TEST_F(Consumer, VendoredByAParentProject)
{
    ASSERT_TRUE(built("parent.sh")) << "vendored build failed";
    RunResult run = runProgram({dir + "/parent/consumer"});
    EXPECT_EQ(run.out, exampleOutput(golden("mixed")));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(readFile(dir + "/parent-tests.txt").find("consumer_runs\n\nTotal Tests: 1\n"),
              std::string::npos)
        << readFile(dir + "/parent-tests.txt");
    const std::string cache = readFile(dir + "/parent/CMakeCache.txt");
    EXPECT_NE(cache.find("\nCMAKE_BUILD_TYPE:STRING=\n"), std::string::npos);
    EXPECT_EQ(cache.find("\nIFENUM_", cache.find("\nIFENUM_SOURCE_DIR:") + 1), std::string::npos)
        << "ifenum left an entry in the parent's cache";
    EXPECT_NE(access((dir + "/parent/ifenum/ifenum").c_str(), F_OK), -1);
    EXPECT_EQ(access((dir + "/parent/ifenum/ifreport").c_str(), F_OK), -1) << "ifreport built unasked";
    EXPECT_EQ(commandOutput("cd " + dir + "/parent-prefix && find . ! -type d | sort"),
              "./bin/consumer\n./lib/ifenum\n");
    // Installed with the CMAKE_INSTALL_RPATH the README gives a parent.
    EXPECT_EQ(runProgram({dir + "/parent-prefix/bin/consumer"}).out, exampleOutput(golden("mixed")));
}

// A parent that builds under sanitizers of its own, with either compiler,
// given as its directory options or in its flags; what it builds must link
// and run: its program, and with IFENUM_INSTALL, ifreport.
struct Parent {
    const char *name;
    std::vector<std::string> arguments, programs;
};
void PrintTo(const Parent &parent, std::ostream *os)
{
    *os << parent.name;
}
class SanitizedParent : public Consumer, public testing::WithParamInterface<Parent> {};

TEST_P(SanitizedParent, BuildsLinksAndRunsWhatItAsksFor)
{
    ASSERT_TRUE(built("parent.sh", GetParam().arguments)) << "vendored build failed";
    for (const std::string &program : GetParam().programs) {
        RunResult run = runProgram({dir + "/parent/" + program});
        EXPECT_EQ(run.out, program == "consumer" ? exampleOutput(golden("mixed")) : golden("mixed"))
            << program;
        EXPECT_EQ(run.status, program == "consumer" ? 0 : 1) << program;
    }
}

const std::string kGcc = "-DCMAKE_C_COMPILER=gcc", kClang = "-DCMAKE_C_COMPILER=clang",
                  kGxx = "-DCMAKE_CXX_COMPILER=g++", kClangxx = "-DCMAKE_CXX_COMPILER=clang++",
                  kAsan = "=-fsanitize=address,undefined", kInstall = "-DIFENUM_INSTALL=ON";
INSTANTIATE_TEST_SUITE_P(
    Vendored, SanitizedParent,
    testing::Values(
        Parent{"gcc_options", {kGcc, kGxx, "-DPARENT_OPTIONS" + kAsan}, {"consumer"}},
        Parent{"gcc_cxx_flags", {kGcc, kGxx, "-DCMAKE_CXX_FLAGS" + kAsan, kInstall}, {"ifenum/ifreport"}},
        Parent{"clang_options", {kClang, kClangxx, "-DPARENT_OPTIONS" + kAsan}, {"consumer"}},
        Parent{"clang_flags",
               {kClang, kClangxx, "-DCMAKE_C_FLAGS" + kAsan, "-DCMAKE_CXX_FLAGS" + kAsan,
                "-DCMAKE_EXE_LINKER_FLAGS" + kAsan, kInstall},
               {"consumer", "ifenum/ifreport"}},
        Parent{"clang_thread", {kClang, kClangxx, "-DPARENT_OPTIONS=-fsanitize=thread"}, {"consumer"}}),
    testing::PrintToStringParamName());

} // namespace
