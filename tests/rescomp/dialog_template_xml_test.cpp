/*
 * Checks the parser and compiler that turn XML dialog and alert descriptions into DialogTemplate
 * values and resource bytes. One sample dialog with nine items feeds three of the tests: its
 * fields are read one by one, its compiled bytes are decoded and compared with the parsed form,
 * and damaged copies of it are parsed. The other tests build small alerts, feed in wrong sources
 * and look for the error text, and compile a manifest that names a bad XML file. Only the manifest
 * test touches the disk; the rest pass XML as strings and share nothing but constants.
 */
#include "ScratchRoot.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "DialogTemplateXml.h"
#include "Rescomp.h"
#include "base/ResourceStore.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogItemType;
using platform::DialogKind;
using platform::DialogTemplate;
using platform::MakeResType;

const platform::ResType kDlog = MakeResType("DLOG");
const platform::ResType kAlrt = MakeResType("ALRT");

// The checks below depend on small details here: only the first button carries a number, the
// second has spaces and a line break around its text, the static text has a line break inside it,
// and only the user item and the picture set enabled. The XML declaration follows the raw string's
// opening directly, since XML allows nothing before it.
const char* const kDialogXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- A dialog with every kind of item. -->
<dialog title="New &amp; Used" x="10" y="-20" width="320" height="200" default="1" cancel="2" close-box="true">
  <button number="1" x="226" y="164" width="78" height="22">OK</button>
  <button x="136" y="164" width="78" height="22" icon="805">  Cancel
  </button>
  <check-box x="16" y="16" width="140" height="18" on="true">Keep layers</check-box>
  <radio-button x="16" y="40" width="140" height="18" group="3">Pixels</radio-button>
  <static-text x="16" y="96" width="280" height="36">Width of ^0:
in pixels</static-text>
  <edit-text x="180" y="16" width="100" height="18" hidden="true">12</edit-text>
  <user-item x="16" y="124" width="100" height="20" enabled="false"/>
  <icon x="280" y="124" width="32" height="32" resource="2"/>
  <picture x="120" y="124" width="40" height="20" resource="-300" enabled="true"></picture>
</dialog>
)";

TEST(DialogTemplateXml, ReadsEveryKindOfItem) {
  DialogTemplate t;
  rescomp::Result r = rescomp::ParseDialogTemplateXml(kDialogXml, kDlog, t);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(t.kind, DialogKind::Dialog);
  EXPECT_EQ(t.title, "New & Used");
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.y, -20);
  EXPECT_EQ(t.width, 320);
  EXPECT_EQ(t.height, 200);
  EXPECT_EQ(t.defaultItem, 1);
  EXPECT_EQ(t.cancelItem, 2);
  // The sample has no visible attribute, so this is the default.
  EXPECT_TRUE(t.visible);
  EXPECT_TRUE(t.closeBox);
  EXPECT_EQ(t.stages, 0);
  // Must stop the test on a mismatch: the loop below runs to items.size() but indexes a table of
  // nine rows, and later lines read items up to index 8.
  ASSERT_EQ(t.items.size(), 9u);

  struct Expect {
    DialogItemType type;
    bool enabled;
    const char* text;
  };
  // The enabled column mostly shows defaults: buttons, boxes and edit text start enabled, static
  // text and icons do not. The user item and the picture state theirs. "Cancel" has lost its
  // surrounding white space, while the line break inside the static text is kept.
  const Expect expect[] = {
      {DialogItemType::Button, true, "OK"},
      {DialogItemType::Button, true, "Cancel"},
      {DialogItemType::CheckBox, true, "Keep layers"},
      {DialogItemType::RadioButton, true, "Pixels"},
      {DialogItemType::StaticText, false, "Width of ^0:\nin pixels"},
      {DialogItemType::EditText, true, "12"},
      {DialogItemType::UserItem, false, ""},
      {DialogItemType::Icon, false, ""},
      {DialogItemType::Picture, true, ""},
  };
  for (std::size_t i = 0; i < t.items.size(); ++i) {
    EXPECT_EQ(t.items[i].type, expect[i].type) << i + 1;
    EXPECT_EQ(t.items[i].enabled, expect[i].enabled) << i + 1;
    EXPECT_EQ(t.items[i].text, expect[i].text) << i + 1;
  }
  EXPECT_EQ(t.items[0].x, 226);
  EXPECT_EQ(t.items[0].height, 22);
  EXPECT_TRUE(t.items[2].on);
  EXPECT_EQ(t.items[3].group, 3);
  EXPECT_TRUE(t.items[5].hidden);
  // One field holds the icon of a button and the resource of an icon or picture item. A button
  // without an icon has 0, which is why icon="0" is refused in the error table further down.
  EXPECT_EQ(t.items[0].resourceId, 0);
  EXPECT_EQ(t.items[1].resourceId, 805);
  EXPECT_EQ(t.items[7].resourceId, 2);
  EXPECT_EQ(t.items[8].resourceId, -300);
}

