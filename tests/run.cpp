// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The ifenum authors
#include "run.h"

#include <errno.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened leaves the stream failed, so both iterators start out equal and
    // the result is empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string &path, const std::string &contents)
{
    // Truncates the file; if it cannot be opened, nothing is written and no error is reported.
    std::ofstream(path, std::ios::binary) << contents;
}

static std::string drain(int fd)
{
    std::string out;
    char chunk[4096];
    ssize_t n;
    // Retries a read interrupted by a signal; stops at end of file or at any other error, keeping
    // what was read so far.
    while ((n = read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            out.append(chunk, static_cast<size_t>(n));
    return out;
}

RunResult runInChild(const std::function<int()> &fn)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {"pipe failed", -1};
    // Flushing before fork keeps parent output still in the stdio buffer from being copied into
    // the child and written twice.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        // The child's stdout becomes the pipe. Both original ends are then closed, so only
        // descriptor 1 holds the write end.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        int status = fn();
        // _exit skips stdio's flush at exit, so this explicit flush is what delivers fn's buffered
        // output.
        fflush(stdout);
        _exit(status);
    }
    // The parent must close its write end before draining, or read never sees end of file. If fork
    // failed, draining returns empty and the status stays -1.
    close(fds[1]);
    RunResult result{drain(fds[0]), -1};
    close(fds[0]);
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid)
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return result;
}

int execute(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    // execv returns only on failure and does no PATH search, so argv[0] must be a path.
    execv(args[0], args.data());
    return 127;
}

RunResult runProgram(const std::vector<std::string> &argv)
{
    return runInChild([&argv] { return execute(argv); });
}

std::string stdoutOf(const std::function<void()> &fn)
{
    return runInChild([&fn] {
               fn();
               return 0;
           })
        .out;
}

std::string commandOutput(const std::string &command)
{
    return runProgram({"/bin/sh", "-c", command}).out;
}
