// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The ifenum authors
#include "library.h"

#include "run.h"

#include <filesystem>
#include <sstream>

// Counts the entries of /proc/self/fd. The iterator's own directory descriptor is open while
// counting and is included, but the same way in every call, so two counts still compare fairly.
int openDescriptors()
{
    auto fds = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<int>(std::distance(begin(fds), end(fds)));
}

std::set<std::string> dynamicEntries(const std::string &file, const std::string &tag)
{
    std::set<std::string> values;
    // readelf -dW prints one line per dynamic entry; for a line such as "(NEEDED) Shared library:
    // [libc.so.6]", the text between the first '[' and the first ']' is kept. Lines without a '['
    // are skipped.
    std::istringstream lines(commandOutput("readelf -dW " + file));
    for (std::string line; std::getline(lines, line);) {
        size_t open = line.find('[');
        if (line.find("(" + tag + ")") != std::string::npos && open != std::string::npos)
            values.insert(line.substr(open + 1, line.find(']') - open - 1));
    }
    return values;
}
