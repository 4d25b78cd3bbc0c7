# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The ifenum authors
# The ifenum module as a program uses it, in a network namespace of the
# mixed scenario, run by the suite with its fault injection preloaded and
# the library named by IFENUM_LIBRARY alone.
#
# Usage: module_test.py [CHECK...].  Prints "ok" when every check (or each
# one named) holds, each in a child of its own; a check's comment says what
# it holds.  Exit 77: no namespace.
import contextlib
import ctypes
import errno
import io
import os
import pty
import resource
import subprocess
import sys
import tempfile
import threading
import warnings

import ifenum

libc = ctypes.CDLL(None)  # with the preloaded malloc, where it is preloaded
libc.fputs.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
CLONE_NEWNET = 0x40000000  # for unshare(2): a network namespace of the caller's own


def account() -> str:
    # One call's account, as sys.stdout takes it.
    with contextlib.redirect_stdout(io.StringIO()) as captured:
        ifenum.interfaces()
    return captured.getvalue()


def account_goes_through_sys_stdout():
    # In its place among the program's lines; not at all when quiet.
    with contextlib.redirect_stdout(io.StringIO()) as captured:
        print("before")
        count = len(ifenum.interfaces())
        ifenum.interfaces(quiet=True)
        print("after")
    text = captured.getvalue()
    return (text.startswith("before\n=====") and text.endswith("Releasing socket resources.\nafter\n")
            and text.count("Loading library") == 1 and text.count("INTERFACE DETAILS") == count)


def account_follows_what_a_pipe_holds():
    # Text printed before a call, still in sys.stdout's buffer on a pipe,
    # comes out before the account.
    with tempfile.TemporaryFile() as out:
        os.dup2(out.fileno(), 1)
        print("before")
        ifenum.interfaces()
        sys.stdout.flush()
        out.seek(0)
        return out.read().startswith(b"before\n=====")


def account_reaches_a_terminal_at_once():
    # On a terminal, where sys.stdout is line-buffered, the account is
    # written out by the call, before anything the program writes after it;
    # in a namespace without entries, so that it fits the stream's buffer.
    pid, terminal = pty.fork()
    if pid == 0 and libc.unshare(CLONE_NEWNET) == 0:
        os.execv(sys.executable, [sys.executable, "-c", "import ifenum, os; ifenum.interfaces(); "
                                  "os.write(1, b'END\\n'); os.read(0, 1)"])
    seen = b""
    while b"END" not in seen:
        seen += os.read(terminal, 4096)
    os.close(terminal)
    os.waitpid(pid, 0)
    return seen.index(b"Releasing socket resources.") < seen.index(b"END")


