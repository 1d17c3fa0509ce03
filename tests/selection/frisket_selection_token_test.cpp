// The selection token ("frisket_selection"): a recorded selection prints in its text form, the
// text reads back into the same token, damaged lines are refused without writing anything, and a
// played token puts the paths back and draws them into the mask; of a run of them only the last
// counts; running out of memory stops the playback with a warning, another feather starts the path
// state afresh, and mapped coordinates move the control points with the outline.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ScopedRestore.h"
#include "app/selection/SelectionHooks.h"
#include "frisket_test_support.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSelectionRecorder.h"
#include "selection/paths/FrisketSelectionToken.h"
#include "selection/paths/FrisketSet.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/SelectionMemory.h"

namespace {

using frisket_test::Outline;
using picturetest::Bytes;

// The mask byte of a pixel outside the selection.
constexpr uint32_t kUnselected = 0xFF;

// The layout has to match the printer to the character, as tests compare whole texts with it. The
// square's four corners print as 5 points because the closing point is written and counted too.
// The feather cases below also search for the exact string with its four blanks.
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

// Text from a stream that cannot tell how much it still holds, as from a pipe.
class UnseekableText : public std::stringbuf {
 public:
  // Reading works as in any string buffer; only asking for or setting a position fails, since both
  // seek functions return -1.
  explicit UnseekableText(std::string const& text) : std::stringbuf(text, std::ios::in) {}

 protected:
  pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(-1); }
  pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(-1); }
};

// A selection of one path of `count` point lines (curve points with `curves`).
std::string manyPoints(int count, int lines, bool curves = false) {
  // count goes into the path's header and lines is how many point lines follow, so a text can
  // promise more points than it holds.
  std::string text = "frisket_selection top 0 left 0 bottom 5 right 5 count 1 feather 0\nfrisket " +
                     std::string(curves ? "cpoints " : "points ") + std::to_string(count) +
                     " holes 0\nfrisket_start_points\n";
  for (int i = 0; i < lines; ++i)
    text += curves ? "  cpt fl 0 x 1 y 2 c1x 1 c1y 2 c2x 1 c2y 2\n"
                   : "  fpnt x " + std::to_string(i % 7) + " y 1\n";
  return text + "frisket_end_points\nend_frisket\nfrisket_selection_end\n";
}

// A selection lives in three places here: the paths in doc->friskets, the bounds and flags on doc,
// and the top byte of the colour plane's pixels. The tests turn it into a token with record or
// parse, look at the token through print and play it with run_stream, which changes doc again.
class FrisketSelectionToken : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The base's document is replaced by one of 30 rows and 40 columns whose mask byte is 0xFF,
    // wholly unselected.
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
    // Paths and edges hang on doc, which these calls still need, so the base's TearDown comes
    // last.
    delete_all_friskets(doc);
    cleanup_edges(doc);
    frisket_term();
    UndoTest::TearDown();
  }
  // A rendered path over the square (left, top) to (right, bottom), made the selection.
  void selectSquare(double left, double top, double right, double bottom) {
    // Appends to the paths already there, so a test that wants one path deletes the old ones
    // first.
    insqueue(doc->friskets.prev, Outline({{left, top}, {right, top}, {right, bottom}, {left, bottom}},
                                         kFrisketRendered | kFrisketSelected));
    frisket_bounds_queue(&doc->friskets, false);
    Rect changed{0, 0, 0, 0};
    ASSERT_TRUE(render_frisket_queue(doc, &doc->friskets, &changed));
  }
  Bytes record(bool create_undo) {
    // rec_frisket_selection gets no writer; it writes to the recording that is open, so this one
    // has to stay alive until the bytes are taken.
    auto recording = open_memory_writer(true);
    rec_frisket_selection(create_undo);
    return picturetest::bytes_of(*recording);
  }
  // Script text as the importer hands it: the first line to the keyword's handler, the others
  // as continuation lines.
  static bool parse(std::string const& text, Bytes* out, bool seekable = true) {
    // Without a line break the whole text goes to the handler and the rest is empty; the test for
    // npos is needed because npos + 1 wraps to 0 and would hand over the first line again.
    const std::size_t end = text.find('\n');
    UnseekableText unseekable(end == std::string::npos ? "" : text.substr(end + 1));
    std::istringstream seeking(end == std::string::npos ? "" : text.substr(end + 1));
    std::istream piped(&unseekable);
    std::istream& rest = seekable ? static_cast<std::istream&>(seeking) : piped;
    init_scriptin_stream(rest);
    auto writer = open_memory_writer(false);
    // Cleared so that the code seen afterwards comes from this text, not from an earlier one.
    reset_script_parse_error();
    const bool ok = picturetest::parse_script_line(writer.get(), text.substr(0, end));
    term_scriptin_stream();
    *out = picturetest::bytes_of(*writer);
    // The bytes are taken on failure too, which lets a test see that a refused text wrote nothing.
    return ok;
  }
  static std::string print(Bytes const& stream) { return picturetest::print_stream(stream); }
  // Row first, then column, unlike the x, y order of the outlines.
  uint32_t mask(int v, int h) { return picturetest::get_pixel(doc, kColourPlane, v, h) >> 24; }
  // One pair more than npoints, as the store ends with the closing point.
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
  // The printed form is the normal one: numbers get fixed decimals, a hole is numbered by its
  // place, so 7 comes back as 0, and a path with no points prints as cpoints. Opacity 70000 is
  // held at the top of its range and then does not show in the text.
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
  // Several cases, such as the missing end line, are damaged only after a complete path, so the
  // empty token shows that nothing read before the damage reaches the output.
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

