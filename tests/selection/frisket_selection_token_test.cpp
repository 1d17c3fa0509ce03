// The selection token ("frisket_selection"): a recorded selection prints in its text form, the
// text reads back into the same token, damaged lines are refused without writing anything, and a
// played token puts the paths back and draws them into the mask; of a run of them only the last
// counts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ScopedRestore.h"
#include "app/hooks/SelectionHooks.h"
#include "frisket_test_support.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "picture/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/ScriptLines.h"
#include "scripting/ScriptRegistry.h"
#include "selection/FloatSelection.h"
#include "selection/FrisketGeometry.h"
#include "selection/FrisketRendering.h"
#include "selection/FrisketSelectionRecorder.h"
#include "selection/FrisketSelectionToken.h"
#include "selection/FrisketSet.h"
#include "selection/MarqueeEdges.h"

namespace {

using frisket_test::Outline;
using picturetest::Bytes;

// The mask byte of a pixel outside the selection.
constexpr uint32_t kUnselected = 0xFF;

const std::string kSquareText =
    "frisket_selection top 10 left 10 bottom 20 right 20 count 1 feather    0.00\n"
    "frisket points 5 holes 0\n"
    "frisket_start_points\n"
    "  fpnt x   10.00 y   10.00\n"
    "  fpnt x   20.00 y   10.00\n"
    "  fpnt x   20.00 y   20.00\n"
    "  fpnt x   10.00 y   20.00\n"
    "  fpnt x   10.00 y   10.00\n"
    "frisket_end_points\n"
    "end_frisket\n"
    "frisket_selection_end\n";

class FrisketSelectionToken : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    delete doc;
    doc = picturetest::make_document(30, 40, 0xFF808080);
    ASSERT_TRUE(frisket_init());
    app::install_undo_selection_hooks();
    static script_handler const handlers[] = {proc_frisket_selection};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
  }
  void TearDown() override {
    terminate_scripts();
    delete_all_friskets(doc);
    cleanup_edges(doc);
    frisket_term();
    UndoTest::TearDown();
  }
  // A rendered path over the square (left, top) to (right, bottom), made the selection.
  void selectSquare(double left, double top, double right, double bottom) {
    insqueue(doc->friskets.prev, Outline({{left, top}, {right, top}, {right, bottom}, {left, bottom}},
                                         kFrisketRendered | kFrisketSelected));
    frisket_bounds_queue(&doc->friskets, false);
    Rect changed{0, 0, 0, 0};
    ASSERT_TRUE(render_frisket_queue(doc, &doc->friskets, &changed));
  }
  Bytes record(bool create_undo) {
    auto recording = open_memory_writer(true);
    rec_frisket_selection(create_undo);
    return picturetest::bytes_of(*recording);
  }
  // Script text as the importer hands it: the first line to the keyword's handler, the others
  // as continuation lines.
  static bool parse(std::string const& text, Bytes* out) {
    const std::size_t end = text.find('\n');
    std::istringstream rest(end == std::string::npos ? "" : text.substr(end + 1));
    init_scriptin_stream(rest);
    auto writer = open_memory_writer(false);
    reset_script_parse_error();
    const bool ok = picturetest::parse_script_line(writer.get(), text.substr(0, end));
    term_scriptin_stream();
    *out = picturetest::bytes_of(*writer);
    return ok;
  }
  static std::string print(Bytes const& stream) { return picturetest::print_stream(stream); }
  uint32_t mask(int v, int h) { return picturetest::get_pixel(doc, kColourPlane, v, h) >> 24; }
  static std::vector<int32_t> points(frisket const* f) {
    return std::vector<int32_t>(f->points, f->points + 2 * (f->npoints + 1));
  }
};

TEST_F(FrisketSelectionToken, ARecordedSquarePrintsAndItsTextReadsBackToTheSameText) {
  selectSquare(10, 10, 20, 20);
  doc->selection_bounds = Rect{10, 10, 20, 20};
  const Bytes token = record(false);
  ASSERT_GE(token.size(), 8u);
  EXPECT_EQ(token[1], 26);
  EXPECT_EQ(print(token), kSquareText);
  Bytes parsed;
  ASSERT_TRUE(parse(kSquareText, &parsed)) << script_parse_error().code;
  EXPECT_EQ(print(parsed), kSquareText);
}

