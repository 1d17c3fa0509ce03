"""The fault planter's reading of C++: every kind of fault lands where the compiler sees code, and
nowhere else (comments, literals, directives, templates, pointer declarations)."""

import shutil
import subprocess
import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "mutate"))
from sites import find_mutants  # noqa: E402


def planted(source, kinds):
    return [m.apply(source) for m in find_mutants(source, kinds)]


class PlantedFaults(unittest.TestCase):
    def test_each_kind_gives_the_expected_faults(self):
        cases = [
            ("relational", "bool f(int a) { return a < 3; }", ["bool f(int a) { return a <= 3; }"]),
            ("relational", "bool f(int a) { return a != b; }", ["bool f(int a) { return a == b; }"]),
            ("arithmetic", "int f(int a) { return a + b * c; }",
             ["int f(int a) { return a - b * c; }", "int f(int a) { return a + b / c; }"]),
            ("arithmetic", "void f() { a <<= 2; }", ["void f() { a >>= 2; }"]),
            ("arithmetic", "void f() { ++n; }", ["void f() { --n; }"]),
            ("constant", "int f() { return 0x1F + 9u; }",
             ["int f() { return 0x20 + 9u; }", "int f() { return 0x1F + 10u; }"]),
            ("condition", "void f() { if (a && b) g(); }", ["void f() { if (!(a && b)) g(); }"]),
            ("write", "void f() {\n  x->y = 2;\n  g();\n}", ["void f() {\n  {}\n  g();\n}"]),
            ("write", "void f() { n_tiles++; }", ["void f() { {} }"]),
            ("write", "void f() {\n  if (a) x = 1;\n  else y = 2;\n}",
             ["void f() {\n  if (a) {}\n  else y = 2;\n}", "void f() {\n  if (a) x = 1;\n  else {}\n}"]),
            ("return", "int f() {\n  if (a) return 1;\n  return 2;\n}", ["int f() {\n  if (a) {}\n  return 2;\n}"]),
            ("return", "int f() {\n  if (a) {\n    g();\n    return 1;\n  }\n  return 2;\n}",
             ["int f() {\n  if (a) {\n    g();\n    {}\n  }\n  return 2;\n}"]),
        ]
        for kind, source, want in cases:
            with self.subTest(kind=kind, source=source):
                self.assertEqual(planted(source, (kind,)), want)

    def test_nothing_is_planted_outside_code(self):
        code = ("relational", "arithmetic", "constant", "condition", "write", "return")
        cases = [
            ("a comment", "// a < b + 1\n/* x = 2; */ int f();", code),
            ("a string", 'char const* s = "a < b + 1; if (x) y = 2;";', code),
            ("a character", "char c = '<'; char d = '1';", code),
            ("a raw string", 'auto s = R"(a < b + 1)";', code),
            ("a directive", "#define LIMIT (a < 2 + 1)\n#include <vector>\nint f();", code),
            ("templates and pointers", "std::vector<std::pair<T, T*>> v; char* p; T& r = *q;", code),
            ("floating constants", "double d = 1.5 + 2e3 + .5f;", ("constant",)),
            ("declarations are not writes", "void f() { T x = a; auto* p = q; }", ("write",)),
            ("a function's last return stays", "T f() { return a; }", ("return",)),
            ("if constexpr stays", "void f() { if constexpr (kFast) g(); }", ("condition",)),
        ]
        for name, source, kinds in cases:
            with self.subTest(name):
                self.assertEqual([m.describe(source) for m in find_mutants(source, kinds)], [])

    @unittest.skipUnless(shutil.which("c++"), "no C++ compiler")
    def test_removed_statements_build_under_the_debug_warnings(self):
        # A removal the compiler refuses is a fault never tried: an error path's early return and
        # the write of an if or an else must stay plantable under -Wextra -Werror.
        source = (
            "int g(int a) {\n  int x = 0;\n  if (a < 0) return -1;\n  if (a > 9) x = 9;\n"
            "  else x = a;\n  for (int i = 0; i < a; ++i) x += i;\n  return x;\n}\n"
        )
        faults = find_mutants(source, ("write", "return"))
        self.assertEqual(len(faults), 4)
        for fault in faults:
            with self.subTest(fault.describe(source)):
                built = subprocess.run(
                    ["c++", "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-Werror", "-x", "c++", "-"],
                    input=fault.apply(source), capture_output=True, text=True,
                )
                self.assertEqual(built.returncode, 0, built.stderr)

    def test_lines_limit_the_faults_to_those_lines(self):
        source = "int a = 1;\nint b = 2;\nint c = 3;\n"
        faults = find_mutants(source, ("constant",), lines={2})
        self.assertEqual([m.line for m in faults], [2])
        self.assertEqual(faults[0].apply(source), "int a = 1;\nint b = 3;\nint c = 3;\n")


if __name__ == "__main__":
    unittest.main()