// A point count is believed only as far as the text holds lines for it: a count far beyond them
// is refused before any room is set aside for it, and from a stream that cannot tell, room grows
// with the lines read, so that the token is the same either way.
TEST_F(FrisketSelectionToken, APointCountIsBelievedOnlyAsFarAsTheTextHoldsItsLines) {
  // With a stream that can tell its length, ten million points for three lines fail the size
  // check. Sixty for fifty lines is close enough to pass it and fails only where the end line
  // stands in place of the next point. A pipe has no size check, so ten million fail there the
  // same way.
  struct Case {
    const char* name;
    std::string text;
    bool seekable;
    short error;  // 0: read
  } const cases[] = {
      {"ten million points, three lines", manyPoints(10000000, 3), true, kParseErrorSizeOutOfRange},
      {"ten million curve points, one line", manyPoints(10000000, 1, true), true, kParseErrorSizeOutOfRange},
      {"a few more curve points than lines", manyPoints(60, 50, true), true, kParseErrorWrongContinuation},
      {"ten million points from a pipe", manyPoints(10000000, 3), false, kParseErrorWrongContinuation},
      {"as many points as lines", manyPoints(9000, 9000), true, 0},
      {"as many points as lines from a pipe", manyPoints(9000, 9000), false, 0},
      {"curve points from a pipe", manyPoints(2000, 2000, true), false, 0},
  };
  for (Case const& c : cases) {
    Bytes token;
    EXPECT_EQ(parse(c.text, &token, c.seekable), c.error == 0) << c.name;
    EXPECT_EQ(script_parse_error().code, c.error) << c.name;
    if (c.error) {
      EXPECT_TRUE(token.empty()) << c.name;
      continue;
    }
    // The same token as from a stream that can tell, and it prints back to the text.
    Bytes other;
    ASSERT_TRUE(parse(c.text, &other, !c.seekable)) << c.name;
    EXPECT_EQ(token, other) << c.name;
    const std::string printed = print(token);
    // The 20 characters after the first line are the start of the path's header, for example
    // "frisket points 9000 ", so this checks the count that was printed.
    EXPECT_NE(printed.find(c.text.substr(c.text.find('\n') + 1, 20)), std::string::npos) << c.name;
  }
}

