"""tools/arch_check.py: each rule passes the fault-free fixture and fails on a planted fault,
naming the file; the exceptions list passes what it lists and fails on what it no longer needs."""
import subprocess
import sys
import unittest

from fixture import TOOLS, Tree, compile_library


def many_files(tree):
    for i in range(61):
        tree.write(f"src/low/many/F{i}.h", "#pragma once\n")


def crowded_shell(tree, files=31):
    """Fills the shell's top level up to `files` files (the fixture has two), one of them no
    source, and puts more in a sub-folder, which does not count."""
    tree.write("src/app/notes.txt", "")
    for i in range(files - 3):
        tree.write(f"src/app/F{i}.h", "#pragma once\n")
    for i in range(5):
        tree.write(f"src/app/menus/M{i}.h", "#pragma once\n")


def include_loop(tree):
    tree.write("src/base/Up.h", '#pragma once\n#include "high/part/Part.h"\n')
    tree.write("src/high/part/Part.h", '#pragma once\n#include "low/Low.h"\n')


def placeholder(tree):
    tree.append("src/high/High.cpp", "// Drawn once blending exists.\n")


def hooks_name(tree):
    tree.append("src/base/hooks/HooksTable.def", 'HOOKS(PluginHost, plugin_host, high, "start")\n')


def orphan_source(tree):
    tree.write("src/tool/Tool.cpp", "int tool() { return 0; }\n")
    tree.targets["src/tool/Tool.cpp"] = "tool"
    tree.write_commands()


def uncompiled_source(tree):
    tree.write("src/low/Forgotten.cpp", "int forgotten() { return 0; }\n")


def loose_header(tree):
    tree.write("src/stray/Stray.h", "#pragma once\n")


class Rules(unittest.TestCase):

    def setUp(self):
        self.tree = Tree()
        self.addCleanup(self.tree.close)

    def test_the_fixture_passes_every_rule(self):
        # A test's data folder holds as many reference pictures as it needs.
        for i in range(61):
            self.tree.write(f"tests/low/data/F{i}.png", "")
        code, output = self.tree.check()
        self.assertEqual(code, 0, output)
        self.assertIn("0 breaches", output)

    def test_a_planted_fault_fails_its_rule_naming_the_file(self):
        cases = [
            ("folder", many_files, ["src/low/many/ holds 61 source files"]),
            ("shell", crowded_shell, ["src/app/ holds 31 files at its top level (at most 30)"]),
            ("loop", include_loop, ["src/base src/high src/low", 'src/base/Up.h includes "high/part/Part.h"',
                                    'src/high/High.cpp includes "low/Low.h"', 'src/low/Low.h includes "base/Base.h"']),
            ("placeholder", placeholder, ["src/high/High.cpp:3"]),
            ("hooks", hooks_name, ["HOOKS(PluginHost, plugin_host"]),
            ("library", orphan_source, ["src/tool/Tool.cpp is compiled by tool"]),
            ("library", uncompiled_source, ["src/low/Forgotten.cpp is compiled by no target"]),
            ("library", loose_header, ["src/stray/Stray.h lies in no library's folder"]),
        ]
        for rule, plant, said in cases:
            with self.subTest(plant.__name__):
                tree = Tree()
                self.addCleanup(tree.close)
                plant(tree)
                code, output = tree.check(rule)
                self.assertEqual(code, 1, output)
                for text in said:
                    self.assertIn(text, output)
                # The other rules do not see it.
                others = [r for r in ("folder", "shell", "loop", "placeholder", "hooks", "library") if r != rule]
                self.assertEqual(tree.check(*others)[0], 0, plant.__name__)

    def test_the_shell_may_hold_thirty_files(self):
        crowded_shell(self.tree, files=30)
        code, output = self.tree.check("shell")
        self.assertEqual(code, 0, output)

    def test_the_rules_that_read_a_build_are_passed_over_without_one(self):
        orphan_source(self.tree)
        code, output = self.tree.check("library", build=False)
        self.assertEqual(code, 0, output)
        self.assertIn("passed over: library", output)

    def test_a_new_mutable_global_fails(self):
        compile_library(self.tree.root, self.tree.build, "low", "Globals.cpp", "int known;\nint counter;\n")
        self.tree.write("tools/loose_globals.txt", "low\tnamespace\tknown\n")
        code, output = self.tree.check("globals")
        self.assertEqual(code, 1, output)
        self.assertIn("a new mutable global: low: namespace counter", output)
        self.tree.append("tools/loose_globals.txt", "low\tnamespace\tcounter\n")
        self.assertEqual(self.tree.check("globals")[0], 0)


class Exceptions(unittest.TestCase):

    def setUp(self):
        self.tree = Tree()
        self.addCleanup(self.tree.close)
        placeholder(self.tree)
        hooks_name(self.tree)

    def listed(self, text):
        self.tree.write("tools/arch_exceptions.txt", "# known\n" + text)
        return self.tree.check()

    def test_a_listed_breach_passes_and_an_unlisted_one_fails(self):
        code, output = self.listed("placeholder src/high/High.cpp 1\nhooks PluginHost\n")
        self.assertEqual(code, 0, output)
        code, output = self.listed("placeholder src/high/High.cpp 1\n")
        self.assertEqual(code, 1)
        self.assertIn("PluginHost", output)

    def test_a_breach_grown_past_its_count_fails(self):
        placeholder(self.tree)
        code, output = self.listed("placeholder src/high/High.cpp 1\nhooks PluginHost\n")
        self.assertEqual(code, 1)
        self.assertIn("allows 1", output)

    def test_a_listed_line_that_no_longer_breaches_is_stale(self):
        code, output = self.listed("placeholder src/high/High.cpp 1\nhooks PluginHost\nfolder src/low 70\n")
        self.assertEqual(code, 1)
        self.assertIn('"folder src/low 70" no longer breaches', output)

    def test_the_listed_breaches_make_an_exceptions_file_that_passes(self):
        run = subprocess.run([sys.executable, str(TOOLS / "arch_check.py"), "--root", str(self.tree.root), "--list"],
                             capture_output=True, text=True, check=True)
        self.assertEqual(run.stdout.splitlines()[-2:], ["placeholder src/high/High.cpp 1", "hooks PluginHost"])
        code, output = self.listed(run.stdout)
        self.assertEqual(code, 0, output)

if __name__ == "__main__":
    unittest.main()
