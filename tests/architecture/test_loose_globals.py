"""tools/loose_globals: which variables of a compiled library count as mutable globals, of which
kind, and how --check and --update treat the baseline."""
import os
import shutil
import subprocess
import sys
import unittest

from fixture import TOOLS, Tree, compile_library

# Each definition, and how the list shows it: its kind, or None when it is not a mutable global.
CASES = [
    ("int counter;", "namespace", "counter"),
    ("static int hidden = 3;", "namespace", "hidden"),
    ("namespace { double speed = 2; }", "namespace", "(anonymous namespace)::speed"),
    ("namespace paint { long strokes = 7; }", "namespace", "paint::strokes"),
    ('const char* pointer_to_const = "x";', "namespace", "pointer_to_const"),
    ("char const* const* pointer_to_const_pointer = nullptr;", "namespace", "pointer_to_const_pointer"),
    ("thread_local int per_thread;", "namespace", "per_thread"),
    ("std::vector<const int*> table;", "namespace", "table"),
    ('const char* const fixed_pointer = "x";', None, "fixed_pointer"),
    ('const std::string title = "a title long enough to need the heap";', None, "title"),
    ('static const std::vector<int> primes = {2, 3, 5};', None, "primes"),
    ("constexpr int limit = 4;", None, "limit"),
    ("int& alias = counter;", None, "alias"),
    ("struct Box { static int count; static inline int made = 0; };\nint Box::count = 1;", "member", "Box::count"),
    ("", "member", "Box::made"),
    ("struct Gauge { static int& level; };\nint& Gauge::level = *new int(5);", None, "Gauge::level"),
    ("int calls() { static int n; return ++n + Box::made; }", None, "n"),
]
SOURCE = "#include <string>\n#include <vector>\n" + "\n".join(c[0] for c in CASES if c[0]) + "\n"


def run(tree, *args):
    return subprocess.run([sys.executable, str(TOOLS / "loose_globals"), "--build", str(tree.build), *args],
                          capture_output=True, text=True)


class LooseGlobals(unittest.TestCase):

    def setUp(self):
        self.tree = Tree()
        self.addCleanup(self.tree.close)
        compile_library(self.tree.root, self.tree.build, "low", "Sample.cpp", SOURCE)

    def test_each_definition_is_listed_as_its_kind(self):
        listed = run(self.tree)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        rows = {tuple(line.split("\t")[1:]) for line in listed.stdout.splitlines() if not line.startswith("#")}
        for _, kind, name in CASES:
            with self.subTest(name):
                shown = {k for k, n in rows if n == name}
                self.assertEqual(shown, {kind} if kind else set())
        self.assertIn("# low: 8 at namespace scope, 2 class members", listed.stdout)

    def test_check_fails_on_a_global_the_baseline_lacks_and_update_makes_it_pass(self):
        baseline = self.tree.root / "tools/loose_globals.txt"
        self.assertEqual(run(self.tree, "--update").returncode, 0)
        self.assertEqual(run(self.tree, "--check", str(baseline)).returncode, 0)
        baseline.write_text("\n".join(l for l in baseline.read_text().splitlines() if not l.endswith("\tcounter")))
        check = run(self.tree, "--check", str(baseline))
        self.assertEqual(check.returncode, 1)
        self.assertIn("a new mutable global: low: namespace counter", check.stdout)
        # Moved to another library, a global is still the one the baseline holds.
        baseline.write_text(baseline.read_text() + "\nhigh\tnamespace\tcounter\n")
        self.assertEqual(run(self.tree, "--check", str(baseline)).returncode, 0)

    def test_objects_the_compiler_cache_brought_from_another_checkout_read_this_ones_sources(self):
        before = run(self.tree).stdout
        other = self.tree.top / "other"
        shutil.copytree(self.tree.root, other)
        (self.tree.build / "CMakeCache.txt").write_text(f"CMAKE_HOME_DIRECTORY:INTERNAL={other}\n")
        self.assertEqual(run(self.tree).stdout, before)

    def test_a_shared_library_is_read_from_its_objects_as_its_archive_is(self):
        shared = Tree()
        self.addCleanup(shared.close)
        compile_library(shared.root, shared.build, "low", "Sample.cpp", SOURCE, shared=True)
        self.assertEqual(run(shared).stdout, run(self.tree).stdout)

    def test_a_folder_that_changed_kind_is_read_as_its_newer_library(self):
        archive = self.tree.build / "src/low/liblow.a"
        os.utime(archive, (archive.stat().st_mtime - 60,) * 2)
        compile_library(self.tree.root, self.tree.build, "low", "Sample.cpp", "int renamed_counter;\n", shared=True)
        self.assertTrue(archive.exists())
        rows = [line for line in run(self.tree).stdout.splitlines() if not line.startswith("#")]
        self.assertEqual(rows, ["low\tnamespace\trenamed_counter"])
        # Built again as it was, the archive is the newer one.
        compile_library(self.tree.root, self.tree.build, "low", "Sample.cpp", SOURCE)
        self.assertIn("# low: 8 at namespace scope, 2 class members", run(self.tree).stdout)

    def test_a_build_without_libraries_is_an_error(self):
        empty = Tree()
        self.addCleanup(empty.close)
        listed = run(empty)
        self.assertEqual(listed.returncode, 2)
        self.assertIn("build first", listed.stderr)


if __name__ == "__main__":
    unittest.main()
