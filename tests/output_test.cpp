// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The ifenum authors
// The whole output and exit status of every scenario under every runner:
// ifreport, the library's main, the musl build, strace, valgrind and the
// examples; and the message formatter.
#include "library.h"
#include "print_line.h"
#include "run.h"
#include "scenario.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <regex>
#include <sstream>

const std::vector<Build> kBuilds = {IFENUM_BUILDS};

namespace {

const std::string kTrace = "/tmp/ifenum-strace-" + std::to_string(getpid());

// What a runner prints: the golden run (under qemu-user, with every
// link-settings request failed with its ENOSYS), the example's lines after
// the account, the account alone, or nothing (stdout unbuffered on /dev/full).
enum class Prints { golden, example, account, nothing };

// One way to run the routine: a command, or none for the library called in
// a child.  A runner whose tool or program this build lacks (see
// configure's summary) is left out.
struct Runner {
    std::string name;
    Prints prints;
    std::vector<std::string> argv;
    int enosys = 0; // what qemu-user answers the link-settings request with; 0 where the kernel does
};

void PrintTo(const Runner &runner, std::ostream *os)
{
    *os << runner.name;
}

// program under valgrind memcheck, with every leak counted as an error.
std::vector<std::string> memcheck(const char *program)
{
    return {IFENUM_VALGRIND,
            "--quiet",
            "--error-exitcode=3",
            "--leak-check=full",
            "--log-fd=2",
            "--errors-for-leak-kinds=definite,indirect,possible",
            program};
}

std::vector<Runner> runners()
{
    const std::string python = IFENUM_SOURCE_DIR "/examples/python/ifenum_list.py";
    std::vector<Runner> all = {
        {"library_main", Prints::golden, {}},
        {"routine", Prints::account, {}},
        {"routine_writes_failing", Prints::nothing, {}},
        {"strace",
         Prints::golden,
         {IFENUM_STRACE, "-qq", "-etrace=socket,ioctl,close,write", "-o", kTrace, IFREPORT_PROGRAM}},
        {"valgrind", Prints::golden, memcheck(IFREPORT_PROGRAM)},
        {"example_c", Prints::example, {IFENUM_EXAMPLE_C}},
        {"example_c_valgrind", Prints::example, memcheck(IFENUM_EXAMPLE_C)},
        {"example_dlopen", Prints::example, {IFENUM_EXAMPLE_DLOPEN, IFENUM_LIBRARY}},
        {"example_python",
         Prints::example,
         {"/usr/bin/env", "-u", "PYTHONUNBUFFERED", "PYTHONPATH=" IFENUM_SOURCE_DIR "/python", IFENUM_PYTHON,
          python, IFENUM_LIBRARY}},
    };
    for (const Build &build : kBuilds) { // each build's ifreport, given arguments it ignores
        std::vector<std::string> argv = build.runner;
        argv.insert(argv.end(), {build.dir + "/ifreport", "ignored", "--help"});
        all.push_back({build.name, Prints::golden, argv, build.enosys});
    }
    std::erase_if(all, [](const Runner &r) {
        return std::any_of(r.argv.begin(), r.argv.end(), [](const std::string &arg) { return arg.empty(); });
    });
    return all;
}

// The runner in a child under the scenario's refusals.  Through the
// library: its main must close the socket on every path (status 99 says
// the set of open descriptors changed); the routine's status is errno
// after the call, whose caller left EDOM in it (255: a list where none
// was due, or none where one was).
RunResult run(const Runner &runner, const Scenario &scenario, bool listDue)
{
    return runInChild([&] {
        auto libraryMain = librarySymbol<int (*)()>("main");
        auto routine = librarySymbol<Routine>("getEthernetDetails");
        const int descriptors = openDescriptors();
        if (libraryMain == nullptr || routine == nullptr || !refuse(scenario.refusals))
            return 200;
        if (!runner.argv.empty())
            return execute(runner.argv);
        if (runner.prints == Prints::golden) {
            int status = libraryMain();
            return openDescriptors() == descriptors ? status : 99;
        }
        if (runner.prints == Prints::nothing &&
            (freopen("/dev/full", "w", stdout) == nullptr || setvbuf(stdout, nullptr, _IONBF, 0) != 0))
            return 201;
        errno = EDOM;
        EthernetDetails *list = routine();
        return (list != nullptr) == listDue ? errno : 255;
    });
}

// 3 + 2n socket, ioctl and close calls for n entries, from a close-on-exec
// socket on, so that no child of the host inherits it; and stdout written
// in as few writes as its buffer allows.
void expectFewestCalls(const std::string &trace, const std::string &out)
{
    static const std::regex socketCall("^socket\\(AF_INET, SOCK_DGRAM\\|SOCK_CLOEXEC, IPPROTO_IP\\) = \\d+$");
    static const std::regex requestCall("^(socket|ioctl|close)\\(.*");
    int sinceSocket = 0, writes = 0;
    bool opened = false;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        opened = opened || std::regex_match(line, socketCall);
        sinceSocket += opened && std::regex_match(line, requestCall) ? 1 : 0;
        writes += line.rfind("write(1,", 0) == 0 ? 1 : 0;
    }
    bool socketFailed = out.find("Error while fetching socket handle") != std::string::npos;
    EXPECT_EQ(sinceSocket, socketFailed ? 0 : 3 + 2 * std::max(printedCount(out), 0)) << trace;
    // stdio sizes a stream's buffer by its descriptor's block size: a pipe's is a page.
    const auto buffer = static_cast<size_t>(getpagesize());
    EXPECT_EQ(writes, static_cast<int>((out.size() + buffer - 1) / buffer)) << trace;
}

