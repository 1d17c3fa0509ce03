"""The fault planter finds the test programs that link a file, also in a build folder where none of
them is built yet (ctest names no command for a program that does not exist)."""

import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
TOOL = Path(__file__).resolve().parents[2] / "tools" / "mutate"
sys.path.insert(0, str(TOOL))
from mutate import Tests, own_programs  # noqa: E402


@unittest.skipUnless(shutil.which("cmake") and shutil.which("ninja"), "needs cmake and ninja")
class FindingPrograms(unittest.TestCase):
    def test_a_fresh_build_folder_names_the_programs_that_link_the_file(self):
        scratch = tempfile.TemporaryDirectory(prefix="mutate-programs-")
        self.addCleanup(scratch.cleanup)
        root = Path(scratch.name)
        (root / "CMakeLists.txt").write_text(textwrap.dedent("""
            cmake_minimum_required(VERSION 3.16)
            project(demo CXX)
            enable_testing()
            add_library(twice twice.cpp)
            add_executable(test_twice test_twice.cpp)
            target_link_libraries(test_twice twice)
            add_test(NAME test_twice COMMAND test_twice)
            add_executable(test_other test_other.cpp)
            add_test(NAME test_other COMMAND test_other)
            """))
        (root / "twice.cpp").write_text("int twice(int a) { return a * 2; }\n")
        (root / "test_twice.cpp").write_text("int twice(int);\nint main() { return twice(2) == 4 ? 0 : 1; }\n")
        (root / "test_other.cpp").write_text("int main() { return 0; }\n")
        build = root / "build"
        subprocess.run(["cmake", "-S", str(root), "-B", str(build), "-G", "Ninja"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # Own tests only: the programs are found from the declared tests and the build graph,
        # and nothing is built to find them (a full build of every program may not fit the disk).
        own_only = Tests(build, 1, build_all=False)
        self.assertEqual(set(own_only.by_program), {"test_twice", "test_other"})
        self.assertEqual(own_only.linking((root / "twice.cpp").resolve()), ["test_twice"])
        self.assertFalse((build / "test_twice").exists())
        self.assertFalse((build / "test_other").exists())

        tests = Tests(build, 1)
        self.assertEqual(set(tests.by_program), {"test_twice", "test_other"})
        self.assertEqual(tests.linking((root / "twice.cpp").resolve()), ["test_twice"])


class OwnPrograms(unittest.TestCase):
    def test_the_nearest_folder_with_a_linking_program_is_the_files_own(self):
        programs = ["tests/app/test_app", "tests/framework/test_framework", "tests/controls/test_controls",
                    "tests/transform/test_transform"]
        cases = [
            ("src/framework/controls/ColorWheel.cpp", ["tests/controls/test_controls"]),
            ("src/framework/Dialog.cpp", ["tests/framework/test_framework"]),
            ("src/transform/nested/Rotate.cpp", ["tests/transform/test_transform"]),
            ("src/base/Thing.cpp", ["tests/app/test_app"]),  # none of its own: the first program
            ("tools/x/y.cpp", ["tests/app/test_app"]),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(own_programs(Path(source), programs), expected)

    def test_named_programs_replace_the_guess_and_must_link_the_file(self):
        programs = ["tests/controls/test_controls", "tests/palettes/test_palettes", "tests/platform/test_platform"]
        source = Path("src/platform/controls/Button.cpp")
        self.assertEqual(own_programs(source, programs), ["tests/controls/test_controls"])  # the clash
        cases = [
            (("test_platform",), ["tests/platform/test_platform"]),
            (("test_platform", "test_palettes"), ["tests/palettes/test_palettes", "tests/platform/test_platform"]),
            (("test_unknown",), None),
            (("test_platform", "test_unknown"), None),
        ]
        for named, expected in cases:
            with self.subTest(named=named):
                self.assertEqual(own_programs(source, programs, named), expected)


if __name__ == "__main__":
    unittest.main()
