// The incremental selection token ("incremental_frisket_selection"): one path and how it joins the
// selection. Its text reads back to the same text, damaged text writes nothing, and played it
// replaces, adds to or takes away from the selection — into the paths, or straight into the mask
// of a selection kept as pixels alone.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ScopedRestore.h"
#include "app/selection/SelectionHooks.h"
#include "frisket_test_support.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSelectionRecorder.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/IncrementalSelectionToken.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/SelectionMemory.h"

namespace {

using frisket_test::Outline;
using picturetest::Bytes;

// Follows the token for one path joining the selection through its forms: recorded from a path,
// printed as text, parsed back into bytes and played into a document. Text built by squareText
// goes through parse(), and play() runs the resulting bytes on the fixture's 30 by 40 document.
// Outcomes are read from the path queue and from the top byte of the colour plane, where this
// value means unselected. The selection may exist as paths plus mask or as mask pixels alone, and
// the playing tests cover both.
constexpr uint32_t kUnselected = 0xFF;

// Builds the text exactly as the printer lays it out, so it serves as input and as expected
// output. The four corners and the repeated first one make five points, and without create_undo
// the first line keeps a trailing blank. The op is written as given, which lets a test pass one
// that is out of range.
std::string squareText(int op, bool create_undo, int left, int top, int right, int bottom) {
  std::ostringstream t;
  t << "incremental_frisket_selection op " << op << (create_undo ? " create_undo" : " ") << "\n"
    << "frisket points 5 holes 0\n"
    << "frisket_start_points\n";
  const int xs[] = {left, right, right, left, left}, ys[] = {top, top, bottom, bottom, top};
  for (int i = 0; i < 5; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "  fpnt x %7.2f y %7.2f\n", double(xs[i]), double(ys[i]));
    t << line;
  }
  t << "frisket_end_points\nend_frisket\nfrisket_selection_end\n";
  return t.str();
}

class IncrementalSelectionToken : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The base fixture's document is replaced by one of known size whose top byte of 0xFF leaves
    // every pixel unselected.
    delete doc;
    doc = picturetest::make_document(30, 40, 0xFF808080);
    ASSERT_TRUE(frisket_init());
    app::install_undo_selection_hooks();
    static script_handler const handlers[] = {proc_incremental_frisket_selection};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
  }
  void TearDown() override {
    terminate_scripts();
    // Paths and edges hang on the document, so they go before the base TearDown runs.
    delete_all_friskets(doc);
    cleanup_edges(doc);
    frisket_term();
    UndoTest::TearDown();
  }
  // Appends a path and renders it, so the selection exists both as a path and in the mask. Tests
  // of a pixel selection then delete the paths and keep the mask.
  void selectSquare(double left, double top, double right, double bottom) {
    insqueue(doc->friskets.prev, Outline({{left, top}, {right, top}, {right, bottom}, {left, bottom}},
                                         kFrisketRendered | kFrisketSelected));
    frisket_bounds_queue(&doc->friskets, false);
    Rect changed{0, 0, 0, 0};
    ASSERT_TRUE(render_frisket_queue(doc, &doc->friskets, &changed));
  }
  // Hands the first line to the parser and the rest to the script input stream, from which the
  // parser takes the following lines. Text without a newline is all first line, with an empty
  // rest. The stream is closed again before the local it reads from goes out of scope.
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
  // Row first, then column.
  uint32_t mask(int v, int h) { return picturetest::get_pixel(doc, kColourPlane, v, h) >> 24; }
  bool play(std::string const& text) {
    Bytes token;
    if (!parse(text, &token)) return false;
    playback_state state;
    return picturetest::run_stream(token, kHandlerPlayBack, &state);
  }
};

