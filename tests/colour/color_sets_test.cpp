// Colour sets: the file's header keys and defaults, colour lines (alternate colours, variability,
// names that look like tags), malformed lines with their numbers, partial appends, the writer,
// the block kept consistent through adds, deletes and renames, the nearest-colour search and
// the sorts.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "TestPaths.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"

namespace {

// Drives the colour-set code through its process-wide state: text enters through
// read_color_set_text or append_color_set_text, single entries through add_color_to_set, and
// results are read back with color_at, color_name and color_set_state(). A report converts to true
// when something went wrong, which is why successful reads stand inside ASSERT_FALSE. Each test
// starts from a default ColorSetState. Within a test the cases of a table share that state, so
// they also show what one read leaves for the next.
class ColorSets : public ::testing::Test {
 protected:
  void SetUp() override { color_set_state() = ColorSetState{}; }
  // The handle in colour_state follows the set's block, as EditsKeepEveryNameInPlace checks, so it
  // is cleared together with the state and cannot point into a set that is gone.
  void TearDown() override {
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
  }
  static std::vector<uint32_t> Colours() {
    std::vector<uint32_t> out;
    for (short i = 0; i < color_count(); ++i) out.push_back(color_at(i)->color);
    return out;
  }
  // Builds its own strings, so a list taken before an edit stays valid after it.
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (short i = 0; i < color_count(); ++i) out.emplace_back(color_name(i));
    return out;
  }
  // As a member this is built before SetUp and destroyed after TearDown, so it outlasts both
  // writes to the shared state.
  ScopedRestore<ColourState> colours_{colour_state};
};

TEST_F(ColorSets, HeaderKeysAndTheirDefaults) {
  struct Case {
    const char* text;
    // The fields run rows, columns, width, height, text height, spacing, then two flags. In the
    // third case COLS 3 lands in the second place while rows keeps its default of 10.
    ColorSetLayout layout;
    bool modified;
  } const cases[] = {
      {"R:1,G:2,B:3\n", {10, 10, 36, 32, 18, 2, false, true}, false},
      {"rows 4\nR:1,G:2,B:3\n", {4, 10, 36, 32, 18, 2, false, true}, false},
      {"COLS 3\nWidth 20\nHEIGHT 21\nTEXTHEIGHT 5\nSPACING 1\nMODIFIED 2\nR:1,G:2,B:3\n",
       {10, 3, 20, 21, 5, 1, true, false},
       true},
      {"\r\n\r\nTEXTHEIGHT 0\r\r\nMODIFIED 0\n", {10, 10, 36, 32, 0, 2, false, false}, false},
      // Names show from a text height of 6 up.
      {"TEXTHEIGHT 6\nR:1,G:2,B:3\n", {10, 10, 36, 32, 6, 2, false, true}, false},
  };
  // Nothing is reset between cases: the fourth sets neither COLS nor SPACING and must get 10 and 2
  // back after the third left 3 and 1. That case also shows that a text without any colour line is
  // accepted, and the third that MODIFIED 2 counts as true.
  for (const Case& c : cases) {
    ASSERT_FALSE(read_color_set_text(c.text)) << c.text;
    EXPECT_EQ(color_set_state().layout, c.layout) << c.text;
    EXPECT_EQ(color_set_state().color_set_changes, c.modified) << c.text;
  }
}