// Goes the long way round: the same XML is parsed to a template and, separately, compiled to bytes
// that are decoded again. A field that either the writer or the reader drops makes the two
// templates differ.
TEST(DialogTemplateXml, CompiledDataReadsBackTheSame) {
  DialogTemplate parsed, decoded;
  ASSERT_TRUE(rescomp::ParseDialogTemplateXml(kDialogXml, kDlog, parsed).ok);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(rescomp::CompileDialogTemplate(kDialogXml, kDlog, bytes).ok);
  std::string error;
  ASSERT_TRUE(platform::decodeDialogTemplate(bytes.data(), bytes.size(), decoded, error)) << error;
  EXPECT_EQ(decoded, parsed);
}

TEST(DialogTemplateXml, AlertsTakeTheirKindAndMarkTheirDefault) {
  struct Case {
    const char* kind;
    // Spliced into the tag straight after the height attribute, so a non-empty value has to begin
    // with a space.
    const char* defaultAttr;
    DialogKind expected;
    int defaultItem;
  };
  // A missing default and default="1" both end as item 1.
  const Case cases[] = {
      {"stop", "", DialogKind::Stop, 1},
      {"caution", " default=\"2\"", DialogKind::Caution, 2},
      {"note", " default=\"1\"", DialogKind::Note, 1},
      {"plain", "", DialogKind::Plain, 1},
  };
  for (const Case& c : cases) {
    // Two buttons are needed here, since a default of 2 must name an item that exists.
    const std::string xml = std::string("<alert kind=\"") + c.kind + "\" width=\"300\" height=\"100\"" +
                            c.defaultAttr +
                            "><button x=\"1\" y=\"1\" width=\"60\" height=\"20\">OK</button>"
                            "<button x=\"80\" y=\"1\" width=\"60\" height=\"20\">No</button></alert>";
    DialogTemplate t;
    rescomp::Result r = rescomp::ParseDialogTemplateXml(xml, kAlrt, t);
    ASSERT_TRUE(r.ok) << c.kind << ": " << r.error;
    EXPECT_EQ(t.kind, c.expected);
    EXPECT_EQ(t.defaultItem, c.defaultItem);
    // For an alert the default also shows in stages: bit 0x8 is set when item 2 is the default and
    // clear when it is item 1.
    EXPECT_EQ((t.stages & 0x8) != 0, c.defaultItem == 2) << c.kind;
  }
}

