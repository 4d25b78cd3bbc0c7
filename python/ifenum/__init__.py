# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The ifenum authors
"""The machine's IPv4 interface entries, from the ifenum library.

    >>> import ifenum
    >>> for entry in ifenum.interfaces():
    ...     print(entry.name, entry.address, entry.index, entry.speed, entry.error)

interfaces() returns the entries as Interface records, in the kernel's
order, and releases the C list itself; [] when there is no IPv4 entry.  A
name is decoded as Python decodes file names (os.fsdecode), so no byte is
lost.

Errors: a failed socket or interface list raises OSError with the errno the
account printed; a list cut short for want of memory raises
OSError(ENOMEM) rather than return fewer entries; a library that cannot be
loaded raises OSError(ENOENT), saying what was tried.

Entries left out: the library lists at most 25 entries.  When a call gets
25, the module asks the kernel how many it holds (SIOCGIFCONF without a
buffer, see netdevice(7)) and, if more, warns with EntriesLeftOut, a
UserWarning; "python -W error::ifenum.EntriesLeftOut" or
warnings.simplefilter("error", ifenum.EntriesLeftOut) makes it an error.

The account: each call writes the library's running account through
sys.stdout, after what the program printed before it, so
contextlib.redirect_stdout and pytest's capsys see it; interfaces(quiet=True)
leaves it out.  For the length of a call, C's stdout (a variable the GNU C
library lets a program set, which is why the module needs that library) is a
memory stream the module keeps for its whole life: one call at a time,
calls from several threads wait for each other.  Meanwhile another thread's
output through Python, or through write(2) to descriptor 1, goes where it
always goes; what another thread writes through C's stdout during the call
joins the account, and is left out with it when quiet.

Loading: LIBRARY names the library, loaded on the first call; see
getEthernetDetails(3) for the C side.
"""
from __future__ import annotations

import ctypes
import errno
import fcntl
import os
import socket
import struct
import sys
import threading
import warnings
from dataclasses import dataclass
from typing import List, Optional, Tuple

__all__ = ["EntriesLeftOut", "Interface", "interfaces", "LIBRARY"]

#: The release, which is the C header's IFENUM_VERSION.
__version__ = "1.1.1"

#: The name or path the library is loaded from, on the first call: the path
#: in the environment variable IFENUM_LIBRARY when it is set, else the bare
#: name, which the loader finds in its default directories (where the Debian
#: package puts it) or through its cache (after ldconfig).  A program may set
#: it before the first call.
LIBRARY = os.environ.get("IFENUM_LIBRARY") or "ifenum"


class EntriesLeftOut(UserWarning):
    """The kernel holds more IPv4 entries than the library could list."""

    def __init__(self, held: int, listed: int) -> None:
        super().__init__(f"the kernel holds {held} IPv4 interface entries, and only the first {listed} "
                         f"were listed")
        self.held = held
        self.listed = listed


@dataclass(frozen=True)
class Interface:
    """One IPv4 interface entry, as the kernel lists it.

    name: the entry's name, labels such as "eth0:1" included, decoded as
        Python decodes file names (os.fsdecode), so no byte is lost.
    address: the IPv4 address in dotted-decimal text.
    index: the interface index; 0 when the index request failed.
    speed: the link speed in Mb/s; -1 for an unknown speed, 0 when the
        link-settings request failed.
    error: the errno of a failed link-settings request; 0 when it
        succeeded or the device has no link settings.
    """

    name: str
    address: str
    index: int
    speed: int
    error: int


class _Record(ctypes.Structure):
    """The C record; the strings stay raw pointers, to be freed."""


_Record._fields_ = [
    ("ifSpeed", ctypes.c_int32),
    ("ifIndex", ctypes.c_int32),
    ("ifErrorCode", ctypes.c_int32),
    ("ifName", ctypes.c_void_p),
    ("ifIpAddress", ctypes.c_void_p),
    ("ifNext", ctypes.POINTER(_Record)),
]

_routine: Optional[ctypes._NamedFuncPointer] = None
_libc = ctypes.CDLL(None)  # the process's own malloc, free and stdout
_libc.free.argtypes = [ctypes.c_void_p]
_libc.malloc.restype = ctypes.c_void_p
_libc.malloc.argtypes = [ctypes.c_size_t]
for _name in ("fflush", "flockfile", "funlockfile", "rewind"):
    getattr(_libc, _name).argtypes = [ctypes.c_void_p]
_libc.open_memstream.restype = ctypes.c_void_p
_libc.open_memstream.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
# C's stdout, which the GNU C library lets a program set; one call at a
# time points it at the memory stream.
_stdout = ctypes.c_void_p.in_dll(_libc, "stdout")
_stdout_lock = threading.Lock()
# The memory stream, opened once and never closed: a thread that read C's
# stdout during a call may write to it afterwards, and finds it still there.
# The places where it keeps its text's address and size are C memory, never
# freed either, since the C library writes there at every flush, at exit too.
_stream = ctypes.c_void_p()
_places = ctypes.c_void_p()
# Entries of the kernel's list (struct ifreq), and how many the library's
# 1024-byte area holds.
_ENTRY = 40 if ctypes.sizeof(ctypes.c_void_p) == 8 else 32
_AREA_ENTRIES = 1024 // _ENTRY
_SIOCGIFCONF = 0x8912