// Variabilities are 16.16 fixed point: 0.50 x 65536 = 32768, while -0.25 comes to -16383, one
// above the exact product. Channels are decimal even with leading zeros, so 010 is 0x0A. Without
// AR, AG and AB the alternate colour equals the colour itself. AR or HV running on into further
// letters starts a name.
TEST_F(ColorSets, ColourLines) {
  struct Case {
    const char* line;
    uint32_t colour, alt;
    int32_t hue, sat, value;
    const char* name;
  } const cases[] = {
      {"R:1,G:2,B:3", 0x010203, 0x010203, 0, 0, 0, ""},
      {"r : 255 , g: 0,b:16 Fire engine", 0xFF0010, 0xFF0010, 0, 0, 0, "Fire engine"},
      {"R: 010, G:020, B:030 AR:1, AG:2, AB:3 Dusk", 0x0A141E, 0x010203, 0, 0, 0, "Dusk"},
      {"R: 000, G:000, B:000 HV:0.50, SV:1.00, VV:-0.25 Night", 0, 0, 32768, 65536, -16384 + 1, "Night"},
      {"R:1,G:2,B:3 ARgent", 0x010203, 0x010203, 0, 0, 0, "ARgent"},
      {"R:1,G:2,B:3 HVAC blue", 0x010203, 0x010203, 0, 0, 0, "HVAC blue"},
      // Values beyond a byte are held to it rather than spilling into the next channel.
      {"R:300,G:-5,B:256", 0xFF00FF, 0xFF00FF, 0, 0, 0, ""},
      // Fractions too large for 16.16 fixed point are held to its range.
      {"R:1,G:2,B:3 HV:99999999999999999999, SV:-40000, VV:32768 Far", 0x010203, 0x010203, INT32_MAX,
       INT32_MIN, INT32_MAX, "Far"},
  };
  // The lines have no line end, so the last line of a text needs none. For the channels, 300 and
  // 256 become 255 and -5 becomes 0; for the fractions, 32768 x 65536 is 2^31, just one more than
  // INT32_MAX.
  for (const Case& c : cases) {
    ASSERT_FALSE(read_color_set_text(c.line)) << c.line;
    ASSERT_EQ(color_count(), 1) << c.line;
    const set_color& r = *color_at(0);
    EXPECT_EQ(r.color, c.colour) << c.line;
    EXPECT_EQ(r.alt_color, c.alt) << c.line;
    EXPECT_EQ(r.hue_variability, c.hue) << c.line;
    EXPECT_EQ(r.sat_variability, c.sat) << c.line;
    EXPECT_EQ(r.value_variability, c.value) << c.line;
    EXPECT_EQ(color_name(0), c.name) << c.line;
  }
}

TEST_F(ColorSets, MalformedLinesAreReportedWithTheirNumbersAndChangeNothing) {
  ASSERT_FALSE(read_color_set_text("R:9,G:9,B:9 Kept\n"));
  struct Case {
    const char* text;
    int line;
  } const cases[] = {
      {"ROWS 2\n\n\nR:1,G:2,B:3 AR 4\n", 2},  // AR and a blank: an alternate colour that breaks off
      {"R:1,G:2,B:3 HV nothing\n", 1},
      {"R:1,G:2\n", 1},
      {"ROWS\n", 1},
      {"R:1,G:2,B:3\nPURPLE 4\n", 2},
      {"R:1,G:2,B:3\n\r\n  R:1,G:2,B:3\n", 2},
      {"R=1,G=2,B=3\n", 1},
  };
  // The set read first must survive each case, even where valid lines come before the bad one, so
  // a read replaces the set only once the whole text has parsed.
  for (const Case& c : cases) {
    const ColorSetReport report = read_color_set_text(c.text);
    EXPECT_EQ(report.alert, 294) << c.text;
    EXPECT_EQ(report.line, c.line) << c.text;
    EXPECT_EQ(Names(), std::vector<std::string>{"Kept"}) << c.text;
  }
}

TEST_F(ColorSets, WritingAndReadingBack) {
  ASSERT_FALSE(read_color_set_text(
      "ROWS 2\nCOLS 5\nR:1,G:2,B:3 AR:9,AG:9,AB:9 HV:0.5,SV:0,VV:0.125 One\nR:4,G:5,B:6\n"));
  color_set_state().color_set_changes = true;
  const std::string text = write_color_set_text();
  // The header is written in full, including keys the input left out, and an unnamed colour keeps
  // the blank before its name. Fractions get two decimals, so 0.125 goes out as 0.12 and does not
  // come back exactly; the check after reading therefore uses the hue, 0.5.
  EXPECT_EQ(text,
            "ROWS 2\nCOLS 5\nWIDTH 36\nHEIGHT 32\nTEXTHEIGHT 18\nMODIFIED 1\nSPACING 2\n"
            "R: 001, G:002, B:003 HV:0.50, SV:0.00, VV:0.12 One\n"
            "R: 004, G:005, B:006 HV:0.00, SV:0.00, VV:0.00 \n");
  ASSERT_FALSE(read_color_set_text(text));
  EXPECT_EQ(color_at(0)->alt_color, 0x010203u) << "the alternate colour is not written";
  EXPECT_EQ(color_at(0)->hue_variability, 32768);
  EXPECT_EQ(Names(), (std::vector<std::string>{"One", ""}));
  EXPECT_TRUE(color_set_state().color_set_changes);
}

