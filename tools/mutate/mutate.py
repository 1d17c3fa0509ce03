#!/usr/bin/env python3
"""Plants faults in source files one at a time and reports the ones that no test catches.

For each file: the test programs that link it are found (those whose objects are built from it
or include it); they are built and run once as the file stands, and must pass. Then, one at a
time, a fault is planted (an operator swapped, a constant off by one, a condition negated, a
statement that writes or returns removed), those programs are built and run, the file's own
subsystem's program first and the others only when it passes, and the file is put back. A fault
is caught when a program fails or runs past its time limit; a fault the compiler refuses is
counted apart. What survives is a missing test or a dead line.

    tools/mutate/mutate.py [--build build/debug] FILE...       (or: make mutate FILES="...")

While a fault is planted, the file as it was and the planted text are kept in
<build>/mutate/backup. An interrupt, a termination or a hang-up puts the file back before the run
ends; a run killed outright (SIGKILL, a power cut) leaves the two copies, and the next run puts the
file back at its start, but only over the planted text: a file edited since is left as it is and
its old text kept aside.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing of ours lands in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
from sites import KINDS, find_mutants, shorten  # noqa: E402

# The signals that ask a run to stop; each puts the planted file back before the run ends.
STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)


class Interrupted(Exception):
    pass


def on_signal(signum, frame):
    raise Interrupted()


def install_stop_handlers():
    for sig in STOP_SIGNALS:
        signal.signal(sig, on_signal)


class Shielded:
    """Holds the stop signals back while a source file is being written or put back, so that a
    second interrupt cannot cut the restoring short; they arrive when the block ends."""

    def __enter__(self):
        signal.pthread_sigmask(signal.SIG_BLOCK, STOP_SIGNALS)

    def __exit__(self, *exc):
        signal.pthread_sigmask(signal.SIG_UNBLOCK, STOP_SIGNALS)
        return False


def write_source(path, text):
    """Replaces a source file's text in one step (a file of half the text is never seen), with a new
    modification time, so that the build compiles it again."""
    scratch = path.with_name("." + path.name + ".mutate")
    scratch.write_text(text)
    if path.exists():
        shutil.copymode(path, scratch)
    os.replace(scratch, path)


def run(cmd, timeout=None, **kw):
    """Runs a command in a process group of its own, so that a time limit ends all of it."""
    proc = subprocess.Popen(
        cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
        start_new_session=True, **kw
    )
    try:
        out, _ = proc.communicate(timeout=timeout)
        return proc.returncode, out, False
    except subprocess.TimeoutExpired:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        out, _ = proc.communicate()
        return -1, out, True
    except BaseException:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:  # it had ended already
            pass
        proc.communicate()
        raise


class Backup:
    """The file being changed, as it was and as planted, kept beside the build until it is back."""

    PLANTED = ".planted"

    def __init__(self, build, root):
        self.folder = build / "mutate" / "backup"
        self.stale = build / "mutate" / "stale"
        self.root = root

    def _copies(self, path):
        saved = self.folder / path.relative_to(self.root)
        return saved, saved.with_name(saved.name + self.PLANTED)

    def restore_leftovers(self):
        """Puts back what a run killed outright left planted. A file that holds neither its old
        text nor the planted one was edited since: it stays as it is, its old text moves aside."""
        if not self.folder.is_dir():
            return
        for saved in sorted(self.folder.rglob("*")):
            if not saved.is_file() or saved.name.endswith(self.PLANTED):
                continue
            original = self.root / saved.relative_to(self.folder)
            rel = original.relative_to(self.root)
            _, planted = self._copies(original)
            scratch = original.with_name("." + original.name + ".mutate")
            if scratch.exists():
                scratch.unlink()
            old = saved.read_text()
            now = original.read_text() if original.exists() else None
            with Shielded():
                if now == old:
                    pass
                elif planted.exists() and now == planted.read_text():
                    write_source(original, old)
                    print("put back %s, left with a planted fault by a run that was killed" % rel)
                else:
                    aside = self.stale / rel
                    aside.parent.mkdir(parents=True, exist_ok=True)
                    shutil.copyfile(saved, aside)
                    print("%s was changed after a killed run planted a fault in it: left as it is; "
                          "its text before the fault is in %s" % (rel, aside))
                saved.unlink()
                if planted.exists():
                    planted.unlink()

    def keep(self, path, text):
        saved, _ = self._copies(path)
        saved.parent.mkdir(parents=True, exist_ok=True)
        saved.write_text(text)

    def plant(self, path, planted_text):
        """Writes a planted fault into the file, noting it first so that a killed run can be told
        apart from a later edit."""
        _, planted = self._copies(path)
        with Shielded():
            planted.write_text(planted_text)
            write_source(path, planted_text)

    def put_back(self, path, original_text):
        saved, planted = self._copies(path)
        with Shielded():
            write_source(path, original_text)
            for copy in (saved, planted):
                if copy.exists():
                    copy.unlink()


class Tests:
    def __init__(self, build, jobs, build_all=True):
        self.build = build
        self.jobs = jobs
        self.build_all = build_all
        tests = self.listed()
        # ctest names no command for a program not built yet: build them all, then list again;
        # or, to keep the disk for the programs a run needs, read the commands from the test files.
        if any(not t.get("command") for t in tests):
            if build_all:
                code, out, _ = run(["ninja", "-C", str(build), "-j", str(jobs)])
                if code != 0:
                    sys.exit("the build fails without any planted fault:\n" + out[-4000:])
                tests = self.listed()
            else:
                declared = self.declared_commands()
                for t in tests:
                    if not t.get("command"):
                        t["command"] = declared.get(t["name"], [])
        # ninja target of the program -> its test names; one program may stand behind several
        # tests, each running some of its cases. A test may start its program through a wrapper
        # (the display tests): the program is the first word of the command in the build folder.
        self.by_program = {}
        for test in tests:
            target = self.program_of(test.get("command") or [])
            if target:
                self.by_program.setdefault(target, []).append(test["name"])

    def program_of(self, command):
        for word in command:
            if not Path(word).is_absolute():
                continue
            # A folder named on the command line (the architecture check is handed the build
            # folder) is no program; a program not built yet is one.
            if Path(word).is_dir() or (self.build_all and not Path(word).is_file()):
                continue
            try:
                return str(Path(word).resolve().relative_to(self.build.resolve()))
            except ValueError:
                continue
        return None

    def declared_commands(self):
        """Test name -> command as the CTest files declare it, built or not."""
        commands = {}
        # add_test([=[name]=] "program" ...) or, for a plain name, add_test(name "program" ...)
        pattern = re.compile(r'^add_test\((?:\[=\[(.+?)\]=\]|([^\s"\[]+))\s+(.*)\)\s*$')
        for f in self.build.rglob("CTestTestfile.cmake"):
            for line in f.read_text().splitlines():
                m = pattern.match(line)
                if m:
                    commands[m.group(1) or m.group(2)] = re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(3))
        return commands

    def listed(self):
        code, out, _ = run(["ctest", "--test-dir", str(self.build), "--show-only=json-v1"])
        if code != 0:
            sys.exit("ctest cannot list the tests of %s:\n%s" % (self.build, out))
        return json.loads(out[out.index("{") :]).get("tests", [])

    def linking(self, path):
        """The test programs whose build takes `path` in: as a source of one of their objects, or
        as a header one of those objects includes."""
        # A source's programs are in the build graph as it stands; a header's are known only from
        # the dependency record, which is whole once every program is built.
        if self.build_all or Path(path).suffix not in (".c", ".cc", ".cpp"):
            built, out = self.build_programs(sorted(self.by_program))
            if not built:
                sys.exit("the test programs do not build:\n" + out[-4000:])
        path = os.path.normpath(str(path))
        objects = {path}  # the file itself, when it is a source
        code, out, _ = run(["ninja", "-C", str(self.build), "-t", "deps"])
        current = None
        for line in out.splitlines():
            if line and not line[0].isspace():
                current = line.split(":")[0]
            elif line.strip() and current:
                if os.path.normpath(os.path.join(str(self.build), line.strip())) == path:
                    objects.add(current)
        linked = []
        for program in sorted(self.by_program):
            code, out, _ = run(["ninja", "-C", str(self.build), "-t", "inputs", program])
            inputs = {os.path.normpath(os.path.join(str(self.build), i.strip())) for i in out.splitlines()}
            inputs |= {i.strip() for i in out.splitlines()}
            if inputs & objects:
                linked.append(program)
        return linked

    def build_programs(self, programs):
        code, out, _ = run(["ninja", "-C", str(self.build), "-j", str(self.jobs)] + programs)
        return code == 0, out

    def run_programs(self, programs, timeout):
        """True when every program passes; also whether one ran out of time. The display tests
        start a virtual display each themselves (tests/xvfb/on_virtual_display.sh)."""
        names = [n for p in programs for n in self.by_program[p]]
        env = dict(os.environ, GTEST_FAIL_FAST="1")
        env.pop("GTEST_REPEAT", None)
        cmd = [
            "ctest", "--test-dir", str(self.build), "-j", str(self.jobs), "--timeout", str(int(timeout)),
            "--stop-on-failure", "--output-on-failure", "-R", "^(%s)$" % "|".join(map(re.escape, names)),
        ]
        code, out, over = run(cmd, timeout=timeout * 2 + 60, env=env)
        passed = code == 0 and not over
        return passed, over or "***Timeout" in out, out


def changed_lines(root, path, since):
    """Lines of `path` added or changed since the commit `since`."""
    code, out, _ = run(["git", "-C", str(root), "diff", "-U0", since, "--", str(path)])
    if code != 0:
        sys.exit("git cannot compare %s with %s:\n%s" % (path, since, out))
    lines = set()
    for m in re.finditer(r"^@@ -\S+ \+(\d+)(?:,(\d+))? @@", out, re.M):
        first, count = int(m.group(1)), int(m.group(2) or 1)
        lines.update(range(first, first + count))
    return lines


def falls_off_the_end(build_output, name):
    """A planted fault that leaves a function without its return value is not one to count."""
    return any("Wreturn-type" in line and name in line for line in build_output.splitlines())


def own_programs(rel, programs, named=()):
    """The test programs of the file's own subsystem among those that link it. Tests mirror src/,
    but a sub-library's tests may sit under its own name (src/framework/controls -> tests/controls):
    the nearest folder that holds a linking program wins; else the first program. The guess can be
    wrong (a folder name two subsystems share, tests kept in another subsystem's program), so the
    caller may name the programs instead; None when a named one does not link the file."""
    if named:
        own = [p for p in programs if Path(p).name in named]
        return own if {Path(p).name for p in own} == set(named) else None
    folders = list(rel.parts[1:-1]) if len(rel.parts) > 2 and rel.parts[0] == "src" else []
    candidates = ["/".join(folders[:n]) for n in range(len(folders), 0, -1)]
    candidates[1:1] = folders[-1:] if len(folders) > 1 else []
    for folder in candidates:
        own = [p for p in programs if p.startswith("tests/%s/" % folder)]
        if own:
            return own
    return programs[:1]


def mutate_file(path, root, tests, backup, args):
    rel = path.relative_to(root)
    text = path.read_text()
    lines = changed_lines(root, path, args.since) if args.since else None
    if args.lines:
        lines = args.lines if lines is None else lines & args.lines
    mutants = find_mutants(text, args.kinds, lines)
    if args.limit and len(mutants) > args.limit:
        step = len(mutants) / args.limit  # spread over the file
        mutants = [mutants[int(i * step)] for i in range(args.limit)]
    print("== %s: %d faults to plant" % (rel, len(mutants)), flush=True)
    result = {"file": str(rel), "planted": 0, "caught": 0, "timeouts": 0, "elsewhere": 0, "refused": 0,
              "survivors": []}
    if not mutants:
        return result

    programs = tests.linking(path)
    if not programs:
        print("  no test program links %s" % rel)
        result["planted"] = len(mutants)
        result["survivors"] = [(m.line, m.kind, m.describe(text)) for m in mutants]
        return result
    # The file's own subsystem's program first: most faults fail there, and the others need not
    # even be linked for them.
    own = own_programs(rel, programs, args.program)
    if own is None:
        sys.exit("no test program named %s links %s" % (", ".join(args.program), rel))
    others = [p for p in programs if p not in own]
    stages = [own] + ([others] if others and not args.own_tests else [])
    print("  test programs: %s, then %s" % (
        ", ".join(Path(p).name for p in own),
        ", ".join(Path(p).name for p in stages[1]) if len(stages) > 1 else "none else"), flush=True)
    ok, out = tests.build_programs([p for stage in stages for p in stage])
    if not ok:
        sys.exit("the build fails without any planted fault:\n" + out[-4000:])
    limits = []
    for stage in stages:
        began = time.monotonic()
        passed, _, out = tests.run_programs(stage, timeout=args.timeout or 3600)
        if not passed:
            sys.exit("the tests fail without any planted fault:\n" + out[-4000:])
        limits.append(args.timeout or max(60, (time.monotonic() - began) * 4 + 30))
    print("  the tests pass as the file stands (a planted fault gets %s s)" %
          " + ".join("%.0f" % t for t in limits), flush=True)

    backup.keep(path, text)
    try:
        for n, m in enumerate(mutants, 1):
            backup.plant(path, m.apply(text))
            what = "line %d [%s] %s" % (m.line, m.kind, m.describe(text))
            verdict = "SURVIVED"
            for k, stage in enumerate(stages):
                built, out = tests.build_programs(stage)
                if not built or falls_off_the_end(out, path.name):
                    verdict = "not built"
                    break
                passed, over, _ = tests.run_programs(stage, limits[k])
                if not passed:
                    verdict = "caught" + (" by the time limit" if over else "") + (" elsewhere" if k else "")
                    result["timeouts"] += over
                    result["elsewhere"] += k > 0
                    break
            if verdict == "not built":
                result["refused"] += 1
            else:
                result["planted"] += 1
                if verdict == "SURVIVED":
                    result["survivors"].append((m.line, m.kind, m.describe(text)))
                else:
                    result["caught"] += 1
            print("  %d/%d %s: %s" % (n, len(mutants), what, verdict), flush=True)
    finally:
        backup.put_back(path, text)
        tests.build_programs([p for stage in stages for p in stage])  # the build matches the sources again
    return result


def report(results):
    lines = ["", "Planted faults (caught of planted; faults the compiler refused are not counted):"]
    for r in results:
        extra = []
        if r["timeouts"]:
            extra.append("%d by the time limit" % r["timeouts"])
        if r["elsewhere"]:
            extra.append("%d only by other subsystems' tests" % r["elsewhere"])
        if r["refused"]:
            extra.append("%d not built" % r["refused"])
        lines.append(
            "  %s: %d of %d%s"
            % (r["file"], r["caught"], r["planted"], " (%s)" % ", ".join(extra) if extra else "")
        )
    total_caught = sum(r["caught"] for r in results)
    total_planted = sum(r["planted"] for r in results)
    if len(results) > 1:
        lines.append("  all: %d of %d" % (total_caught, total_planted))
    for r in results:
        if r["survivors"]:
            lines.append("Survivors in %s:" % r["file"])
            for line, kind, what in r["survivors"]:
                lines.append("  line %d [%s] %s" % (line, kind, shorten(what, 100)))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="+", help="source files to plant faults in")
    parser.add_argument("--build", default="build/debug", help="a configured build folder (default build/debug)")
    parser.add_argument("--jobs", type=int, default=3, help="parallel build and test jobs (default 3)")
    parser.add_argument("--kinds", default=",".join(KINDS), help="kinds of fault, comma-separated: " + ", ".join(KINDS))
    parser.add_argument("--since", help="plant only in lines added or changed since this commit")
    parser.add_argument("--lines", help="plant only in these lines, e.g. 10-40,52")
    parser.add_argument("--limit", type=int, default=0, help="plant at most this many faults per file, spread out")
    parser.add_argument("--own-tests", action="store_true",
                        help="build and run only the file's own subsystem's test program (faster, and only that program on the disk; survivors may be caught elsewhere)")
    parser.add_argument("--program", action="append", default=[],
                        help="the test program to run first instead of the guessed own one (repeatable), e.g. test_palettes")
    parser.add_argument("--timeout", type=float, default=0, help="seconds a test run may take (default: from the first run)")
    args = parser.parse_args()
    if args.lines:
        try:
            wanted = set()
            for part in args.lines.split(","):
                first, _, last = part.partition("-")
                wanted.update(range(int(first), int(last or first) + 1))
            args.lines = wanted
        except ValueError:
            parser.error("--lines takes ranges such as 10-40,52")
    args.kinds = tuple(k.strip() for k in args.kinds.split(",") if k.strip())
    unknown = set(args.kinds) - set(KINDS)
    if unknown:
        parser.error("unknown kinds: " + ", ".join(sorted(unknown)))

    code, top, _ = run(["git", "rev-parse", "--show-toplevel"])
    root = Path(top.strip() if code == 0 else ".").resolve()
    build = (Path.cwd() / args.build).resolve()
    if not (build / "build.ninja").exists() or not (build / "CTestTestfile.cmake").exists():
        sys.exit("%s is not a configured build folder (make build-debug first)" % args.build)
    files = []
    for f in args.files:
        p = (Path.cwd() / f).resolve()
        if not p.is_file():
            sys.exit("no such file: %s" % f)
        files.append(p)

    install_stop_handlers()
    backup = Backup(build, root)
    backup.restore_leftovers()
    tests = Tests(build, args.jobs, build_all=not args.own_tests)
    results = []
    try:
        for path in files:
            results.append(mutate_file(path, root, tests, backup, args))
    except Interrupted:
        print("\nstopped; the files are as they were")
    text = report(results)
    print(text)
    out = build / "mutate" / "report.txt"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
