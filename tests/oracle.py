# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The ifenum authors
# The kernel as the judge.  Each trial builds a random network namespace
# from its seed (devices of every kind this machine makes, names and labels
# of every byte class the kernel accepts, up and down, deleted with their
# index reused, tap speeds at the edges), then compares ifreport's whole
# output and the library's records (through the Python module) with what the
# kernel says through other doors: its entries and indexes through netlink
# (ip -j), a speed through sysfs, and where a request fails, the errno the
# kernel answers it with.  The recipes of ifreport(1)'s EXAMPLES run there
# too: each name they give, decoded by the page's own recipe, must be the
# kernel's, with its fields.
#
# Usage: oracle.py IFREPORT LIBRARY
# IFENUM_ORACLE_SEED replays a run (its first trial's seed, which is printed),
# IFENUM_ORACLE_TRIALS sets the number of trials.  Exit 77: no namespace.
import ctypes
import fcntl
import json
import os
import random
import re
import socket
import struct
import subprocess
import sys
import tempfile
import textwrap
import warnings
from typing import Any, Callable, Dict, List, Optional, Tuple

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(SOURCE, "python"))
import ifenum  # noqa: E402

CLASSES: Dict[str, List[bytes]] = {
    "letter": [bytes([c]) for c in b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"],
    "punctuation": [bytes([c]) for c in b"!\"#$%&'()*+,-.;<=>?@[]^_`{|}~"],
    "backslash": [b"\\"],
    "utf8": ["é".encode(), "ü".encode(), "中".encode(), "🙂".encode()],
    "high": [bytes([c]) for c in range(0x80, 0x100)],
    "control": [bytes([c]) for c in range(1, 0x20) if c not in b"\t\n\v\f\r"] + [b"\x7f"],
}
KINDS = ["bridge", "veth", "tap", "macvlan", "macvtap", "vxlan", "ifb"]
SPEEDS = [0, 10, 65535, 65536, 100000, 2**31 - 1, 2**31, 2**32 - 1]  # the last: unknown
Entry = Tuple[bytes, str, int, int, int, Optional[int], Optional[int]]  # name, address, index, speed,
# error, and the errno each request fails with (None: it succeeds)


def ip(*args: bytes | str) -> bool:
    return subprocess.run(["ip", *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def name(rng: random.Random, met: Dict[str, int]) -> bytes:
    # 1 to 15 bytes, each of a class drawn at random.
    out = b""
    for _ in range(rng.randint(1, 15)):
        kind = rng.choice(list(CLASSES))
        piece = rng.choice(CLASSES[kind])
        if len(out) + len(piece) <= 15:
            out += piece
            met[kind] = met.get(kind, 0) + 1
    return out or b"x"


def build(rng: random.Random, met: Dict[str, int]) -> None:
    # A random namespace: what the kernel refuses is simply not there.
    ip("link", "set", "lo", "up" if rng.random() < 0.7 else "down")
    devices: List[bytes] = [b"lo"]
    for _ in range(rng.randint(0, 8)):
        kind, dev = rng.choice(KINDS), name(rng, met)
        if devices and rng.random() < 0.2:  # a name that a label of another device can spell
            dev = (rng.choice(devices) + name(rng, met))[:15]
        lower = rng.choice(devices[1:] or [b"lo"])
        options: Dict[str, List[bytes | str]] = {"veth": ["peer", "name", dev[:14] + b"p"],
                                                 "vxlan": ["id", str(rng.randint(1, 99999)), "dstport", "4789"]}
        args = options.get(kind, [])
        on: List[bytes | str] = ["link", lower] if kind.startswith("mac") else []
        ok = (ip("tuntap", "add", "name", dev, "mode", "tap") if kind == "tap" else
              ip("link", "add", *on, "name", dev, "type", kind, *args))
        if not ok:
            continue
        met[kind] = met.get(kind, 0) + 1
        devices.append(dev)
        if kind == "tap":
            speed = rng.choice(SPEEDS)
            if subprocess.run(["ethtool", "-s", dev, "speed", str(speed)], stderr=subprocess.DEVNULL).returncode == 0:
                met[f"tap speed {speed}"] = 1
        if rng.random() < 0.5:
            ip("link", "set", "dev", dev, "up")
    taken = set()
    for _ in range(rng.randint(0, 35) if rng.random() < 0.9 else 0):  # none at all, now and then
        dev = rng.choice(devices)
        address = socket.inet_ntoa(struct.pack(">I", rng.randint(0x01000001, 0xDFFFFFFE)))
        others = [d for d in devices if d != dev and d.startswith(dev)]
        suffixed = (dev + rng.choice([b" ", b":", b"\n", b":1", b" x"]) + name(rng, met))[:15]
        label = rng.choice([None, b"", suffixed, *others])
        labelled: List[bytes | str] = [] if label is None else ["label", label]
        if address not in taken and ip("addr", "add", address + "/" + str(rng.randint(8, 32)), "dev", dev, *labelled):
            taken.add(address)
            met["label " + ("none" if label is None else "empty" if not label else "other device"
                            if label in others else "suffix")] = 1
    if len(devices) > 1 and rng.random() < 0.3:  # a device gone, its index taken by a new one
        gone = rng.choice(devices[1:])
        index = open(b"/sys/class/net/" + gone + b"/ifindex").read().strip()
        new = name(rng, met)
        if ip("link", "del", "dev", gone) and ip("link", "add", "name", new, "index", index, "type", "bridge"):
            ip("addr", "add", "198.51.100.1/24", "dev", new)
            met["index reused"] = 1


def kernel_json(*args: str) -> List[Dict[str, Any]]:
    out = subprocess.run(["ip", "-j", *args], capture_output=True, check=True).stdout
    parsed: List[Dict[str, Any]] = json.loads(out.decode("utf-8", "surrogateescape") or "[]", strict=False)
    return parsed


def raw(text: str) -> bytes:
    return text.encode("utf-8", "surrogateescape")


def request_errno(request: int, entry_name: bytes) -> Optional[int]:
    # The errno the kernel answers a request on this name with, or None.
    settings = ctypes.create_string_buffer(struct.pack("I", 1), 44)
    block = struct.pack("16sP", entry_name, ctypes.addressof(settings)).ljust(40, b"\0")
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        try:
            fcntl.ioctl(sock.fileno(), request, block)
            return None
        except OSError as e:
            return e.errno


def kernel_entries() -> Dict[int, List[Entry]]:
    # The kernel's IPv4 entries by device index, each device's in its order.
    links = {raw(link["ifname"]): link["ifindex"] for link in kernel_json("link", "show")}
    addresses = kernel_json("-4", "addr", "show")
    for dev in links:  # sysfs gives a speed only while the device is up (and lo up gains 127.0.0.1)
        ip("link", "set", "dev", dev, "up")
    groups: Dict[int, List[Entry]] = {}
    for link in addresses:
        for addr in link["addr_info"]:
            label = raw(addr.get("label", ""))
            dev = label.split(b":")[0]  # as the kernel reads a name in these requests
            index_errno = None if dev in links else request_errno(0x8933, label)
            speed: Optional[int] = None
            if dev in links:
                try:
                    speed = int(open(b"/sys/class/net/" + dev + b"/speed").read())
                except OSError:
                    pass
            speed_errno = None if speed is not None else request_errno(0x8946, label)
            assert speed is not None or speed_errno is not None, f"no word on the speed of {label!r}"
            groups.setdefault(link["ifindex"], []).append(
                (label, addr["local"], links.get(dev, 0), speed or 0,
                 0 if speed_errno is None or speed_errno == 95 else speed_errno, speed_errno, index_errno))
    return groups


def printed(name: bytes) -> bytes:
    return b"".join(b"\\%03o" % c if c <= 0x20 or c in b"\\\x7f" else bytes([c]) for c in name)


def report(entries: List[Entry]) -> bytes:
    # ifreport's output for these entries, as its page documents it.
    out = [b"====================== Loading library for fetching ethernet details ====================== ",
           b"Number of interfaces : %d" % len(entries)]
    for label, address, index, speed, error, speed_errno, index_errno in entries:
        if speed_errno is not None:
            out.append(b"Error while querying SIOCETHTOOL for fetching interface %s speed. Error code : %d "
                       b"SIOCETHTOOL ioctl : " % (printed(label), error))
        if index_errno is not None:
            out.append(b"Error while querying SIOCGIFINDEX for fetching interface %s index. Error code : %d "
                       b"SIOCETHTOOL ioctl : " % (printed(label), index_errno))
        out.append(b"INTERFACE DETAILS ==> Name : %s, IpAddress : %s, Index : %d, Bandwidth : %d, ifErrorCode : %d, "
                   % (printed(label), address.encode(), index, speed, error))
        out.append(b"Releasing resources.")
    out.append(b"Releasing socket resources.")
    out += [b"ifName %s ifIndex %d ifSpeed %d ifErrorCode : %d " % (printed(e[0]), e[2], e[3], e[4]) for e in entries]
    return b"\n".join(out) + b"\n"


def library_records() -> List[Tuple[bytes, str, int, int, int]]:
    # The library's records, through the module, its account left out.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ifenum.EntriesLeftOut)
        return [(os.fsencode(r.name), r.address, r.index, r.speed, r.error) for r in ifenum.interfaces(quiet=True)]


def rendered(page: str) -> str:
    return subprocess.run(["groff", "-t", "-man", "-Tutf8", "-P-cbou", os.path.join(SOURCE, "docs", page)],
                          capture_output=True, text=True, check=True).stdout


def write_recipes(work: str) -> None:
    # ifreport(1)'s recipes into work: the shell ones as one script, the
    # Python one as it stands; getEthernetDetails(3) must decode the same way.
    page = rendered("ifreport.1")
    decoding = [re.findall(r"^ *(decode\(\) \{.*|def decode\(.*|return re\.sub\(.*)$", text, re.M)
                for text in (page, rendered("getEthernetDetails.3"))]
    assert len(decoding[0]) == 3 and decoding[0] == decoding[1], f"the pages' decoding recipes: {decoding}"
    section = page.split("\nEXAMPLES\n", 1)[1].split("\nSEE ALSO\n", 1)[0]
    blocks = [textwrap.dedent(b).strip("\n") + "\n" for b in re.findall(r"(?:^(?: {11}.*)?\n)+", section, re.M)]
    python = [b for b in blocks if b.startswith("import ")]
    assert len(python) == 1, f"one Python recipe wanted, {len(python)} found"
    with open(os.path.join(work, "recipes.sh"), "w") as shell, open(os.path.join(work, "recipe.py"), "w") as py:
        shell.write("".join(b for b in blocks if b.strip() and not b.startswith("import ")))
        py.write(python[0])


def run_recipes(work: str) -> Tuple[subprocess.CompletedProcess[bytes], Dict[str, Any]]:
    scope: Dict[str, Any] = {}
    exec(open(os.path.join(work, "recipe.py")).read(), scope)
    return subprocess.run(["bash", "-euo", "pipefail", os.path.join(work, "recipes.sh")], capture_output=True), scope


def judge_recipes(run: subprocess.CompletedProcess[bytes], scope: Dict[str, Any], want: List[Entry],
                  total: int) -> None:
    # The shell recipes print n summary fields, n names and addresses, then
    # each name decoded and ended by a NUL; the count recipe speaks past 25.
    decode: Callable[[bytes], bytes] = scope["decode"]
    left_out = f"only 25 of {total} entries listed\n" if total > 25 else ""
    assert run.returncode == 0 and run.stderr.decode() == left_out, f"recipes: {run.returncode} {run.stderr!r}"
    n, names = len(want), [e[0] for e in want]
    lines = run.stdout.split(b"\n", 2 * n)
    fields = [line.split(b" ") for line in lines[:2 * n]]
    assert [(decode(f[0]), int(f[1]), int(f[2])) for f in fields[:n]] == [(e[0], e[2], e[3]) for e in want], \
        f"summary recipe: {lines[:n]}"
    assert [(decode(f[0]), f[1].decode()) for f in fields[n:]] == [e[:2] for e in want], f"record recipe: {lines}"
    assert lines[2 * n:] == [b"".join(name + b"\0" for name in names)], f"decoded names: {lines[2 * n:]}\n{names}"
    assert scope["names"] == names, f"Python recipe: {scope['names']}"


def trial(seed: int, work: str) -> Dict[str, int]:
    # One namespace judged; the classes it met.
    rng, met = random.Random(seed), dict[str, int]()
    build(rng, met)
    run = subprocess.run(["ifreport"], capture_output=True)
    recipes = run_recipes(work)
    records = library_records()
    groups = kernel_entries()
    # The kernel lists a device's entries together, devices in the order they
    # were made, which no other door tells: take the order the records show.
    device = {e[1]: index for index, group in groups.items() for e in group}
    order = list(dict.fromkeys(device.get(r[1], -1) for r in records))
    order += [index for index in groups if index not in order]
    want = [e for index in order for e in groups.get(index, [])][:25]
    assert records == [e[:5] for e in want], f"records {records}\nkernel {want}"
    assert run.stdout == report(want) and run.returncode == 1, \
        f"status {run.returncode}, output:\n{run.stdout!r}\nkernel:\n{report(want)!r}"
    met["entries"] = sum(len(g) for g in groups.values())
    met["no entry"] = int(met["entries"] == 0)
    judge_recipes(*recipes, want, met["entries"])
    return met


def main() -> int:
    ifreport, library = sys.argv[1:3]
    os.environ["PATH"] = os.path.dirname(os.path.abspath(ifreport)) + ":" + os.environ["PATH"]
    if len(sys.argv) > 3:  # one trial, in the namespace its parent made
        ifenum.LIBRARY = library
        print(json.dumps(trial(int(sys.argv[3]), sys.argv[4])))
        return 0
    if subprocess.run(["unshare", "-n", "true"]).returncode != 0:
        print("skipped: cannot create a network namespace")
        return 77
    first = int(os.environ.get("IFENUM_ORACLE_SEED", random.SystemRandom().randrange(2**32)))
    trials = int(os.environ.get("IFENUM_ORACLE_TRIALS", "200"))
    print(f"IFENUM_ORACLE_SEED={first} IFENUM_ORACLE_TRIALS={trials}", flush=True)
    met: Dict[str, int] = {}
    failed = []
    with tempfile.TemporaryDirectory() as work:
        write_recipes(work)
        for seed in range(first, first + trials):
            run = subprocess.run(["unshare", "-n", "-m", "sh", "-c", 'mount -t sysfs sysfs /sys && exec "$@"', "sh",
                                  sys.executable, __file__, ifreport, library, str(seed), work],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failed.append(seed)
                print(f"trial {seed} (IFENUM_ORACLE_SEED={seed} IFENUM_ORACLE_TRIALS=1):\n{run.stderr}")
                continue
            for key, count in json.loads(run.stdout).items():
                met[key] = met.get(key, 0) + count
    print("met:", ", ".join(f"{key} {count}" for key, count in sorted(met.items())))
    print(f"{trials - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