TEST_F(ColorSets, AppendingKeepsWhatCameBeforeAMalformedLine) {
  ASSERT_FALSE(read_color_set_text("ROWS 1\nCOLS 2\nR:1,G:1,B:1 a\n"));
  int added = 0;
  const ColorSetReport report = append_color_set_text(
      "ROWS 9\n# a remark\nR:2,G:2,B:2 b\nR:3,G:3,B:3 AR:1,AG:2,AB:3 c\nR:4 d\nR:5,G:5,B:5\n", &added);
  EXPECT_EQ(report.alert, 294);
  EXPECT_EQ(report.line, 5);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{0x010101, 0x020202, 0x030303}));
  EXPECT_EQ(color_at(1)->alt_color, kNoAltColor) << "appended without an alternate colour";
  EXPECT_EQ(color_at(2)->alt_color, 0x010203u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(color_set_state().layout.rows, 1) << "the header of an appended file is skipped";

  // A locked set refuses the append with an alert of its own before anything is added.
  color_set_state().color_set_locked = true;
  EXPECT_EQ(append_color_set_text("R:6,G:6,B:6\n").alert, 287);
  EXPECT_EQ(color_count(), 3);
}

TEST_F(ColorSets, TheLayoutGrowsWithTheSet) {
  struct Case {
    short rows, cols, count;
    short new_rows, new_cols;
  } const cases[] = {
      {1, 4, 5, 1, 5}, {1, 4, 6, 1, 4}, {4, 1, 5, 5, 1}, {3, 3, 10, 4, 3}, {3, 3, 9, 3, 3}, {2, 5, 21, 5, 5},
  };
  // apply_layout_rule works on the layout in the state and takes only a count, so no colours are
  // needed. A full 3x3 gains a row for the tenth colour, and 21 colours in five columns need 21 /
  // 5 rounded up, five rows. A single row of four widens for a fifth colour but stays as it is for
  // a count of six.
  for (const Case& c : cases) {
    color_set_state().layout.rows = c.rows;
    color_set_state().layout.cols = c.cols;
    apply_layout_rule(c.count);
    EXPECT_EQ(color_set_state().layout.rows, c.new_rows) << c.rows << "x" << c.cols << " " << c.count;
    EXPECT_EQ(color_set_state().layout.cols, c.new_cols) << c.rows << "x" << c.cols << " " << c.count;
  }
}

TEST_F(ColorSets, EditsKeepEveryNameInPlace) {
  ASSERT_TRUE(make_new_color_set());
  EXPECT_EQ(color_set_state().layout, (ColorSetLayout{1, 1, 32, 32, 0, 1, true, false}));
  EXPECT_EQ(color_count(), 0);
  ASSERT_TRUE(add_color_to_set("red", 0xFF0000, kNoAltColor, false, false, 0, 0, 0));
  ASSERT_TRUE(add_color_to_set("green", 0x00FF00, kNoAltColor, true, true, 0.5f, 0, 1));
  ASSERT_TRUE(add_color_to_set("", 0x0000FF, kNoAltColor, false, false, 0, 0, 0));
  EXPECT_EQ(Names(), (std::vector<std::string>{"red", "green", ""}));
  EXPECT_EQ(color_at(1)->hue_variability, 32768);
  EXPECT_EQ(color_at(1)->value_variability, 65536);
  ASSERT_TRUE(set_color_name_at(2, "blue"));
  ASSERT_TRUE(delete_color_at(0));
  EXPECT_EQ(Names(), (std::vector<std::string>{"green", "blue"}));
  EXPECT_EQ(colour_state.n_colors_in_set, 2);
  ASSERT_NE(colour_state.color_set_handle, nullptr);
  EXPECT_EQ((*colour_state.color_set_handle)[1].color, 0x0000FFu) << "the handle follows the block";
  // Two entries are left, so index 2 is one past the end and is refused.
  EXPECT_FALSE(delete_color_at(2));
  ASSERT_TRUE(delete_color_at(0));
  ASSERT_TRUE(delete_color_at(0));
  EXPECT_EQ(color_count(), 0) << "deleting the only entry leaves an empty set";
  ASSERT_TRUE(add_color_to_set("again", 0x123456, kNoAltColor, false, false, 0, 0, 0));
  EXPECT_EQ(Names(), std::vector<std::string>{"again"});
}