TEST_F(IncrementalSelectionToken, ARecordedPathPrintsAndItsTextReadsBack) {
  // The recorder is not handed this writer but finds it as the open recording, so it must be
  // opened before the call.
  auto recording = open_memory_writer(true);
  frisket* f = Outline({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, kFrisketRendered | kFrisketSelected);
  rec_incremental_frisket_selection(f, 2, true);
  // Freed before the token is printed, which shows that the token carries its own copy of the
  // points.
  freefrisket(f);
  const Bytes token = picturetest::bytes_of(*recording);
  ASSERT_GE(token.size(), 8u);
  // The first two bytes hold the token's number, high byte first: 1 * 256 + 37 = 293.
  EXPECT_EQ(token[0] * 256 + token[1], 293);
  const std::string expected = squareText(2, true, 10, 10, 20, 20);
  EXPECT_EQ(print(token), expected);
  Bytes parsed;
  ASSERT_TRUE(parse(expected, &parsed)) << script_parse_error().code;
  EXPECT_EQ(print(parsed), expected);
  EXPECT_EQ(print(parsed).find("op 0"), std::string::npos);
  Bytes plain;
  ASSERT_TRUE(parse(squareText(0, false, 1, 1, 2, 2), &plain));
  EXPECT_TRUE(print(plain).starts_with("incremental_frisket_selection op 0 \n")) << "the trailing blank";
  Bytes beyond;
  // The op is capped, not wrapped: keeping the low three bits of 9 would give 1 instead of 7.
  ASSERT_TRUE(parse(squareText(9, false, 1, 1, 2, 2), &beyond));
  EXPECT_TRUE(print(beyond).starts_with("incremental_frisket_selection op 7 \n"))
      << "an op beyond 7 is held to 7";
}

TEST_F(IncrementalSelectionToken, DamagedTextIsRefusedAndWritesNothing) {
  // Each row below damages this text in one place, so a refusal comes from that damage alone.
  const std::string good = squareText(1, false, 1, 1, 5, 5);
  struct Case {
    const char* name;
    std::string text;
  } const cases[] = {
      {"no op", "incremental_frisket_selection create_undo\n" + good.substr(good.find('\n') + 1)},
      {"no end line", good.substr(0, good.find("frisket_selection_end"))},
      {"no path", "incremental_frisket_selection op 1\nfrisket_selection_end\n"},
      {"something behind the end line", good.substr(0, good.size() - 1) + " 1\n"},
  };
  for (Case const& c : cases) {
    Bytes token;
    EXPECT_FALSE(parse(c.text, &token)) << c.name;
    // parse() copies out the writer's bytes on failure too, so an empty token shows that no
    // partial one was left behind.
    EXPECT_TRUE(token.empty()) << c.name;
  }
}

TEST_F(IncrementalSelectionToken, PlayedItReplacesAddsToOrTakesAwayFromTheSelection) {
  struct Case {
    const char* name;
    int op;
    bool raster;        // the selection kept as mask pixels alone
    int paths;          // selection paths afterwards
    bool old_selected;  // a pixel of the old square (2..8) afterwards
    bool new_selected;  // a pixel of the played square's part outside the old one
    bool overlap;       // a pixel inside both
  } const cases[] = {
      {"replace", 0, false, 1, false, true, true},
      {"add", 1, false, 2, true, true, true},
      {"an op of 5 adds", 5, false, 2, true, true, true},
      {"subtract", 2, false, 2, true, false, false},
      {"add into a mask", 1, true, 0, true, true, true},
      {"subtract from a mask", 2, true, 0, true, false, false},
      {"replace a mask", 0, true, 1, false, true, true},
  };
  // The old square covers 2..8 and the played one 5..14, so (3, 3) lies in the old one alone, (12,
  // 12) in the new one alone, (6, 6) in both and (20, 20) in neither. Subtracting from paths still
  // ends with two, since the subtracting path joins the queue; adding to or subtracting from a
  // pixel selection leaves none.
  for (Case const& c : cases) {
    delete_all_friskets(doc);
    Rect whole{0, 0, 30, 40};
    clear_friskets(doc, &whole, false);
    selectSquare(2, 2, 8, 8);
    if (c.raster) {
      delete_all_friskets(doc);
      // With the paths gone, this marks the remaining mask pixels as the selection itself.
      doc->mask_selection = 1;
      doc->selection_rendered = 0;
    }
    // Guards the set-up: the mask must have survived the deletion of the paths, or the later
    // checks would prove nothing.
    ASSERT_NE(mask(3, 3), kUnselected) << c.name;
    // Opened after the set-up, so the bytes compared below come from the playback.
    auto recording = open_memory_writer(true);
    ASSERT_TRUE(play(squareText(c.op, false, 5, 5, 14, 14))) << c.name;
    EXPECT_EQ(countqueue(&doc->friskets), c.paths) << c.name;
    EXPECT_EQ(mask(3, 3) != kUnselected, c.old_selected) << c.name;
    EXPECT_EQ(mask(12, 12) != kUnselected, c.new_selected) << c.name;
    EXPECT_EQ(mask(6, 6) != kUnselected, c.overlap) << c.name;
    EXPECT_EQ(mask(20, 20), kUnselected) << c.name;
    EXPECT_TRUE(doc->changed) << c.name;
    const Bytes again = picturetest::bytes_of(*recording);
    ASSERT_GE(again.size(), 8u) << c.name << ": the played token is recorded again";
    EXPECT_EQ(again[0] * 256 + again[1], 293) << c.name;
  }
}

TEST_F(IncrementalSelectionToken, WithCreateUndoUndoBringsTheSelectionBack) {
  for (bool raster : {false, true}) {
    delete_all_friskets(doc);
    Rect whole{0, 0, 30, 40};
    clear_friskets(doc, &whole, false);
    selectSquare(2, 2, 8, 8);
    if (raster) {
      delete_all_friskets(doc);
      doc->mask_selection = 1;
    }
    // The added square at 10..14 does not touch the old one at 2..8, so one pixel of each tells
    // after the undo which of the two is still selected.
    ASSERT_TRUE(play(squareText(1, true, 10, 10, 14, 14))) << raster;
    ASSERT_NE(mask(12, 12), kUnselected) << raster;
    undo(false);
    EXPECT_EQ(mask(12, 12), kUnselected) << raster << ": the added square is gone";
    EXPECT_NE(mask(3, 3), kUnselected) << raster << ": the old selection stays";
  }
}

TEST_F(IncrementalSelectionToken, ADamagedTokenOrNoMemoryLeavesTheSelection) {
  static std::vector<short> alerts;
  alerts.clear();
  ScopedRestore keep_alert(picture_hooks().stop_alert);
  picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
  ScopedRestore keep_memory(selection_memory().source);
  ScopedRestore keep_aborted(playback_globals().aborted);
  selectSquare(2, 2, 8, 8);
  Bytes token;
  ASSERT_TRUE(parse(squareText(0, false, 10, 10, 14, 14), &token));
  Bytes damaged = token;
  damaged[10] ^= 0xFF;  // the block's tag
  playback_state state;
  // A damaged token fails without an alert, unlike the memory failure below.
  EXPECT_FALSE(picturetest::run_stream(damaged, kHandlerPlayBack, &state));
  EXPECT_TRUE(print(damaged).starts_with("(failed)"));
  EXPECT_TRUE(alerts.empty());

  selection_memory().source = [](std::size_t) -> void* { return nullptr; };
  EXPECT_FALSE(picturetest::run_stream(token, kHandlerPlayBack, &state));
  // Put back to null before the checks, so that the failing source covers this one playback and
  // nothing after it.
  selection_memory().source = nullptr;
  EXPECT_EQ(alerts, std::vector<short>{11});
  EXPECT_TRUE(playback_globals().aborted);
  // An op of 0 replaces the selection, so one path and a selected old pixel show that the failure
  // left the old selection in place.
  EXPECT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_NE(mask(3, 3), kUnselected);
  EXPECT_EQ(mask(12, 12), kUnselected);
}

}  // namespace