def _getEthernetDetails() -> ctypes._NamedFuncPointer:
    global _routine
    if _routine is None:
        if not hasattr(_libc, "gnu_get_libc_version"):
            raise OSError(errno.ENOSYS, "the ifenum module needs the GNU C library")
        try:
            library = ctypes.CDLL(LIBRARY, use_errno=True)
        except OSError as error:
            raise OSError(errno.ENOENT, f"cannot load the ifenum library from {LIBRARY!r} ({error}); build it "
                          "from ifenum's source tree and install it (cmake --install, then ldconfig; or the "
                          "Debian packages built there), or name its path in the environment variable "
                          "IFENUM_LIBRARY", LIBRARY) from error
        routine = library.getEthernetDetails
        routine.restype = ctypes.POINTER(_Record)
        routine.argtypes = []
        _routine = routine
    return _routine


def _text(pointer: int) -> bytes:
    return ctypes.string_at(pointer)


def _take(head: "ctypes._Pointer[_Record]") -> List[Interface]:
    """The records of a list, which is freed as it is read."""
    entries = []
    address = ctypes.cast(head, ctypes.c_void_p).value
    while address:
        record = _Record.from_address(address)
        entries.append(Interface(os.fsdecode(_text(record.ifName)), _text(record.ifIpAddress).decode("ascii"),
                                 record.ifIndex, record.ifSpeed, record.ifErrorCode))
        # The next address as a number: a pointer field would still read the record once it is freed.
        following = ctypes.cast(record.ifNext, ctypes.c_void_p).value
        _libc.free(record.ifName)
        _libc.free(record.ifIpAddress)
        _libc.free(address)
        address = following
    return entries


def _memory_stream() -> int:
    if not _places.value:
        _places.value = _libc.malloc(ctypes.sizeof(ctypes.c_void_p) + ctypes.sizeof(ctypes.c_size_t))
    if _places.value and not _stream.value:
        _stream.value = _libc.open_memstream(_places.value, _places.value + ctypes.sizeof(ctypes.c_void_p))
    if not _stream.value:
        raise OSError(errno.ENOMEM, os.strerror(errno.ENOMEM))
    return _stream.value


def _stream_text() -> bytes:
    """What the memory stream holds, as of its last flush."""
    places = _places.value or 0  # set by _memory_stream
    text = ctypes.c_void_p.from_address(places).value
    size = ctypes.c_size_t.from_address(places + ctypes.sizeof(ctypes.c_void_p)).value
    return ctypes.string_at(text, size) if text else b""


def _call(routine: ctypes._NamedFuncPointer) -> "Tuple[ctypes._Pointer[_Record], int, bytes]":
    """The routine's list, its errno and its account, written meanwhile
    into the memory stream that stands for C's stdout."""
    with _stdout_lock:
        stream = _memory_stream()
        _libc.rewind(stream)  # what a late writer left there is not this call's
        saved, _stdout.value = _stdout.value, stream
        try:
            ctypes.set_errno(0)
            head = routine()
            err = ctypes.get_errno()
        finally:
            _stdout.value = saved
        _libc.flockfile(stream)  # a late writer may grow, and move, the text
        _libc.fflush(stream)
        account = _stream_text()
        _libc.funlockfile(stream)
    return head, err, account


def _entries_held() -> int:
    """How many IPv4 entries the kernel holds: SIOCGIFCONF without a buffer
    answers the room they need; 0 if it cannot be asked."""
    request = bytearray(struct.pack("iP", 0, 0))
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
            fcntl.ioctl(sock.fileno(), _SIOCGIFCONF, request)
    except OSError:
        return 0
    return int(struct.unpack_from("i", request)[0]) // _ENTRY


def _write(account: bytes) -> None:
    """The account's bytes through sys.stdout, in their place."""
    stream = sys.stdout
    if stream is None:
        return
    binary = getattr(stream, "buffer", None)
    if binary is None:  # a text stream such as io.StringIO
        stream.write(os.fsdecode(account))
        return
    stream.flush()
    binary.write(account)
    if getattr(stream, "line_buffering", False):
        binary.flush()


def interfaces(quiet: bool = False) -> List[Interface]:
    """The IPv4 interface entries, in the kernel's order; [] for none.

    The library's account goes through sys.stdout, unless quiet.  Raises
    OSError with the errno the account printed when the socket or the
    interface list could not be had, and with ENOENT when the library
    cannot be loaded.  A list cut short for want of memory (an entry left
    out, errno ENOMEM) raises OSError(ENOMEM) too.  The library lists at
    most 25 entries: when the kernel holds more, the call warns with
    EntriesLeftOut and returns the first 25.
    """
    head, err, account = _call(_getEthernetDetails())
    entries = _take(head)
    if not quiet:
        _write(account)
    if err != 0:
        raise OSError(err, os.strerror(err))
    if len(entries) >= _AREA_ENTRIES:
        held = _entries_held()
        if held > len(entries):
            warnings.warn(EntriesLeftOut(held, len(entries)), stacklevel=2)
    return entries
