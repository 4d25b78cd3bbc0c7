// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The ifenum authors
#include "library.h"

#include "run.h"

#include <net/if.h>
#include <stdio.h>

#include <filesystem>
#include <sstream>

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

int openDescriptors()
{
    auto fds = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<int>(std::distance(begin(fds), end(fds)));
}

std::set<std::string> dynamicEntries(const std::string &file, const std::string &tag)
{
    std::set<std::string> values;
    std::istringstream lines(commandOutput("readelf -dW " + file));
    for (std::string line; std::getline(lines, line);) {
        size_t open = line.find('[');
        if (line.find("(" + tag + ")") != std::string::npos && open != std::string::npos)
            values.insert(line.substr(open + 1, line.find(']') - open - 1));
    }
    return values;
}
