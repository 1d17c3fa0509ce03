// Moving a selection kept as mask pixels by whole pixels: the mask and its bounds move (clipped to
// the picture) in one undo step, moves that leave nothing on the picture do nothing, and the step
// "translate_selection dx %d dy %d" prints, reads back, refuses damaged lines and plays back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "app/selection/SelectionHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/records/Frisket.h"
#include "picture/model/UndoFrame.h"
#include "picture/picture_test_support.h"
#include "picture/undo_test_support.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"
#include "selection/RemoveSelection.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionMemory.h"
#include "selection/SelectionTranslate.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"

namespace {

using picturetest::Bytes;

class TranslateSelection : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The base has already made a document; it is replaced by one of 30 rows and 40 columns, with
    // mask byte 255 everywhere.
    delete doc;
    doc = picturetest::make_document(30, 40, 0xFF808080);
    ASSERT_TRUE(frisket_init());
    app::install_undo_selection_hooks();
    // The step under test is the one handler registered, which is enough to parse, print and play
    // it.
    static script_handler const handlers[] = {proc_translate_sel};
    ASSERT_TRUE(initialize_scripts(handlers));
    canvas::main_buffer = doc;
    // A selection of mask pixels alone, without paths: rows 5-14, columns 10-19.
    for (short v = 5; v < 15; ++v) {
      // Each row is read, changed and written back whole, so that clearing the mask byte keeps the
      // colours.
      std::vector<uint32_t> row(size_t(doc->width));
      doc->color_db->pb_get(v, 0, doc->width, row.data());
      for (int h = 10; h < 20; ++h) row[size_t(h)] &= 0x00FFFFFFu;
      doc->color_db->pb_put(v, 0, doc->width, row.data());
    }
    // No line here assigns selection_bounds. The assertion below requires them to fit the pixels
    // just written, because the expected results of the moves are counted from rows 5 to 14 and
    // columns 10 to 19.
    dirty_selection(nullptr);
    doc->selection_active = 1;
    ASSERT_EQ(sides(doc->selection_bounds), sides(Rect{5, 10, 15, 20}));
  }
  // Everything that hangs on doc or was started on top of the base is taken down before the base's
  // own TearDown runs.
  void TearDown() override {
    destroy_selection_backup(doc);
    terminate_scripts();
    delete_all_friskets(doc);
    cleanup_edges(doc);
    frisket_term();
    UndoTest::TearDown();
  }
  uint32_t mask(int v, int h) { return picturetest::get_pixel(doc, kColourPlane, v, h) >> 24; }
  // The mask as one string per row, 's' where the byte is at most 127 and '.' elsewhere, so that a
  // failed comparison shows the shape.
  std::vector<std::string> selection() {
    std::vector<std::string> out;
    for (int v = 0; v < doc->height; ++v) {
      std::string row;
      for (int h = 0; h < doc->width; ++h) row += mask(v, h) <= 127 ? 's' : '.';
      out.push_back(row);
    }
    return out;
  }
  // The picture selection() would give for a rectangle. The rectangle may reach past the picture:
  // the loops cut it to the rows and columns that exist.
  std::vector<std::string> rect_rows(Rect r) {
    std::vector<std::string> out(size_t(doc->height), std::string(size_t(doc->width), '.'));
    for (int v = std::max<int>(r.top, 0); v < std::min<int>(r.bottom, doc->height); ++v)
      for (int h = std::max<int>(r.left, 0); h < std::min<int>(r.right, doc->width); ++h)
        out[size_t(v)][size_t(h)] = 's';
    return out;
  }
  static std::vector<short> sides(Rect const& r) { return {r.top, r.left, r.bottom, r.right}; }
  // The step's bytes for one script line, or none if the line is refused; the reason then stays in
  // script_parse_error() for the caller to read.
  static Bytes parsed(std::string const& line) {
    auto channel = open_memory_writer(false);
    if (!picturetest::parse_script_line(channel.get(), line)) return {};
    return picturetest::bytes_of(*channel);
  }
};

