// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The ifenum authors
#include "scenario.h"

#include "run.h"

#include <ctype.h>
#include <errno.h>
#include <sched.h>
#include <seccomp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <regex>
#include <sstream>

// Each entry gives its golden file, its namespace set-up and its refusals. The first four run
// unrefused in namespaces of their own; the rest run in "mixed" with one or two calls failed.
const std::vector<Scenario> kScenarios = {
    {"no_ipv4", "no_ipv4", {}},
    {"lo_only", "lo_only", {}},
    {"mixed", "mixed", {}},
    {"over_25", "over_25", {}},
    {"socket_emfile", "mixed", {{Call::socket, EMFILE}}},
    {"ifconf_eacces", "mixed", {{Call::ifconf, EACCES}}},
    {"ethtool_eio", "mixed", {{Call::ethtool, EIO}}},
    {"ethtool_enodev", "mixed", {{Call::ethtool, ENODEV}}},
    {"index_enxio", "mixed", {{Call::index, ENXIO}}},
    {"ethtool_eio_index_enodev", "mixed", {{Call::ethtool, EIO}, {Call::index, ENODEV}}},
};

void PrintTo(const Scenario &scenario, std::ostream *os)
{
    *os << scenario.name;
}

bool refuse(const std::vector<Refusal> &refusals)
{
    // Everything is allowed by default. socket is refused whatever its arguments, while each other
    // Call refuses only ioctl whose second argument, the request, equals the enum's SIOC value.
    // Once ok is false, && skips the remaining rules and the load.
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    bool ok = filter != nullptr;
    for (const Refusal &r : refusals)
        ok = ok && (r.call == Call::socket
                        ? seccomp_rule_add(filter, SCMP_ACT_ERRNO(r.err), SCMP_SYS(socket), 0)
                        : seccomp_rule_add(filter, SCMP_ACT_ERRNO(r.err), SCMP_SYS(ioctl), 1,
                                           SCMP_A1(SCMP_CMP_EQ, static_cast<unsigned long>(r.call)))) == 0;
    ok = ok && seccomp_load(filter) == 0;
    // This frees only libseccomp's context; a filter already loaded stays in force.
    seccomp_release(filter);
    return ok;
}

std::string golden(const std::string &name)
{
    // A missing file reads as the empty string.
    return readFile(IFENUM_SCENARIO_DIR "/" + name + ".out");
}

// The account's lines a test reads, as the routine and the driver write
// them: every test that reads a run matches these shapes, and writes a line
// through them.
const char *const kCountLine = "Number of interfaces : %d";
const char *const kSpeedError = "Error while querying SIOCETHTOOL for fetching interface %s speed. "
                                "Error code : %d SIOCETHTOOL ioctl : ";
const char *const kIndexError = "Error while querying SIOCGIFINDEX for fetching interface %s index. "
                                "Error code : %d SIOCETHTOOL ioctl : ";
const char *const kRecordLine =
    "INTERFACE DETAILS ==> Name : %s, IpAddress : %s, Index : %d, Bandwidth : %d, ifErrorCode : %d, ";
const char *const kSummaryLine = "ifName %s ifIndex %d ifSpeed %d ifErrorCode : %d ";

// Whether line has a format's shape, with its fields in m: %s is a printed
// name or an address (no blank), %d a decimal number.
static bool shaped(const std::string &line, const char *format, std::smatch *m = nullptr)
{
    // The cache is keyed by the format's pointer, not its text, so each format constant builds its
    // regex once.
    static std::map<const char *, std::regex> shapes;
    if (shapes.count(format) == 0) {
        // Metacharacters are escaped first so that '(' or '.' in a format match literally ('%' is
        // not among them). Then "%s" becomes (\S*) and "%d" becomes (-?\d+), e.g. "ifIndex %d"
        // matches "ifIndex -1".
        const std::regex special("[.^$|()\\[\\]{}*+?\\\\]");
        std::string shape = std::regex_replace(format, special, "\\$&");
        shape = std::regex_replace(shape, std::regex("%s"), "(\\S*)");
        shapes.emplace(format, std::regex_replace(shape, std::regex("%d"), "(-?\\d+)"));
    }
    std::smatch unused;
    return std::regex_match(line, m != nullptr ? *m : unused, shapes.at(format));
}