// Deleting a colour from the middle takes that one: the others keep their colours and names.
TEST_F(ColorSets, DeletingFromTheMiddleTakesThatColour) {
  ASSERT_TRUE(make_new_color_set());
  ASSERT_TRUE(add_color_to_set("red", 0xFF0000, kNoAltColor, false, false, 0, 0, 0));
  ASSERT_TRUE(add_color_to_set("green", 0x00FF00, kNoAltColor, false, false, 0, 0, 0));
  ASSERT_TRUE(add_color_to_set("blue", 0x0000FF, kNoAltColor, false, false, 0, 0, 0));
  ASSERT_TRUE(delete_color_at(1));
  EXPECT_EQ(Names(), (std::vector<std::string>{"red", "blue"}));
  // Names and colours are checked separately, since a delete that moved only one of them would
  // pair a name with its neighbour's colour.
  EXPECT_EQ(color_at(0)->color, 0xFF0000u);
  EXPECT_EQ(color_at(1)->color, 0x0000FFu);
}

TEST_F(ColorSets, LookupFindsTheNearestAndKeepsTheEarlierOnATie) {
  uint32_t found = 1;
  std::string name = "x";
  bool exact = true;
  // The outputs start with other values to show that a failed lookup still overwrites the colour
  // and the name.
  EXPECT_FALSE(lookup_color(0x000001, &exact, &found, &name)) << "no set";
  EXPECT_EQ(found, 0u);
  EXPECT_EQ(name, "");
  ASSERT_FALSE(read_color_set_text("R:0,G:0,B:0 first\nR:0,G:0,B:2 second\nR:9,G:9,B:9 far\n"));
  struct Case {
    uint32_t colour;
    short index;
    bool exact;
  } const cases[] = {{0x000001, 0, false}, {0x000002, 1, true}, {0x080808, 2, false}, {0x000000, 0, true}};
  // 0x000001 is one step from both 0x000000 and 0x000002, and the earlier entry wins. 0x080808
  // goes to 0x090909 without being exact.
  for (const Case& c : cases) {
    EXPECT_EQ(lookup_color2(c.colour, &exact), c.index) << std::hex << c.colour;
    EXPECT_EQ(exact, c.exact) << std::hex << c.colour;
  }
  ASSERT_TRUE(lookup_color(0x000001, &exact, &found, &name));
  EXPECT_EQ(name, "first");
  set_color record;
  EXPECT_TRUE(search_cset_by_color(0xFF000002, &record)) << "the top byte is not compared";
  EXPECT_EQ(record.order, 1);
  // This search takes equal colours only and does not fall back to the nearest.
  EXPECT_FALSE(search_cset_by_color(0x000003, &record));
}

TEST_F(ColorSets, SortKeys) {
  ASSERT_FALSE(
      read_color_set_text("R:255,G:255,B:255 white\nR:0,G:0,B:255 blue\nR:255,G:0,B:0 red\n"
                          "R:0,G:0,B:0 black\nR:128,G:128,B:128 grey\n"));
  sort_color_set(2);  // luminance first
  EXPECT_EQ(Names(), (std::vector<std::string>{"black", "blue", "red", "grey", "white"}));
  // Key 0 sorts by each record's order, the position it was read at counted from 0, and so undoes
  // the luminance sort.
  sort_color_set(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"white", "blue", "red", "black", "grey"}));
  // The new colour shares order 0 with white, so after sorting those two fill places 0 and 1, and
  // blue, with order 1, moves to place 2.
  add_color_to_set("added", 0x00FF00, kNoAltColor, false, false, 0, 0, 0);
  sort_color_set(0);
  EXPECT_EQ(color_at(2)->order, 1) << "added colours sort with the first entry";
  const set_color a = *color_at(0), b = *color_at(1);
  // False both ways round makes any two entries equal to a sort.
  EXPECT_FALSE(color_gtr(a, b, 7)) << "an unknown key has no order";
  EXPECT_FALSE(color_gtr(b, a, 7));
}

// Anyone editing the shipped file must keep at least 50 colours, a name on each, the modified mark
// off, and rows times columns no smaller than the number of colours.
TEST_F(ColorSets, TheShippedDefaultSetReads) {
  std::ifstream in(SourceDir() + "/contents/colors/Colors.txt");
  ASSERT_TRUE(in);
  std::ostringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(read_color_set_text(text.str()));
  EXPECT_GE(color_count(), 50);
  EXPECT_FALSE(color_set_state().color_set_changes);
  EXPECT_LE(color_count(), color_set_state().layout.rows * color_set_state().layout.cols)
      << "every colour shows";
  for (short i = 0; i < color_count(); ++i) EXPECT_FALSE(color_name(i).empty()) << i;
}

}  // namespace