TEST(DialogTemplateXml, MistakesAreReportedWithTheirLine) {
  struct Case {
    const char* name;
    platform::ResType type;
    const char* xml;
    const char* expected;
  };
  const Case cases[] = {
      {"wrong root for the type", kAlrt, "<dialog width=\"10\" height=\"10\"/>",
       "line 1: the root element is <dialog>"},
      {"not a template type", MakeResType("STR#"), "<dialog width=\"10\" height=\"10\"/>", "only as 'DLOG'"},
      {"missing size", kDlog, "<dialog\n width=\"10\"/>", "line 1: <dialog> needs the attribute height"},
      {"bad number", kDlog, "<dialog width=\"1O\" height=\"10\"/>", "width=\"1O\" is not a whole number"},
      {"number out of range", kDlog, "<dialog width=\"9000\" height=\"10\"/>", "from 1 to 8192"},
      {"bad boolean", kDlog, "<dialog width=\"10\" height=\"10\" visible=\"yes\"/>", "must be true or false"},
      {"unknown attribute", kDlog, "<dialog width=\"10\" height=\"10\" colour=\"red\"/>",
       "<dialog> has no attribute colour"},
      {"unknown item", kDlog,
       "<dialog width=\"10\" height=\"10\">\n\n  <slider x=\"1\" y=\"1\" width=\"1\" height=\"1\"/></dialog>",
       "line 3: <slider> is not an item"},
      {"item without position", kDlog,
       "<dialog width=\"10\" height=\"10\"><button y=\"1\" width=\"1\" height=\"1\"/></dialog>",
       "<button> needs the attribute x"},
      {"wrong number", kDlog,
       "<dialog width=\"10\" height=\"10\">\n<button number=\"2\" x=\"1\" y=\"1\" width=\"1\" "
       "height=\"1\">A</button></dialog>",
       "line 2: <button> says number=\"2\" but is item 1"},
      {"text in a user item", kDlog,
       "<dialog width=\"10\" height=\"10\"><user-item x=\"1\" y=\"1\" width=\"1\" "
       "height=\"1\">x</user-item></dialog>",
       "<user-item> holds no text"},
      {"element in an item", kDlog,
       "<dialog width=\"10\" height=\"10\"><button x=\"1\" y=\"1\" width=\"1\" "
       "height=\"1\"><b>A</b></button></dialog>",
       "<b> inside an item"},
      {"text outside items", kDlog, "<dialog width=\"10\" height=\"10\">stray</dialog>",
       "text outside an item"},
      {"on for a button", kDlog,
       "<dialog width=\"10\" height=\"10\"><button x=\"1\" y=\"1\" width=\"1\" height=\"1\" "
       "on=\"true\">A</button></dialog>",
       "<button> has no attribute on"},
      {"radio group 0", kDlog,
       "<dialog width=\"10\" height=\"10\"><radio-button x=\"1\" y=\"1\" width=\"1\" height=\"1\" "
       "group=\"0\">A</radio-button></dialog>",
       "from 1 to 255"},
      {"button icon 0", kDlog,
       "<dialog width=\"10\" height=\"10\"><button x=\"1\" y=\"1\" width=\"1\" height=\"1\" "
       "icon=\"0\">A</button></dialog>",
       "from 1 to 32767"},
      {"icon on a check box", kDlog,
       "<dialog width=\"10\" height=\"10\"><check-box x=\"1\" y=\"1\" width=\"1\" height=\"1\" "
       "icon=\"805\">A</check-box></dialog>",
       "<check-box> has no attribute icon"},
      {"icon without resource", kDlog,
       "<dialog width=\"10\" height=\"10\"><icon x=\"1\" y=\"1\" width=\"1\" height=\"1\"/></dialog>",
       "<icon> needs the attribute resource"},
      {"default not an item", kDlog,
       "<dialog width=\"10\" height=\"10\"\n default=\"2\"><button x=\"1\" y=\"1\" width=\"1\" "
       "height=\"1\">A</button></dialog>",
       "line 1: the default item 2 is not an item"},
      {"alert without kind", kAlrt, "<alert width=\"10\" height=\"10\"/>", "needs the attribute kind"},
      {"unknown alert kind", kAlrt, "<alert kind=\"angry\" width=\"10\" height=\"10\"/>",
       "is not stop, caution"},
      {"alert default 3", kAlrt,
       "<alert kind=\"stop\" width=\"10\" height=\"10\" default=\"3\"><button x=\"1\" y=\"1\" width=\"1\" "
       "height=\"1\">A</button>"
       "<button x=\"1\" y=\"1\" width=\"1\" height=\"1\">B</button><button x=\"1\" y=\"1\" width=\"1\" "
       "height=\"1\">C</button></alert>",
       "default item must be 1 or 2"},
      {"malformed XML", kDlog,
       "<dialog width=\"10\" height=\"10\">\n<button x=\"1\" y=\"1\" width=\"1\" height=\"1\">\n</dialog>",
       "line 3: mismatched tag"},
      {"empty file", kDlog, "", "no element found"},
  };
  for (const Case& c : cases) {
    DialogTemplate t;
    // A marker to prove that a failed parse leaves the caller's template as it was, instead of
    // half filled.
    t.title = "untouched";
    rescomp::Result r = rescomp::ParseDialogTemplateXml(c.xml, c.type, t);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": " << r.error;
    EXPECT_EQ(t.title, "untouched") << c.name;
  }
}