// A line through a format, its %s and %d taken from fields in order.
static std::string written(const char *format, const std::vector<std::string> &fields)
{
    std::string line = format;
    size_t at = 0;
    for (const std::string &field : fields) {
        // Each field replaces the next two-character specifier. The search resumes after the
        // inserted text, so a '%' inside a field is never taken for one. For example, kSpeedError
        // with {"eth0","5"} gives "...interface eth0 speed. Error code : 5 ...".
        at = line.find('%', at);
        line.replace(at, 2, field);
        at += field.size();
    }
    return line;
}

int printedCount(const std::string &out)
{
    std::istringstream lines(out);
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (shaped(line, kCountLine, &m))
            return std::stoi(m[1]);
    return -1;
}

// The raw bytes of a printed name: each backslash begins three octal digits.
static std::string rawName(const std::string &printed)
{
    std::string raw;
    for (size_t i = 0; i < printed.size(); i++) {
        // A backslash followed by a digit and three more characters takes those three as octal,
        // e.g. "\033[31m" gives byte 27 then "[31m", and "\134" gives a backslash.
        bool escape = printed[i] == '\\' && i + 3 < printed.size() && isdigit(printed[i + 1]);
        raw += escape ? static_cast<char>(std::stoi(printed.substr(i + 1, 3), nullptr, 8)) : printed[i];
        i += escape ? 3 : 0;
    }
    return raw;
}

std::vector<Record> printedRecords(const std::string &out)
{
    std::vector<Record> records;
    std::istringstream lines(out);
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (shaped(line, kRecordLine, &m))
            records.push_back({rawName(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
    return records;
}

std::string withLinkSettingsFailing(const std::string &run, int err)
{
    const std::string code = std::to_string(err);
    std::string out;
    bool entryStarts = false; // the next line is an entry's first
    std::istringstream lines(run);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        // Existing speed error lines are dropped. A new one carrying err is inserted before the
        // first line of each entry, which is whatever follows the count line or "Releasing
        // resources." when it is an index error or record line, both of which have the name first.
        if (shaped(line, kSpeedError))
            continue;
        if (entryStarts && (shaped(line, kIndexError, &m) || shaped(line, kRecordLine, &m)))
            out += written(kSpeedError, {m[1], code}) + "\n";
        entryStarts = shaped(line, kCountLine) || line == "Releasing resources.";
        // A record with Bandwidth : 1000, ifErrorCode : 0 becomes Bandwidth : 0, ifErrorCode :
        // err; a summary line gets speed 0 and err the same way.
        if (shaped(line, kRecordLine, &m))
            line = written(kRecordLine, {m[1], m[2], m[3], "0", code});
        else if (shaped(line, kSummaryLine, &m))
            line = written(kSummaryLine, {m[1], m[2], "0", code});
        out += line + "\n";
    }
    return out;
}

std::string accountOf(const std::string &out)
{
    // The cut falls after the first "Releasing socket resources." line; output without that line
    // is returned whole.
    const std::string last = "Releasing socket resources.\n";
    const size_t at = out.find(last);
    return at == std::string::npos ? out : out.substr(0, at + last.size());
}

std::string exampleOutput(const std::string &run)
{
    std::string out = accountOf(run);
    // Names are raw bytes, padded to 16 columns and addresses to 15; snprintf cuts a longer line
    // to 127 bytes.
    char line[128];
    for (const Record &r : printedRecords(run)) {
        snprintf(line, sizeof line, "%-16s %-15s index %d speed %d error %d\n", r.name.c_str(),
                 r.address.c_str(), r.index, r.speed, r.error);
        out += line;
    }
    return out;
}

void NamespaceTest::enterNamespace(const std::string &setup)
{
    // The new namespace applies from here on, so configure.sh run through system() and every later
    // child inherit it.
    if (unshare(CLONE_NEWNET) != 0) {
        SKIP_OR_FAIL(std::string("cannot create a network namespace: ") + strerror(errno));
    }
    // The set-up name goes into the command unquoted; a nonzero exit of the script fails the test.
    ASSERT_EQ(system(("sh '" IFENUM_SCENARIO_DIR "/configure.sh' " + setup).c_str()), 0)
        << "namespace set-up failed for " << setup;
}
