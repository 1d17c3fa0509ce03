"""tools/string_check.py over a tiny tree made under the scratch root: every kind of reference it
knows (a function handing its parameter on as an undo name, and an undo name in a table row,
among them) passes while its text is there and fails, naming the file and line, once it is gone."""
import io
import os
import pathlib
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent.parent / "tools"))
import string_check  # noqa: E402

PROGRAM = """<?xml version="1.0" encoding="UTF-8"?>
<strings>
  <category key="Str#"/>
  <string key="1_369" value="{name} @ {percent}%"/>
  <string key="1_590" value="There is not enough memory to make the new layer."/>
  <string key="7_2" value="Tracing…"/>
  <string key="5_24" value="grestore&#10;"/>
  <string key="5_45" value="%f %f moveto&#10;"/>
  <string key="1_5" value="For another program" target="Other"/>
  <category key="Sketchbook Strings"/>
  <string key="Default_Pagename_Format" value="{0} – Page {1}"/>
  <category key="Message Boxes"/>
  <string key="Remove Page" value="Remove this page?"/>
</strings>
"""
LABELS = """<?xml version="1.0" encoding="UTF-8"?>
<strings>
  <category key="UndoPaste"/>
  <string key="Undo_" value="Undo"/>
  <category key="ScriptExtName"/>
  <string key="288" value="New Layer"/>
  <string key="33" value="Delete Layer"/>
  <string key="45" value="Flip Vertical"/>
  <string key="67" value="Brightness/Contrast"/>
  <category key="MenuLayers"/>
  <string key="New_Layer" value="New Layer"/>
</strings>
"""
ITEMS = '<itemDataList><itemData guid="MenuLayers|New_Layer"/></itemDataList>\n'
BARS = '<commandBars><commandBarData guid="Bar"><item guidRef="MenuLayers|New_Layer"/>' \
       '<item guidRef="MenuLayers|(-"/></commandBarData></commandBars>\n'
HEADER = "#pragma once\nconstexpr short kTitleList = 1, kTitleEntry = 369;\nconstexpr short kDeleteText = 33;\n"
SOURCE = """#include "docwindow/Title.h"
// GetIndexString(out, 1, 999) in a comment asks for nothing.
constexpr short kTokenCreateLayer = 288;
constexpr wchar_t kBook[] = L"Sketchbook Strings";
bool init_operations_undo(short menu_text_id);
void f(bool crop) {
  GetIndexString(title, kTitleList, kTitleEntry);
  GetIndexString(title, 7, 2);
  host_stop_alert(590);
  init_operations_undo(kTokenCreateLayer);
  init_other_undo(doc, kUndoLayerRemoved, crop ? kDeleteText : kTokenCreateLayer, false);
  label("UndoPaste|Undo_");
  Table::instance().getString(kBook, L"Default_Pagename_Format");
  show_message_box("Message Boxes|Remove Page", 2);
  GetIndexString(title, list, index);
  post_string(writer, 24, sendstring);
  post_string_two_doubles(writer, 45, sendstring, x, y);
}

bool save_flip(canvas* doc, short text) {
  return save_for_undo(doc, nullptr, text);
}

void flip() { save_flip(doc, 45); }
"""
TABLE = """#define EFFECT(family, key, handler, operation, dialog, undo, token, proc, last) {key, undo},
EFFECT(tonal, "MenuTonalControl|BrightnessContrast", CMDBrightnessContrast, bc(), bc_dialog, short(67), 67,
       proc_bc, true)
EFFECT(tonal, "MenuTonalControl|Equalize", CMDEqualize, eq(), nullptr, 0, 50, proc_eq, false)
"""