TEST(DialogTemplateXml, DamagedSourcesGiveAnErrorWithALineNeverACrash) {
  const std::string good = kDialogXml;
  // The fixed seed gives the same 2000 damaged files on each run, so the round number printed with
  // a failure is enough to repeat it.
  std::uint32_t seed = 777;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of a generator that wraps at a power of two repeat quickly, and the remainders
    // taken below would depend on them, so they are dropped.
    return seed >> 8;
  };
  // Characters that matter to XML or to numbers. "0-9" is three plain characters here, not a
  // range; the size minus 1 used below leaves out the closing zero byte.
  const char kPieces[] = "<>/=\"& \n0-9x";
  for (int round = 0; round < 2000; ++round) {
    std::string xml = good;
    for (int k = 0, edits = 1 + static_cast<int>(next() % 3); k < edits; ++k) {
      // The size cannot reach zero: at most three edits remove at most 8 characters each from a
      // much longer text.
      const std::size_t at = next() % xml.size();
      switch (next() % 3) {
        case 0:
          xml[at] = kPieces[next() % (sizeof kPieces - 1)];
          break;
        case 1:
          // Removes 1 to 8 characters; erase stops at the end of the string when fewer remain.
          xml.erase(at, 1 + next() % 8);
          break;
        default:
          xml.insert(at, 1, kPieces[next() % (sizeof kPieces - 1)]);
          break;
      }
    }
    DialogTemplate t;
    rescomp::Result r = rescomp::ParseDialogTemplateXml(xml, kDlog, t);
    // Some damage is harmless, such as a changed letter in a button's text, so success is allowed,
    // but then the template has to pass validation. Otherwise the message must begin with "line ";
    // rfind from position 0 tests the start only.
    if (r.ok) EXPECT_EQ(platform::validateDialogTemplate(t), "") << round;
    else EXPECT_EQ(r.error.rfind("line ", 0), 0u) << round << ": " << r.error;
  }
}

TEST(DialogTemplateXml, ManifestErrorsNameTheManifestLineTheFileAndItsLine) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path dir = ScratchRoot() / ("dialog-xml-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "manifest.txt") << "# templates\nALRT 6 - bad.xml\n";
  std::ofstream(dir / "bad.xml")
      << "<alert kind=\"stop\" width=\"10\" height=\"10\">\n\n<button x=\"a\"/></alert>\n";
  platform::ResourceFileImage image;
  rescomp::Result r = rescomp::CompileManifest((dir / "manifest.txt").string(), image);
  // Comes before the assertion, which would leave the test at once and keep the folder on disk.
  fs::remove_all(dir);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("manifest.txt:2: bad.xml: line 3: "), std::string::npos) << r.error;
}

}  // namespace