TEST_F(TranslateSelection, TheMaskAndItsBoundsMoveClippedToThePictureInOneUndoStep) {
  // The start is top 5, left 10, bottom 15, right 20. With dx 25 the sides become 35 and 45, and
  // 45 is cut to the width, 40. With dy -10 the top goes from -5 to 0. With dx 30 the left side
  // lands on 40 and with dy 26 the top lands on 31, so no pixel stays on the picture and the move
  // is refused.
  struct Case {
    const char* what;
    short dx, dy;
    bool moves;
    Rect bounds;  // after the move
  } const cases[] = {
      {"inside", 3, -2, true, {3, 13, 13, 23}},
      {"partly off the right: the bounds are clipped", 25, 0, true, {5, 35, 15, 40}},
      {"partly off the top", 0, -10, true, {0, 10, 5, 20}},
      {"exactly the picture's width to the right", 30, 0, false, {5, 10, 15, 20}},
      {"wholly off the bottom", 0, 26, false, {5, 10, 15, 20}},
      {"no move", 0, 0, false, {5, 10, 15, 20}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    auto const before = selection();
    // Kept as a pointer, so a refused move can be shown to have pushed no frame.
    undo_stack_entry const* top = top_undo_frame(doc);
    // The writer is not passed to sel_trans; it must be open before the call to catch the step
    // that the move records. A new one for each case keeps the lines apart.
    auto recording = open_memory_writer(true);
    EXPECT_EQ(sel_trans(doc, c.dx, c.dy), c.moves);
    EXPECT_EQ(sides(doc->selection_bounds), sides(c.bounds));
    std::string const recorded = picturetest::print_stream(picturetest::bytes_of(*recording));
    if (!c.moves) {
      EXPECT_EQ(selection(), before);
      EXPECT_EQ(top_undo_frame(doc), top) << "no undo step";
      EXPECT_EQ(recorded, "") << "nothing recorded";
      continue;
    }
    // The rectangle is given unclipped, unlike c.bounds, and rect_rows cuts it.
    EXPECT_EQ(selection(),
              rect_rows(Rect{short(5 + c.dy), short(10 + c.dx), short(15 + c.dy), short(20 + c.dx)}));
    EXPECT_EQ(recorded,
              "translate_selection dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy) + "\n");
    ASSERT_NE(top_undo_frame(doc), nullptr);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kTranslateSelectionMenuText);
    auto const moved = selection();
    // For the clipped moves this also has to bring back what was pushed off: after dx 25, five of
    // the ten columns were gone.
    undo(false);
    EXPECT_EQ(selection(), before) << "undone";
    EXPECT_EQ(sides(doc->selection_bounds), sides(Rect{5, 10, 15, 20}));
    redo();
    EXPECT_EQ(selection(), moved) << "redone";
    // The cases share one document, so the redone move is taken back and the next case starts from
    // the same selection.
    undo(false);
  }
}

TEST_F(TranslateSelection, TheStepPrintsReadsBackAndRefusesDamagedLines) {
  // The second line gives both ends of the 16-bit range and extra blanks, which printing reduces
  // to single ones. The refused lines each break one thing: a missing keyword or value, the order
  // dx then dy, the end of the line, or a number.
  struct Case {
    const char* line;
    const char* printed;  // null: refused with `error`
    short error;
  } const cases[] = {
      {"translate_selection dx 5 dy -3", "translate_selection dx 5 dy -3\n", 0},
      {"translate_selection   dx -32768 dy 32767 ", "translate_selection dx -32768 dy 32767\n", 0},
      {"translate_selection dx 5", nullptr, kParseErrorKeywordMissing},
      {"translate_selection dx", nullptr, kParseErrorValueMissing},
      {"translate_selection dy 5 dx 3", nullptr, kParseErrorWrongKeyword},
      {"translate_selection dx 1 dy 2 3", nullptr, kParseErrorNotAtLineEnd},
      {"translate_selection dx one dy 2", nullptr, kParseErrorNotANumber},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.line);
    Bytes const step = parsed(c.line);
    if (!c.printed) {
      EXPECT_TRUE(step.empty());
      // Read before the next line is parsed, while the error still belongs to this one.
      EXPECT_EQ(script_parse_error().code, c.error);
      continue;
    }
    // After the header there are four bytes, two for each distance.
    ASSERT_EQ(step.size(), size_t(kTokenHeaderSize + 4));
    EXPECT_EQ(picturetest::print_stream(step), c.printed);
  }
}