TEST_F(FrisketSelectionToken, TextFormsReadAndPrintAsTheyShould) {
  struct Case {
    const char* name;
    std::string text;
    std::string printed;  // empty: the text itself
  } const cases[] = {
      {"named control-point path with its options in order",
       "frisket_selection create_undo top 1 left 2 bottom 3 right 4 count 1 feather    2.50\n"
       "frisket cpoints 1 holes 0 grouplevel 1 opacity 30000 feather_radius 65536 name \"ab\" inverted "
       "bezier_closed control_points winding\n"
       "frisket_start_points\n"
       "cpt fl 3 x    1.500 y    2.000 c1x   -1.250 c1y    0.000 c2x    4.000 c2y    5.000\n"
       "frisket_end_points\n"
       "end_frisket\n"
       "frisket_selection_end\n",
       ""},
      {"a path with a hole, its number taken as the hole's place",
       "frisket_selection top 0 left 0 bottom 9 right 9 count 1 feather 0\n"
       "frisket points 2 holes 1 grouplevel 1\n"
       "frisket_start_points\n"
       "  fpnt x 0 y 0\n"
       "  fpnt x 9 y 9\n"
       "frisket_end_points\n"
       "frisket_hole 7\n"
       "frisket points 1 holes 0 name \"in\"\n"
       "frisket_start_points\n"
       "  fpnt x 3 y 4\n"
       "frisket_end_points\n"
       "end_frisket\n"
       "frisket_end_hole 7\n"
       "end_frisket\n"
       "frisket_selection_end\n",
       "frisket_selection top 0 left 0 bottom 9 right 9 count 1 feather    0.00\n"
       "frisket points 2 holes 1 grouplevel 1\n"
       "frisket_start_points\n"
       "  fpnt x    0.00 y    0.00\n"
       "  fpnt x    9.00 y    9.00\n"
       "frisket_end_points\n"
       "frisket_hole 0\n"
       "frisket points 1 holes 0 name \"in\"\n"
       "frisket_start_points\n"
       "  fpnt x    3.00 y    4.00\n"
       "frisket_end_points\n"
       "end_frisket\n"
       "frisket_end_hole 0\n"
       "end_frisket\n"
       "frisket_selection_end\n"},
      {"feather over 50 and opacity over 65535 held in range",
       "frisket_selection top 0 left 0 bottom 1 right 1 count 1 feather 60\n"
       "frisket points 0 holes 0 opacity 70000\n"
       "frisket_start_points\n"
       "frisket_end_points\n"
       "end_frisket\n"
       "frisket_selection_end\n",
       "frisket_selection top 0 left 0 bottom 1 right 1 count 1 feather   50.00\n"
       "frisket cpoints 0 holes 0\n"
       "frisket_start_points\n"
       "frisket_end_points\n"
       "end_frisket\n"
       "frisket_selection_end\n"},
      {"no paths",
       "frisket_selection top 0 left 0 bottom 0 right 0 count 0 feather 0\nfrisket_selection_end\n",
       "frisket_selection top 0 left 0 bottom 0 right 0 count 0 feather    0.00\nfrisket_selection_end\n"},
  };
  for (Case const& c : cases) {
    Bytes token;
    ASSERT_TRUE(parse(c.text, &token)) << c.name << ": error " << script_parse_error().code;
    const std::string printed = print(token);
    EXPECT_EQ(printed, c.printed.empty() ? c.text : c.printed) << c.name;
    // What it printed reads back to the same text.
    Bytes again;
    ASSERT_TRUE(parse(printed, &again)) << c.name;
    EXPECT_EQ(print(again), printed) << c.name;
  }
}

TEST_F(FrisketSelectionToken, DamagedTextIsRefusedAndWritesNothing) {
  const std::string head = "frisket_selection top 0 left 0 bottom 5 right 5 count 1 feather 0\n";
  const std::string path =
      "frisket points 1 holes 0\nfrisket_start_points\n  fpnt x 1 y 1\nfrisket_end_points\n";
  struct Case {
    const char* name;
    std::string text;
  } const cases[] = {
      {"flags out of their order", head + "frisket points 0 holes 0 winding inverted\nfrisket_start_points\n"
                                          "frisket_end_points\nend_frisket\nfrisket_selection_end\n"},
      {"no end line", head + path + "end_frisket\n"},
      {"fewer paths than counted", head + "frisket_selection_end\n"},
      {"a bounds side missing",
       "frisket_selection top 0 left 0 bottom 5 count 0 feather 0\nfrisket_selection_end\n"},
      {"fewer points than counted",
       head + "frisket points 2 holes 0\nfrisket_start_points\n  fpnt x 1 y 1\nfrisket_end_points\n"
              "end_frisket\nfrisket_selection_end\n"},
      {"a hole line without its number",
       head + "frisket points 0 holes 1\nfrisket_start_points\nfrisket_end_points\nfrisket_hole\n"
              "frisket points 0 holes 0\nfrisket_start_points\nfrisket_end_points\nend_frisket\n"
              "frisket_end_hole 0\nend_frisket\nfrisket_selection_end\n"},
      {"a point count beyond the limit", head + "frisket points 20000000 holes 0\n"},
      {"something behind the end line", head + path + "end_frisket\nfrisket_selection_end 1\n"},
  };
  for (Case const& c : cases) {
    Bytes token;
    EXPECT_FALSE(parse(c.text, &token)) << c.name;
    EXPECT_TRUE(token.empty()) << c.name;
  }
}