TEST_F(FrisketSelectionToken, ANudgedSelectionPlaysBackAndIsRecordedAgain) {
  selectSquare(10, 10, 20, 20);
  // The arrow keys on paths: moved, drawn again, recorded with an undo step.
  translate_selected_friskets(&doc->friskets, 3 << 16, -2 << 16);
  // The square now spans columns 13 to 23 and rows 8 to 18. Its bounds are computed again before
  // the drawing because the points have moved.
  frisket_bounds_queue(&doc->friskets, false);
  Rect changed{0, 0, 0, 0};
  ASSERT_TRUE(render_frisket_queue(doc, &doc->friskets, &changed));
  const Bytes token = record(true);
  const std::vector<int32_t> moved = points(static_cast<frisket*>(doc->friskets.next));
  const Rect bounds = doc->selection_bounds;

  // Both paths and mask are emptied, so whatever the checks find afterwards was put there by the
  // playback.
  delete_all_friskets(doc);
  Rect whole{0, 0, 30, 40};
  clear_friskets(doc, &whole, false);
  ASSERT_EQ(mask(12, 16), kUnselected);

  ScopedRestore version(playback_script_version());
  // Version 0 stands for a script without one, for which the playback records its result anew; the
  // token of a versioned script is passed on as read, as the next test shows.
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
  // Column 16 of row 12 lies in both squares, column 11 only in the old one, so the pair tells the
  // moved outline from the unmoved.
  EXPECT_NE(mask(12, 16), kUnselected) << "inside the moved square";
  EXPECT_EQ(mask(12, 11), kUnselected) << "where the square was before the move";
  const Bytes again = picturetest::bytes_of(*recording);
  ASSERT_GE(again.size(), 8u) << "a script without a version records the result anew";
  EXPECT_EQ(again[1], 26);
}

TEST_F(FrisketSelectionToken, OfTwoTokensInARowOnlyTheSecondIsApplied) {
  selectSquare(1, 1, 5, 5);
  const Bytes first = record(false);
  // Keeps the first square out of the second token, which would otherwise hold two paths.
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
  // The first point's x in 16.16: 20 belongs to the second square, 1 would be the first.
  EXPECT_EQ(static_cast<frisket*>(doc->friskets.next)->points[0], 20 << 16);
  // Equal to the second token alone, so the skipped first one leaves no trace in the recording
  // either.
  EXPECT_EQ(picturetest::bytes_of(*recording), second) << "a versioned script writes the token as read";
}

TEST_F(FrisketSelectionToken, ADamagedTokenFailsAndLeavesTheSelection) {
  selectSquare(1, 1, 5, 5);
  Bytes token = record(false);
  ASSERT_GT(token.size(), 24u);
  // Flipping all eight bits gives a different value whatever the byte was.
  token[20] ^= 0xFF;  // the block's tag
  playback_state state;
  EXPECT_FALSE(picturetest::run_stream(token, kHandlerPlayBack, &state));
  // The old path has to survive, so a token must be checked before the current selection is given
  // up.
  EXPECT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_TRUE(print(token).starts_with("(failed)"));
  const Bytes cut(token.begin(), token.begin() + 16);  // the header promises more than there is
  EXPECT_TRUE(print(cut).starts_with("(failed)"));
}

TEST_F(FrisketSelectionToken, WithoutMemoryForTheBlockPlaybackWarnsStopsAndLeavesTheSelection) {
  // Static, because the lambda captures nothing and can name only objects that need no capture. It
  // keeps its content if the test runs again in one process, hence the clear.
  static std::vector<short> alerts;
  alerts.clear();
  // Each guard is declared before its value changes, so the hook, the memory source and the
  // aborted flag go back even when an ASSERT leaves the test early.
  ScopedRestore keep_alert(picture_hooks().stop_alert);
  picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
  ScopedRestore keep_memory(selection_memory().source);
  ScopedRestore keep_aborted(playback_globals().aborted);
  selectSquare(1, 1, 5, 5);
  const Bytes token = record(false);
  const std::vector<int32_t> before = points(static_cast<frisket*>(doc->friskets.next));

  // The token is recorded while memory is still available; only the playback runs with a source
  // that returns null.
  selection_memory().source = [](std::size_t) -> void* { return nullptr; };
  playback_state state;
  EXPECT_FALSE(picturetest::run_stream(token, kHandlerPlayBack, &state));
  // Null puts the normal source back into use, so the same token prints below and shows that the
  // token itself was readable.
  selection_memory().source = nullptr;
  EXPECT_EQ(alerts, std::vector<short>{11});
  EXPECT_TRUE(playback_globals().aborted) << "the playback stops";
  ASSERT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_EQ(points(static_cast<frisket*>(doc->friskets.next)), before);
  EXPECT_NE(mask(2, 2), kUnselected) << "the old selection is still drawn";

  alerts.clear();
  EXPECT_TRUE(print(token).starts_with("frisket_selection ")) << "with memory again it prints";
  EXPECT_TRUE(alerts.empty());
}

