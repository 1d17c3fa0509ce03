"""The fault planter puts every file back: when a run is interrupted, terminated or hung up on, and,
at the start of the next run, after a run that was killed outright, without overwriting a later
edit."""

import os
import signal
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
TOOL = Path(__file__).resolve().parents[2] / "tools" / "mutate"
sys.path.insert(0, str(TOOL))
from mutate import Backup  # noqa: E402

ORIGINAL = "int twice(int a) { return a * 2; }\n"

# A run of the planter over one file whose test stage waits while a fault is planted, so that the
# test can stop it there. The build and the tests are stand-ins; planting and restoring are real.
CHILD = textwrap.dedent(
    """
    import argparse, sys, time
    from pathlib import Path
    sys.dont_write_bytecode = True
    sys.path.insert(0, sys.argv[1])
    import mutate
    root, build = Path(sys.argv[2]), Path(sys.argv[3])
    source = root / "src" / "demo" / "twice.cpp"
    original = source.read_text()

    class StandInTests:
        def linking(self, path):
            return ["tests/demo/test_demo"]
        def build_programs(self, programs):
            return True, ""
        def run_programs(self, stage, timeout):
            if source.read_text() != original:
                print("planted", flush=True)
                # Short sleeps: a signal that lands between the print and the start of one long
                # sleep would be handled only when it ends.
                for _ in range(600):
                    time.sleep(0.1)
            return True, False, ""

    args = argparse.Namespace(since=None, lines=None, kinds=mutate.KINDS, limit=0, own_tests=False, program=[], timeout=5)
    mutate.install_stop_handlers()
    try:
        mutate.mutate_file(source, root, StandInTests(), mutate.Backup(build, root), args)
    except mutate.Interrupted:
        print("stopped", flush=True)
    """
)


class Restoring(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="mutate-restore-")
        self.addCleanup(scratch.cleanup)
        self.root = Path(scratch.name)
        self.build = self.root / "build"
        self.source = self.root / "src" / "demo" / "twice.cpp"
        self.source.parent.mkdir(parents=True)
        self.build.mkdir()
        self.source.write_text(ORIGINAL)
        self.backup = Backup(self.build, self.root)

    def leftovers(self):
        folder = self.build / "mutate" / "backup"
        return sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file()) if folder.is_dir() else []

    def start_run(self):
        child = subprocess.Popen(
            [sys.executable, "-c", CHILD, str(TOOL), str(self.root), str(self.build)],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
        )
        self.addCleanup(child.stdout.close)
        self.addCleanup(lambda: child.poll() is None and child.kill())
        said = []
        for line in child.stdout:
            said.append(line)
            if line.strip() == "planted":
                break
        else:
            self.fail("the run ended before its first planted fault:\n" + "".join(said))
        self.assertNotEqual(self.source.read_text(), ORIGINAL)
        self.assertEqual(self.leftovers(), ["src/demo/twice.cpp", "src/demo/twice.cpp.planted"])
        return child

    def test_a_stopped_run_puts_the_file_back_before_it_ends(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=sig.name):
                child = self.start_run()
                child.send_signal(sig)
                out, _ = child.communicate(timeout=30)
                self.assertEqual(child.returncode, 0, out)
                self.assertIn("stopped", out)
                self.assertEqual(self.source.read_text(), ORIGINAL)
                self.assertEqual(self.leftovers(), [])
                self.assertEqual(sorted(p.name for p in self.source.parent.iterdir()), ["twice.cpp"])

    def test_a_killed_run_is_mended_by_the_next_one(self):
        child = self.start_run()
        planted = self.source.read_text()
        before = self.source.stat().st_mtime_ns
        time.sleep(0.01)
        child.kill()
        child.communicate(timeout=30)
        self.assertEqual(self.source.read_text(), planted)
        self.backup.restore_leftovers()
        self.assertEqual(self.source.read_text(), ORIGINAL)
        self.assertGreater(self.source.stat().st_mtime_ns, before, "the build must see the file changed")
        self.assertEqual(self.leftovers(), [])

    # What a killed run left, against what the file holds when the next run starts.
    def test_leftovers_are_put_back_only_over_the_planted_text(self):
        planted = "int twice(int a) { return a / 2; }\n"
        edited = "int twice(int a) { return a + a; }\n"
        stale = self.build / "mutate" / "stale" / "src" / "demo" / "twice.cpp"
        cases = [
            # (file now, planted copy kept, file afterwards, old text moved aside)
            ("planted", planted, True, ORIGINAL, False),
            ("killed before planting", ORIGINAL, True, ORIGINAL, False),
            ("put back, copies not yet removed", ORIGINAL, True, ORIGINAL, False),
            ("edited since", edited, True, edited, True),
            ("edited since, no planted copy", edited, False, edited, True),
            ("as it was, no planted copy", ORIGINAL, False, ORIGINAL, False),
        ]
        for name, now, with_planted, after, aside in cases:
            with self.subTest(name):
                if stale.exists():
                    stale.unlink()
                self.source.write_text(ORIGINAL)
                self.backup.keep(self.source, ORIGINAL)
                if with_planted:
                    self.backup.plant(self.source, planted)
                self.source.write_text(now)
                scratch = self.source.with_name(".twice.cpp.mutate")
                scratch.write_text(planted[:10])  # a write cut short
                self.backup.restore_leftovers()
                self.assertEqual(self.source.read_text(), after)
                self.assertEqual(self.leftovers(), [])
                self.assertFalse(scratch.exists())
                self.assertEqual(stale.exists(), aside)
                if aside:
                    self.assertEqual(stale.read_text(), ORIGINAL)


if __name__ == "__main__":
    unittest.main()