class StringCheckTest(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="string_check_", dir=os.environ.get("TMPDIR") or "/tmp"))
        self.write("resources/locale/en/StringData.xml", PROGRAM)
        self.write("resources/locale/en/MenuStrings.xml", LABELS)
        self.write("resources/locale/en/ItemData.xml", ITEMS)
        self.write("resources/locale/en/CommandBars.xml", BARS)
        self.write("src/docwindow/Title.h", HEADER)
        self.write("src/docwindow/Title.cpp", SOURCE)
        self.write("src/app/Effects.def", TABLE)

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")

    def run_check(self):
        out = io.StringIO()
        with redirect_stdout(out):
            code = string_check.main(["--root", str(self.root)])
        return code, out.getvalue()

    def test_every_text_there_passes_and_runtime_references_are_counted(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        self.assertIn("15 texts asked for", out)
        # The list built at run time, and the forwarder's own call with its parameter.
        self.assertIn("2 built at run time passed over; 0 missing", out)

    def test_each_kind_fails_without_its_text(self):
        cases = [  # (file, text taken out, what the check names)
            ("resources/locale/en/StringData.xml", '<string key="1_369" value="{name} @ {percent}%"/>',
             "src/docwindow/Title.cpp:7: index text Str#|1_369"),
            ("resources/locale/en/StringData.xml", '<string key="7_2" value="Tracing…"/>',
             "src/docwindow/Title.cpp:8: index text Str#|7_2"),
            ("resources/locale/en/StringData.xml",
             '<string key="1_590" value="There is not enough memory to make the new layer."/>',
             "src/docwindow/Title.cpp:9: alert text Str#|1_590"),
            ("resources/locale/en/MenuStrings.xml", '<string key="288" value="New Layer"/>',
             "src/docwindow/Title.cpp:10: undo text ScriptExtName|288"),
            ("resources/locale/en/MenuStrings.xml", '<string key="33" value="Delete Layer"/>',
             "src/docwindow/Title.cpp:11: undo text ScriptExtName|33"),
            ("resources/locale/en/MenuStrings.xml", '<string key="Undo_" value="Undo"/>',
             "src/docwindow/Title.cpp:12: label text UndoPaste|Undo_"),
            ("resources/locale/en/StringData.xml",
             '<string key="Default_Pagename_Format" value="{0} – Page {1}"/>',
             "src/docwindow/Title.cpp:13: string text Sketchbook Strings|Default_Pagename_Format"),
            ("resources/locale/en/StringData.xml", '<string key="Remove Page" value="Remove this page?"/>',
             "src/docwindow/Title.cpp:14: string text Message Boxes|Remove Page"),
            ("resources/locale/en/StringData.xml", '<string key="5_24" value="grestore&#10;"/>',
             "src/docwindow/Title.cpp:16: post text Str#|5_24"),
            ("resources/locale/en/StringData.xml", '<string key="5_45" value="%f %f moveto&#10;"/>',
             "src/docwindow/Title.cpp:17: post text Str#|5_45"),
            ("resources/locale/en/MenuStrings.xml", '<string key="45" value="Flip Vertical"/>',
             "src/docwindow/Title.cpp:24: undo text ScriptExtName|45"),
            ("resources/locale/en/MenuStrings.xml", '<string key="67" value="Brightness/Contrast"/>',
             "src/app/Effects.def:2: undo text ScriptExtName|67"),
            ("resources/locale/en/MenuStrings.xml", '<string key="New_Layer" value="New Layer"/>',
             "ItemData.xml: MenuLayers|New_Layer: menu text MenuLayers|New_Layer"),
        ]
        for name, line, named in cases:
            with self.subTest(named=named):
                path = self.root / name
                kept = path.read_text(encoding="utf-8")
                self.assertIn(line, kept)
                path.write_text(kept.replace(line, ""), encoding="utf-8")
                code, out = self.run_check()
                path.write_text(kept, encoding="utf-8")
                self.assertEqual(code, 1, out)
                self.assertIn(named, out)

    def test_a_text_for_another_program_does_not_count(self):
        self.write("src/docwindow/Other.cpp", "void g() { host_stop_alert(5); }\n")
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn("src/docwindow/Other.cpp:1: alert text Str#|1_5", out)

    def test_a_key_given_twice_in_one_section_fails(self):
        # The same key in another section is fine; twice in one section, one text is never seen.
        twice = PROGRAM.replace('<category key="Sketchbook Strings"/>',
                                '<string key="1_590" value="Another text"/>\n  <category key="Sketchbook Strings"/>'
                                '\n  <string key="1_590" value="A text of another section"/>')
        self.write("resources/locale/en/StringData.xml", twice)
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn("StringData.xml: Str#|1_590: the key is given more than once", out)
        self.assertNotIn("Sketchbook Strings|1_590", out)


if __name__ == "__main__":
    unittest.main()
