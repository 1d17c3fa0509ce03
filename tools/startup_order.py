#!/usr/bin/env python3
"""Writes tools/startup-order.txt: the program's functions that run from its start to ready.

The Release program is linked with the functions listed there placed together in its code (gold's
--section-ordering-file, cmake/ProgramLayout.cmake), so that starting it maps about 3.5 MB of the
program file, not nearly all of it: the kernel maps a 64 KB window around each page a start
touches, and the functions a start runs are spread over the whole file otherwise. A function that
is not listed is still linked, only not in that group: the list may lag behind the code without
harm. Run this after start-up has changed much, on a Release build (it needs valgrind's
callgrind):

    tools/startup_order.py build/release/jotterine

The program starts twice headless under callgrind with new user folders (a first launch, then a
second one on what the first left). Each start is profiled until it says it is ready, then for a
while of its idle time after, and then asked to quit. The functions of the second start come first,
then those only the first ran, then those of the idle time. The build's object files say which
section holds each function.
"""
import argparse
import os
import pathlib
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "tools" / "startup-order.txt"
READY = b"jotterine: ready"
HEADER = """\
# The program's functions that run from its start to ready and in its first idle time, as the
# sections the compiler puts them in (-ffunction-sections), in the order the Release link places
# them. Written by tools/startup_order.py; a name no longer in the program is passed over.
"""


def ran_functions(dump, program):
    """The functions of `program` with a cost in a callgrind dump (uncompressed names)."""
    names, seen = [], set()
    current_object = ""
    for line in dump.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith("ob="):
            current_object = line[3:]
        elif line.startswith("fn=") and os.path.basename(current_object) == program.name:
            name = line[3:]
            if name not in seen:
                seen.add(name)
                names.append(name)
    return names


def dump_now(child, dump, number):
    """Has callgrind write what ran since its last dump; the functions of `dump`.<number>."""
    subprocess.run(["callgrind_control", "--dump", str(child.pid)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    written = pathlib.Path(f"{dump}.{number}")
    for _ in range(600):  # a dump ends with its totals
        if written.exists() and b"\ntotals:" in written.read_bytes():
            return written
        time.sleep(0.1)
    raise RuntimeError("callgrind wrote no profile")


def start_once(program, home, dump, idle_seconds):
    """Starts the program under callgrind until it is ready, lets it run its first idle work, and
    asks it to quit as a user would (so that it leaves its settings for the next start). The
    functions that ran until ready, and those that ran only in the idle time after."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("JOTTERINE_", "XDG_", "DISPLAY"))}
    for sub in ("data", "config", "cache", "home"):
        (home / sub).mkdir(parents=True, exist_ok=True)
    env.update(JOTTERINE_BACKEND="headless", JOTTERINE_SCREEN="1280x800", HOME=str(home / "home"),
               XDG_DATA_HOME=str(home / "data"), XDG_CONFIG_HOME=str(home / "config"),
               XDG_CACHE_HOME=str(home / "cache"))
    command = ["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
               "--compress-pos=no", "--dump-instr=no", "--callgrind-out-file=" + str(dump), str(program)]
    child = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    said = b""
    try:
        while READY not in said:
            chunk = child.stdout.read1(4096)
            if not chunk:
                raise RuntimeError(f"{program} ended before it was ready")
            said += chunk
        ready = ran_functions(dump_now(child, dump, 1), program)
        time.sleep(idle_seconds)
        idle = ran_functions(dump_now(child, dump, 2), program)
        child.send_signal(signal.SIGTERM)
        child.wait(timeout=300)
        return ready, idle
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()


def object_sections(build):
    """Function name -> the sections that hold a function of that name, from the build's objects.

    The compiler picks a function's section by more than its name (a function only static
    initialisers call goes in .text.startup.*, an ifunc's resolver in .text.*.resolver, a
    complete-object constructor in the base-object one's): the objects' symbol tables say.
    """
    found = {}
    for path in build.rglob("*.o"):
        data = path.read_bytes()
        if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:  # 64-bit little-endian only
            continue
        shoff, = struct.unpack_from("<Q", data, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)
        headers = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize) for i in range(shnum)]

        def text(table, at):
            start = headers[table][4] + at
            return data[start:data.index(b"\0", start)].decode("utf-8", "replace")

        names = [text(shstrndx, h[0]) for h in headers]
        for h in headers:
            if h[1] != 2:  # SHT_SYMTAB
                continue
            strings = h[6]
            for at in range(h[4], h[4] + h[5], 24):
                name, info, _, shndx = struct.unpack_from("<IBBH", data, at)
                if info & 0xF not in (2, 10) or not 0 < shndx < len(names):  # FUNC, GNU_IFUNC
                    continue
                section = names[shndx]
                if section.startswith(".text."):
                    found.setdefault(text(strings, name), set()).add(section)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", type=pathlib.Path, help="the Release program (build/release/jotterine)")
    parser.add_argument("--output", type=pathlib.Path, default=OUTPUT)
    parser.add_argument("--idle", type=float, default=20,
                        help="seconds of the idle time after ready to take in (under callgrind, "
                             "about 50 times slower than the program alone)")
    parser.add_argument("--build", type=pathlib.Path,
                        help="the build folder of its objects (by default the program's folder)")
    args = parser.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("startup_order.py: valgrind is needed (apt-get install valgrind)")
    program = args.program.resolve()
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="jot_startup_order_"))
    try:
        first, first_idle = start_once(program, scratch / "home", scratch / "first.out", args.idle)
        second, second_idle = start_once(program, scratch / "home", scratch / "second.out", args.idle)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    found = object_sections(args.build or program.parent)
    order, seen = [], set()
    for function in second + first + second_idle + first_idle:
        for section in sorted(found.get(function, ())):
            if section not in seen:
                seen.add(section)
                order.append(section)
    if not order:
        sys.exit("startup_order.py: the objects have no section per function (a Release build has)")
    args.output.write_text(HEADER + "\n".join(order) + "\n", encoding="utf-8")
    print(f"{args.output}: {len(order)} sections ({len(second)} functions at a second start, "
          f"{len(set(first) - set(second))} more at a first, "
          f"{len(set(first_idle + second_idle) - set(first + second))} more in the idle time after)")


if __name__ == "__main__":
    main()