def calls_at_once_keep_their_accounts():
    # Two threads calling at once each get their whole account.
    want = account()
    with contextlib.redirect_stdout(io.StringIO()) as captured:
        threads = [threading.Thread(target=lambda: [ifenum.interfaces() for _ in range(100)]) for _ in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    return captured.getvalue() == want * 200


def c_stdout_writer_never_meets_a_freed_stream():
    # A thread writing through C's stdout while calls run (ctypes drops
    # the GIL) writes whole lines into the stream or the real stdout, never
    # into a freed one; every account is whole once its lines are taken out.
    want, stop, stdout = account(), threading.Event(), ctypes.c_void_p.in_dll(libc, "stdout")

    def writer():
        while not stop.is_set():
            libc.fputs(b"writer\n", stdout.value)

    thread = threading.Thread(target=writer)
    thread.start()
    accounts = [account() for _ in range(300)]
    stop.set()
    thread.join()
    return all(text.replace("writer\n", "") == want for text in accounts)


def a_raising_call_gives_back_c_stdout():
    # C's stdout is the program's again after a call that raises.
    before = ctypes.c_void_p.in_dll(libc, "stdout").value

    def raising():
        raise RuntimeError("the routine")

    ifenum._routine = raising
    with contextlib.suppress(RuntimeError):
        ifenum.interfaces()
    return ctypes.c_void_p.in_dll(libc, "stdout").value == before


def needs_the_gnu_c_library():
    # Elsewhere, OSError(ENOSYS) before anything is loaded.
    ifenum._libc = object()  # a C library without gnu_get_libc_version
    try:
        ifenum.interfaces()
    except OSError as error:
        return error.errno == errno.ENOSYS
    return False


def no_descriptor_left_raises_emfile():
    # The routine's errno, when it cannot open its socket.
    ifenum.interfaces(quiet=True)  # the library loaded while it can be
    resource.setrlimit(resource.RLIMIT_NOFILE, (0, resource.getrlimit(resource.RLIMIT_NOFILE)[1]))
    return outcome() == errno.EMFILE


def missing_library_raises_enoent():
    # Naming what was tried, and how to get the library.
    ifenum.LIBRARY = "/nonexistent/ifenum"
    try:
        ifenum.interfaces()
    except OSError as error:
        return (error.errno == errno.ENOENT and "/nonexistent/ifenum" in str(error)
                and "cmake --install" in str(error) and "IFENUM_LIBRARY" in str(error))
    return False


def outcome():
    try:
        return [entry.name for entry in ifenum.interfaces(quiet=True)]
    except OSError as error:
        return error.errno
    except MemoryError:  # one of Python's own allocations
        return None
    finally:
        libc.disarmAllocations()


def failed_allocations_raise_enomem():
    # Each allocation failed in turn: the whole list or OSError(ENOMEM),
    # then a good call.
    libc.armAllocations.argtypes = [ctypes.c_long]
    names = outcome()
    libc.armAllocations(0)
    outcome()
    outcomes = set()
    for nth in range(1, ctypes.c_long.in_dll(libc, "allocationsMade").value + 1):
        libc.armAllocations(nth)
        got = outcome()
        outcomes.add("list" if got == names else repr(got))
    return "12" in outcomes and outcomes <= {"list", "12", "None"} and outcome() == names


def every_block_of_a_call_freed():
    # Each block the library hands out during a call is freed by the time
    # the call returns, counted exactly.
    ifenum.interfaces(quiet=True)  # the memory stream, opened once
    libc.trackBlocks(1)
    ifenum.interfaces(quiet=True)
    libc.trackBlocks(0)
    return ctypes.c_long.in_dll(libc, "blocksLive").value == 0


def entries_left_out_warn():
    # With more entries than the library lists, a warning of the module's
    # own names both counts, and can be made an error.
    if libc.unshare(CLONE_NEWNET) != 0:
        return False
    subprocess.run("ip link set lo up && for i in $(seq 1 30); do ip addr add 127.1.0.$i/8 dev lo; done",
                   shell=True, check=True)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        listed = len(ifenum.interfaces(quiet=True))
    warned = [w.message for w in caught if isinstance(w.message, ifenum.EntriesLeftOut)]
    warnings.simplefilter("error", ifenum.EntriesLeftOut)
    try:
        ifenum.interfaces(quiet=True)
    except ifenum.EntriesLeftOut as error:
        return (listed == 25 and len(warned) == 1 and warned[0].held == 31 and warned[0].listed == 25
                and "31" in str(error))
    return False


if libc.unshare(CLONE_NEWNET) != 0:
    print("skipped: cannot create a network namespace")
    sys.exit(77)
subprocess.run(["sh", os.path.join(os.path.dirname(__file__), "scenarios", "configure.sh"), "mixed"], check=True)
checks = [account_goes_through_sys_stdout, account_follows_what_a_pipe_holds, account_reaches_a_terminal_at_once,
          calls_at_once_keep_their_accounts, c_stdout_writer_never_meets_a_freed_stream,
          a_raising_call_gives_back_c_stdout, needs_the_gnu_c_library, no_descriptor_left_raises_emfile,
          missing_library_raises_enoent, failed_allocations_raise_enomem, every_block_of_a_call_freed,
          entries_left_out_warn]
for check in (c for c in checks if len(sys.argv) == 1 or c.__name__ in sys.argv[1:]):
    pid = os.fork()
    if pid == 0:
        os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
        os._exit(0 if check() else 1)
    assert os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]) == 0, check.__name__
print("ok")