TEST_F(TranslateSelection, PlayedBackItMovesTheSameAndRecordsItselfOnce) {
  // The direct move gives the result to compare with; it is undone so that playback starts from
  // the same selection.
  sel_trans(doc, 4, 2);
  auto const direct = selection();
  Rect const direct_bounds = doc->selection_bounds;
  undo(false);
  Bytes const step = parsed("translate_selection dx 4 dy 2");
  // Opened after the direct move and the parsing, so it holds what playback records and nothing
  // else. A step recorded twice would print two lines.
  auto recording = open_memory_writer(true);
  EXPECT_TRUE(picturetest::run_stream(step, kHandlerPlayBack));
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)), "translate_selection dx 4 dy 2\n");
  EXPECT_EQ(selection(), direct);
  EXPECT_EQ(sides(doc->selection_bounds), sides(direct_bounds));
  // A token of the wrong length is neither printed nor played.
  Bytes damaged = step;
  // Byte 7 takes the new total, the header plus 6, to agree with the two bytes appended next. The
  // token is therefore complete in itself and fails for being longer than the header plus 4.
  damaged[7] = uint8_t(kTokenHeaderSize + 6);
  damaged.insert(damaged.end(), {0, 0});
  EXPECT_FALSE(picturetest::run_stream(damaged, kHandlerPlayBack));
  EXPECT_EQ(selection(), direct);
  // Without a document the step does nothing and counts as handled.
  canvas* kept = canvas::main_buffer;
  canvas::main_buffer = nullptr;
  EXPECT_TRUE(picturetest::run_stream(step, kHandlerPlayBack));
  // Put back before TearDown, which should find the same current document as in the other tests.
  canvas::main_buffer = kept;
}

}  // namespace

namespace {

// A layer about to float without a selection of its own gets one rectangle over all of it, drawn
// into its mask; a layer that uses its mask, has paths or is of another kind gets none.
TEST_F(TranslateSelection, AFloatingLayerWithoutASelectionGetsOneRectangleOverItAll) {
  struct Case {
    const char* what;
    unsigned short kind;
    bool uses_mask, has_path;
    bool given;
  } const cases[] = {
      {"an image layer", kCruiserImageLayer, false, false, true},
      {"a watercolour layer", kCruiserWatercolour, false, false, true},
      {"a layer using its mask", kCruiserImageLayer, true, false, false},
      {"a layer with a path", kCruiserImageLayer, false, true, false},
      {"a liquid-ink layer", kCruiserLiquidInk, false, false, false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    // Twelve rows by twenty columns with mask byte 255, so no pixel is selected at first.
    layer* l = picturetest::make_layer(0, 0, 12, 20, 0xFF102030);
    l->kind = c.kind;
    l->use_mask = c.uses_mask;
    if (c.has_path) insqueue(l->friskets.prev, new frisket);
    // One for the layer with a path and zero for the others; a layer that is refused must keep
    // that number.
    int const before = countqueue(&l->friskets);
    // Both flags start opposite to what a given rectangle leaves, 1 and 0, so a change or the lack
    // of one can be seen.
    doc->current_use_mask = 0;
    doc->current_mask_inverted = 1;
    force_floating_frisket(doc, l);
    if (!c.given) {
      EXPECT_EQ(countqueue(&l->friskets), before);
      EXPECT_EQ(doc->current_mask_inverted, 1);
    } else {
      ASSERT_EQ(countqueue(&l->friskets), 1);
      auto* f = static_cast<frisket*>(l->friskets.next);
      EXPECT_EQ(f->flags, kFrisketRendered | kFrisketSelected);
      ASSERT_EQ(f->npoints, 4);
      // Path coordinates are pixels times 65536: 20 becomes 1310720 and 12 becomes 786432.
      int32_t const w = 20 << 16, h = 12 << 16;
      // Ten values are five pairs, horizontal first, although npoints is 4: the first corner is
      // stored again after the last to close the outline.
      std::vector<int32_t> const points(f->points, f->points + 10);
      EXPECT_EQ(points, (std::vector<int32_t>{0, 0, w, 0, w, h, 0, h, 0, 0}))
          << "closed, clockwise on screen";
      EXPECT_EQ(f->bounds, (Bounds{0, 0, w, h}));
      EXPECT_EQ(l->use_mask, 1);
      EXPECT_EQ(doc->current_use_mask, 1);
      EXPECT_EQ(doc->current_mask_inverted, 0);
      // Row 11, column 19 is the last pixel of the layer. Its byte was 255, so 0 shows that the
      // rectangle was drawn into the mask right up to the bottom and right edges.
      EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 11, 19) >> 24, 0u) << "its far corner is selected";
    }
    // The queue's head is part of the layer, so the paths are freed while the layer still exists.
    free_frisket_queue(&l->friskets);
    dispose_picture(l);
  }
}

}  // namespace
