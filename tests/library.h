// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The ifenum authors
// Test support: the library loaded and called as a program does.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "ifenum.h"
#include "scenario.h"

#include <set>
#include <string>
#include <vector>

using Routine = EthernetDetails *(*)();

// A function the shared library exports, looked up by its plain name as a
// program that loads the library does; null if it cannot be had.
template <typename Function> Function librarySymbol(const char *name)
{
    void *lib = dlopen(IFENUM_LIBRARY, RTLD_NOW);
    return lib != nullptr ? reinterpret_cast<Function>(dlsym(lib, name)) : nullptr;
}

// The bracketed values of every dynamic-section line of file tagged tag.
std::set<std::string> dynamicEntries(const std::string &file, const std::string &tag);

// A build of both deliverables in a directory of its own: this one, the musl
// one and one for each other architecture the packages list, where built.
struct Build {
    const char *name;
    std::string dir;
    std::set<std::string> needed;    // the C library, and its loader where the stack guard lives there
    std::vector<std::string> runner; // the command that runs a program of the build
    int enosys; // what qemu-user answers the link-settings request with there; 0 where the kernel answers
};
extern const std::vector<Build> kBuilds;

// Descriptors this process has open.
int openDescriptors();
