// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The ifenum authors
// Load: many threads and calls at once.  Whether a call leaks is judged
// exactly elsewhere: by the fuzz target's block map, valgrind, and this
// test's own run under LeakSanitizer (the asan preset).
#include "library.h"

#include <net/if.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A count from the environment, for longer runs than the default.
long countFromEnv(const char *name, long fallback)
{
    return getenv(name) != nullptr ? atol(getenv(name)) : fallback;
}

// Every record of a list against those a run printed, and each index
// against the kernel's.
testing::AssertionResult matchesRecords(const EthernetDetails *list, const std::vector<Record> &records)
{
    for (const Record &want : records) {
        if (list == nullptr)
            return testing::AssertionFailure() << "list ends before " << want.name;
        if (want.name != list->ifName || want.address != list->ifIpAddress || list->ifSpeed != want.speed ||
            list->ifErrorCode != want.error || list->ifIndex != want.index ||
            (want.index != 0 && static_cast<unsigned>(list->ifIndex) != if_nametoindex(list->ifName)))
            return testing::AssertionFailure()
                   << "record differs: " << list->ifName << " " << list->ifIpAddress << " index "
                   << list->ifIndex << " speed " << list->ifSpeed << " error " << list->ifErrorCode;
        list = list->ifNext;
    }
    if (list != nullptr)
        return testing::AssertionFailure() << "extra record: " << list->ifName;
    return testing::AssertionSuccess();
}

class Over25Namespace : public NamespaceTest {
  protected:
    void SetUp() override { enterNamespace("over_25"); }
};

// Calls from many threads at once, each getting the whole golden list, and
// no descriptor a call left behind however many calls.
TEST_F(Over25Namespace, ConcurrentAndRepeatedCallsHoldListsAndDescriptors)
{
    auto routine = librarySymbol<Routine>("getEthernetDetails");
    ASSERT_NE(routine, nullptr) << dlerror();
    const std::vector<Record> records = printedRecords(golden("over_25"));
    const long threads = 8, calls = countFromEnv("IFENUM_CALLS", 1000);
    FILE *const realStdout = stdout; // the accounts go to /dev/null
    stdout = fopen("/dev/null", "w");
    freeEthernetDetails(routine());
    const int descriptors = openDescriptors();
    std::atomic<long> wrong{0};
    auto callRepeatedly = [&] {
        for (long i = 0; i < calls; i++) {
            EthernetDetails *list = routine();
            wrong += matchesRecords(list, records) ? 0 : 1;
            freeEthernetDetails(list);
        }
    };
    std::vector<std::thread> pool;
    for (long t = 0; t < threads; t++)
        pool.emplace_back(callRepeatedly);
    for (std::thread &thread : pool)
        thread.join();
    const int left = openDescriptors();
    fclose(stdout);
    stdout = realStdout; // before any failure is printed
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(left, descriptors);
}

} // namespace