TEST_F(FrisketSelectionToken, AFeatherOtherThanTheOneShownStartsThePathStateAfresh) {
  // Counts the calls of set_pen_type, which serve here as the sign that the path state was started
  // afresh.
  static int pen_type_choices;
  ScopedRestore keep_pen_type(layer_ops_hooks().set_pen_type);
  layer_ops_hooks().set_pen_type = [] { ++pen_type_choices; };
  ScopedRestore keep_shown(feather_radius);
  ScopedRestore keep_version(playback_script_version());
  playback_script_version() = 5;
  // Only the comparison of the two feathers decides. In 16.16, 5 << 15 is 163840, which is 2.5, so
  // the third case is equal and nothing restarts; 3 << 16 is 3.0 and differs from both 2.5 and 0.
  struct Case {
    const char* name;
    int32_t shown;         // 16.16
    const char* recorded;  // the token's feather
    bool afresh;
  } const cases[] = {
      {"none shown, none recorded", 0, "0", false},
      {"none shown, one recorded", 0, "2.5", true},
      {"the same feather", 5 << 15, "2.5", false},
      {"another feather", 3 << 16, "2.5", true},
      {"a feather shown, none recorded", 3 << 16, "0", true},
  };
  for (Case const& c : cases) {
    delete_all_friskets(doc);
    std::string text = kSquareText;
    // Searches for the exact string of kSquareText, padding included; a change of that layout
    // makes find return npos and replace throw.
    text.replace(text.find("feather    0.00"), std::string("feather    0.00").size(),
                 std::string("feather ") + c.recorded);
    Bytes token;
    ASSERT_TRUE(parse(text, &token)) << c.name;
    feather_radius = c.shown;
    pen_type_choices = 0;
    auto recording = open_memory_writer(true);
    playback_state state;
    ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack, &state)) << c.name;
    EXPECT_EQ(pen_type_choices, c.afresh ? 1 : 0) << c.name;
    // Afresh, the shown feather comes from the document's paths as they were (none here).
    EXPECT_EQ(feather_radius, c.afresh ? 0 : c.shown) << c.name;
    // The document takes the token's own feather in every case, also when the shown one falls back
    // to 0: 2.5 gives 163840.
    EXPECT_EQ(doc->feather, int32_t(std::stod(c.recorded) * 65536)) << c.name;
    EXPECT_EQ(countqueue(&doc->friskets), 1) << c.name;
  }
}