TEST_F(FrisketSelectionToken, ANudgedSelectionPlaysBackAndIsRecordedAgain) {
  selectSquare(10, 10, 20, 20);
  // The arrow keys on paths: moved, drawn again, recorded with an undo step.
  translate_selected_friskets(&doc->friskets, 3 << 16, -2 << 16);
  frisket_bounds_queue(&doc->friskets, false);
  Rect changed{0, 0, 0, 0};
  ASSERT_TRUE(render_frisket_queue(doc, &doc->friskets, &changed));
  const Bytes token = record(true);
  const std::vector<int32_t> moved = points(static_cast<frisket*>(doc->friskets.next));
  const Rect bounds = doc->selection_bounds;

  delete_all_friskets(doc);
  Rect whole{0, 0, 30, 40};
  clear_friskets(doc, &whole, false);
  ASSERT_EQ(mask(12, 16), kUnselected);

  ScopedRestore version(playback_script_version());
  playback_script_version() = 0;
  auto recording = open_memory_writer(true);
  playback_state state;
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack, &state));
  ASSERT_EQ(countqueue(&doc->friskets), 1);
  auto* f = static_cast<frisket*>(doc->friskets.next);
  EXPECT_EQ(points(f), moved);
  EXPECT_TRUE(f->flags & kFrisketSelected);
  EXPECT_TRUE(f->flags & kFrisketRendered);
  EXPECT_EQ(doc->selection_bounds.top, bounds.top);
  EXPECT_EQ(doc->selection_bounds.left, bounds.left);
  EXPECT_EQ(doc->selection_rendered, 1);
  EXPECT_NE(mask(12, 16), kUnselected) << "inside the moved square";
  EXPECT_EQ(mask(12, 11), kUnselected) << "where the square was before the move";
  const Bytes again = picturetest::bytes_of(*recording);
  ASSERT_GE(again.size(), 8u) << "a script without a version records the result anew";
  EXPECT_EQ(again[1], 26);
}

TEST_F(FrisketSelectionToken, OfTwoTokensInARowOnlyTheSecondIsApplied) {
  selectSquare(1, 1, 5, 5);
  const Bytes first = record(false);
  delete_all_friskets(doc);
  selectSquare(20, 10, 30, 20);
  Bytes both = first;
  const Bytes second = record(false);
  both.insert(both.end(), second.begin(), second.end());
  delete_all_friskets(doc);

  ScopedRestore version(playback_script_version());
  playback_script_version() = 5;
  auto recording = open_memory_writer(true);
  playback_state state;
  ASSERT_TRUE(picturetest::run_stream(both, kHandlerPlayBack, &state));
  ASSERT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_EQ(static_cast<frisket*>(doc->friskets.next)->points[0], 20 << 16);
  EXPECT_EQ(picturetest::bytes_of(*recording), second) << "a versioned script writes the token as read";
}

TEST_F(FrisketSelectionToken, ADamagedTokenFailsAndLeavesTheSelection) {
  selectSquare(1, 1, 5, 5);
  Bytes token = record(false);
  ASSERT_GT(token.size(), 24u);
  token[20] ^= 0xFF;  // the block's tag
  playback_state state;
  EXPECT_FALSE(picturetest::run_stream(token, kHandlerPlayBack, &state));
  EXPECT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_TRUE(print(token).starts_with("(failed)"));
  const Bytes cut(token.begin(), token.begin() + 16);  // the header promises more than there is
  EXPECT_TRUE(print(cut).starts_with("(failed)"));
}

}  // namespace