class OutputTest : public NamespaceTest, public testing::WithParamInterface<std::tuple<Runner, Scenario>> {
  protected:
    void SetUp() override { enterNamespace(std::get<1>(GetParam()).setup); }
};

// The stored golden file of a scenario, and for the mixed one the README's
// sample output, rewritten from a run (the golden_files target).
void rewriteGolden(const std::string &name, const std::string &run)
{
    writeFile(IFENUM_SCENARIO_DIR "/" + name + ".out", run);
    if (name != "mixed")
        return;
    const std::string readme = readFile(IFENUM_SOURCE_DIR "/README.md");
    const size_t start = readme.find("```\n", readme.find("## Sample output")) + 4;
    writeFile(IFENUM_SOURCE_DIR "/README.md",
              readme.substr(0, start) + run + readme.substr(readme.find("```\n", start)));
}

// A scenario that only fails every link-settings request is its set-up's
// golden run with that failure; every other has a golden file of its own.
bool derived(const Scenario &scenario)
{
    return scenario.refusals.size() == 1 && scenario.refusals[0].call == Call::ethtool;
}

std::string expected(const Scenario &scenario)
{
    return derived(scenario) ? withLinkSettingsFailing(golden(scenario.setup), scenario.refusals[0].err)
                             : golden(scenario.name);
}

TEST_P(OutputTest, IsGoldenWithItsStatus)
{
    const auto &[runner, scenario] = GetParam();
    const std::string want = expected(scenario);
    RunResult result = run(runner, scenario, printedCount(want) > 0);
    if (getenv("IFENUM_REWRITE_GOLDEN") != nullptr && runner.name == "glibc" && !derived(scenario)) {
        rewriteGolden(scenario.name, result.out);
        GTEST_SKIP() << "golden file rewritten";
    }
    // By what the runner prints: the output and status due; errno is what a
    // failed set-up printed last, or the caller's own.
    const bool setUpFailed = printedCount(want) < 0;
    const int errnoDue = setUpFailed ? atoi(want.c_str() + want.rfind(": ") + 2) : EDOM;
    const std::string output[] = {runner.enosys != 0 ? withLinkSettingsFailing(want, runner.enosys) : want,
                                  exampleOutput(want), accountOf(want), ""};
    const int status[] = {1, setUpFailed ? 1 : 0, errnoDue, errnoDue};
    EXPECT_EQ(result.out, output[static_cast<int>(runner.prints)]);
    EXPECT_EQ(result.status, status[static_cast<int>(runner.prints)]);
    if (runner.name == "strace")
        expectFewestCalls(readFile(kTrace), result.out);
    unlink(kTrace.c_str());
}

INSTANTIATE_TEST_SUITE_P(Runs, OutputTest,
                         testing::Combine(testing::ValuesIn(runners()), testing::ValuesIn(kScenarios)),
                         [](const auto &info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// Rows print %s and %d exactly as printf would, however long the line,
// but for the bytes a name prints escaped.
TEST(PrintLine, FormatsLikePrintfAtAnyLength)
{
    std::string longName; // varied, so that a piece out of place shows
    for (int i = 0; i < 3000; i++)
        longName += static_cast<char>('a' + i % 26);
    EXPECT_EQ(stdoutOf([] { printLine("%s|%d|%d|\n", "tap0:1", -2147483647 - 1, 0); }),
              "tap0:1|-2147483648|0|\n");
    EXPECT_EQ(stdoutOf([&] { printLine("<%s>%d\n", longName.c_str(), 7); }), "<" + longName + ">7\n");
    // Control bytes, the blank and the backslash escaped; UTF-8 and the rest
    // as they are.
    EXPECT_EQ(stdoutOf([] { printLine("%s|\n", "\x01tap0\nifName\x1b[31m\x1f ~\x7f\xc3\xa9\\,:"); }),
              "\\001tap0\\012ifName\\033[31m\\037\\040~\\177\xc3\xa9\\134,:|\n");
    // A name spelling another's escape prints apart from it.
    EXPECT_EQ(stdoutOf([] { printLine("%s %s\n", "a\x01", "a\\001"); }), "a\\001 a\\134001\n");
}

} // namespace
