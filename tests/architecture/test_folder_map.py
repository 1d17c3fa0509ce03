"""tools/folder_map.py over this checkout: one described row per library of cmake/Layers.cmake,
bottom layer first."""
import pathlib
import re
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent


class FolderMap(unittest.TestCase):

    def test_every_library_of_the_layers_has_a_described_row_in_layer_order(self):
        run = subprocess.run([sys.executable, str(ROOT / "tools/folder_map.py")], capture_output=True, text=True,
                             check=True)
        rows = re.findall(r"^\| `(src/[^`]+)/` \| (.*) \(library `(\w+)`\) \|$", run.stdout, re.M)
        listed = [library for _, _, library in rows]
        text = re.sub(r"#[^\n]*", "", (ROOT / "cmake/Layers.cmake").read_text(encoding="utf-8"))
        named = [w for body in re.findall(r"jot_layer\(([^)]*)\)", text) for w in body.split()[1:] if w != "<"]
        made = set(re.findall(r"(?:jot_library|add_library)\(\s*(\w+)",
                              "".join(p.read_text() for p in (ROOT / "src").rglob("CMakeLists.txt"))))
        self.assertEqual(listed, [library for library in named if library in made])
        for folder, said, library in rows:
            with self.subTest(library):
                self.assertTrue((ROOT / folder / "CMakeLists.txt").exists())
                self.assertRegex(said, r"^[A-Z`].*\.$")
        self.assertIn("| `tools/` |", run.stdout)


if __name__ == "__main__":
    unittest.main()