// The recorded cpt lines show the control points and the mask shows the outline, so mapping one
// without the other fails the test.
TEST_F(FrisketSelectionToken, MappedCoordinatesMoveTheControlPointsWithTheOutline) {
  // A square drawn by control points, one of its sides bowed outward by its handles.
  const std::string text =
      "frisket_selection top 2 left 2 bottom 6 right 6 count 1 feather 0\n"
      "frisket cpoints 4 holes 0 bezier_closed control_points\n"
      "frisket_start_points\n"
      "cpt fl 0 x 2 y 2 c1x 2 c1y 2 c2x 2 c2y 2\n"
      "cpt fl 0 x 6 y 2 c1x 6 c1y 2 c2x 6 c2y 2\n"
      "cpt fl 0 x 6 y 6 c1x 6 c1y 6 c2x 6 c2y 6\n"
      "cpt fl 0 x 2 y 6 c1x 2 c1y 8 c2x 2 c2y 4\n"
      "frisket_end_points\n"
      "end_frisket\n"
      "frisket_selection_end\n";
  Bytes token;
  ASSERT_TRUE(parse(text, &token)) << script_parse_error().code;
  ScopedRestore keep_version(playback_script_version());
  // Without a version the playback records its own result, which is how the mapped control points
  // can be read back as text.
  playback_script_version() = 0;
  struct Case {
    const char* name;
    // Each case either moves or scales. The last point's c1y of 8 shows both: moved by 4 it gives
    // 12, doubled 16, and times 3 << 15, which is 1.5, it gives 12.
    int32_t origin_x, origin_y, scale_x, scale_y;  // where the recorded origin goes; 16.16 scales
    std::vector<std::string> recorded;             // the control points recorded anew
    Rect selection;                                // the selection's bounds
  } const cases[] = {
      {"moved by (10, 4)",
       10 << 16,
       4 << 16,
       1 << 16,
       1 << 16,
       {"cpt fl 0 x   12.000 y    6.000 c1x   12.000 c1y    6.000 c2x   12.000 c2y    6.000",
        "cpt fl 0 x   16.000 y    6.000 c1x   16.000 c1y    6.000 c2x   16.000 c2y    6.000",
        "cpt fl 0 x   16.000 y   10.000 c1x   16.000 c1y   10.000 c2x   16.000 c2y   10.000",
        "cpt fl 0 x   12.000 y   10.000 c1x   12.000 c1y   12.000 c2x   12.000 c2y    8.000"},
       Rect{6, 12, 10, 16}},
      {"doubled",
       0,
       0,
       2 << 16,
       2 << 16,
       {"cpt fl 0 x    4.000 y    4.000 c1x    4.000 c1y    4.000 c2x    4.000 c2y    4.000",
        "cpt fl 0 x   12.000 y    4.000 c1x   12.000 c1y    4.000 c2x   12.000 c2y    4.000",
        "cpt fl 0 x   12.000 y   12.000 c1x   12.000 c1y   12.000 c2x   12.000 c2y   12.000",
        "cpt fl 0 x    4.000 y   12.000 c1x    4.000 c1y   16.000 c2x    4.000 c2y    8.000"},
       Rect{4, 4, 12, 12}},
      {"halved across, stretched down by a half",
       0,
       0,
       1 << 15,
       3 << 15,
       {"cpt fl 0 x    1.000 y    3.000 c1x    1.000 c1y    3.000 c2x    1.000 c2y    3.000",
        "cpt fl 0 x    3.000 y    3.000 c1x    3.000 c1y    3.000 c2x    3.000 c2y    3.000",
        "cpt fl 0 x    3.000 y    9.000 c1x    3.000 c1y    9.000 c2x    3.000 c2y    9.000",
        "cpt fl 0 x    1.000 y    9.000 c1x    1.000 c1y   12.000 c2x    1.000 c2y    6.000"},
       Rect{3, 1, 9, 3}},
  };
  for (Case const& c : cases) {
    // One token plays three times on the same document, so paths and mask are emptied before each
    // round; otherwise a pixel from the case before could pass as selected.
    delete_all_friskets(doc);
    Rect whole{0, 0, 30, 40};
    clear_friskets(doc, &whole, false);
    playback_state state;
    state.map_coordinates = true;
    state.current_origin_x = c.origin_x;
    state.current_origin_y = c.origin_y;
    state.scale_x = c.scale_x;
    state.scale_y = c.scale_y;
    auto recording = open_memory_writer(true);
    ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack, &state)) << c.name;
    std::vector<std::string> recorded;
    std::istringstream lines(print(picturetest::bytes_of(*recording)));
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("cpt ")) recorded.push_back(line);
    EXPECT_EQ(recorded, c.recorded) << c.name;
    ASSERT_EQ(countqueue(&doc->friskets), 1) << c.name;
    // min_a is the left side and min_b the top, both 16.16; the shift drops the fraction.
    const Bounds& b = static_cast<frisket*>(doc->friskets.next)->bounds;
    EXPECT_EQ(b.min_a >> 16, c.selection.left) << c.name << ": the path's bounds follow its control points";
    EXPECT_EQ(b.min_b >> 16, c.selection.top) << c.name;
    // The mapped outline is drawn: a pixel inside it is selected, one beyond it is not.
    EXPECT_NE(mask(c.selection.top, c.selection.left), kUnselected) << c.name;
    // Four rows below and one column right of the expected bounds, which is still inside the 30 by
    // 40 document in all three cases: at most row 16 and column 17.
    EXPECT_EQ(mask(c.selection.bottom + 4, c.selection.right + 1), kUnselected) << c.name;
  }
}

}  // namespace
