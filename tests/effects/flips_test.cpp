// The flips: which pixels move and which bytes stay, layers replaced by mirrored copies, canvas
// flips that undo themselves when done twice, one step for the half turn, and failures (no row
// buffer, a stop request) that leave the document, the undo list and the script as they were.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/orientation/Flips.h"
#include "effects/core/RowBuffer.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/records/Frisket.h"
#include "picture/tree/LayerVisitors.h"
#include "raster/Queue.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"

namespace effecttest {
namespace {

// Runs the flip commands on a small document and compares the result, pixel by pixel, with a copy
// taken just before the call. A test paints the canvas or a layer so that a moved value can be
// told from one that stayed, takes the copy, runs the command and reads the state back through At,
// LayerAt or All. The document, the script recording and the host log are shared by all steps of a
// test, so a recording checked at its end holds every command and undo so far, in order. Rect is
// written top, left, bottom, right, while the pixel helpers take x before y.
class FlipsTest : public EffectDocument {
 protected:
  // The origin is the document position minus the content offset, so origin plus content offset
  // gives the corner of r. The layer goes in at the tail of the ring, which makes it
  // last_member(); it becomes neither current nor selected here.
  layer* AddLayer(Rect r, uint32_t fill) {
    layer* l = make_floating_picture(doc, &r, fill);
    EXPECT_NE(l, nullptr);
    l->bounds = r;
    l->origin_h = short(r.left - l->content_left);
    l->origin_v = short(r.top - l->content_top);
    l->opacity = 65535;
    insqueue(doc->members.prev, l);
    return l;
  }
  // x and y count from the corner of the layer's content, not from the document; the store itself
  // takes the row first.
  uint32_t LayerAt(const layer* l, int x, int y) const {
    return l->color_db->GetPixel(y + l->content_top, x + l->content_left);
  }
  // Every pixel gets its own word, and the top byte varies by column too: x 4, y 2 gives
  // 0x44000204. A mirror that left the top byte behind would therefore show, since in a layer that
  // byte must travel with the colour.
  void PaintLayer(layer* l) {
    const short w = short(l->bounds.right - l->bounds.left), h = short(l->bounds.bottom - l->bounds.top);
    for (short y = 0; y < h; ++y)
      for (short x = 0; x < w; ++x) {
        uint32_t v = uint32_t(0x40 + x) << 24 | uint32_t(y << 8 | x);
        l->color_db->pb_put(y + l->content_top, x + l->content_left, 1, &v);
      }
  }
  // The allocator found at the start, so that a table of cases can switch back to it after a
  // failing one.
  const effects::RowAllocator allocator_default = effects::row_allocator;
  ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
};

TEST_F(FlipsTest, ARectangleMirrorsItsColourAndKeepsEveryTopByte) {
  struct Case {
    const char* name;
    bool horizontal;
    Rect r;
  } const cases[] = {
      {"odd width", true, {2, 3, 7, 8}},  // 5 wide: the middle column stays
      {"even width", true, {0, 0, 4, 6}},
      {"odd height", false, {1, 1, 6, 4}},  // 5 high: the middle row stays
      {"even height", false, {10, 10, 14, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint();
    // With the same top byte everywhere, a flip that moved whole words would pass unnoticed.
    for (int y = 0; y < kHeight; ++y)  // a selection byte that differs from pixel to pixel
      for (int x = 0; x < kWidth; ++x) Put(x, y, (At(x, y) & 0xFFFFFF) | uint32_t((x * 5 + y) & 0x7F) << 24);
    const std::vector<uint32_t> before = All();
    SelectRectangle(c.r);
    c.horizontal ? do_flip_horizontal() : do_flip_vertical();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = y >= c.r.top && y < c.r.bottom && x >= c.r.left && x < c.r.right;
        int sx = x, sy = y;
        // For columns 3 to 7 (left 3, right 8) this is 10 - x: column 3 takes from 7, column 5
        // from itself. The -1 is there because right is the first column outside.
        if (inside && c.horizontal) sx = c.r.left + c.r.right - 1 - x;
        if (inside && !c.horizontal) sy = c.r.top + c.r.bottom - 1 - y;
        const uint32_t was = before[size_t(y * kWidth + x)], from = before[size_t(sy * kWidth + sx)];
        // The top byte is expected from the pixel's own place and the colour from its mirror.
        // Outside the rectangle both are the same pixel, so this also demands that nothing there
        // changes.
        ASSERT_EQ(At(x, y), (was & 0xFF000000u) | (from & 0x00FFFFFFu)) << x << "," << y;
      }
    ASSERT_NE(top_undo_frame(doc), nullptr);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id,
              c.horizontal ? kMenuTextFlipHorizontal : kMenuTextFlipVertical);
    undo(false);
    EXPECT_EQ(All(), before);
  }
  // Each flip, then the Undo that took it back.
  Bytes want;
  // Four cases give four pairs: 46 for horizontal, 45 for vertical, each followed by 35 for the
  // undo. The token's high byte comes first.
  for (uint8_t token : {46, 35, 46, 35, 45, 35, 45, 35})
    want.insert(want.end(), {0, token, 0, 0, 0, 0, 0, 8});
  EXPECT_EQ(bytes_of(*recording), want);
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(FlipsTest, ALayerIsReplacedByAMirroredCopyThatUndoTakesBack) {
  layer* l = AddLayer(Rect{5, 7, 10, 12}, 0);
  PaintLayer(l);
  set_floating_picture(doc, l);
  // The layer is both current and selected, so the flip acts on it and not on the canvas.
  l->selected = true;
  do_flip_horizontal();
  auto* copy = static_cast<layer*>(doc->current_layer);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, l);
  // The layer is mirrored within its own bounds, so it stays where it was in the document.
  EXPECT_EQ(copy->bounds.left, 7);
  EXPECT_EQ(copy->bounds.right, 12);
  // Whole words are compared, top byte included: column 0 of the copy must hold 0x44 there, from
  // column 4. The original is still readable because undo needs it.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(LayerAt(copy, x, y), LayerAt(l, 4 - x, y)) << x << "," << y;
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextFlipHorizontal);
  undo(false);
  // First in the ring, with the ring's head right after it: the original is back as the only
  // member.
  EXPECT_EQ(doc->first_member(), l);
  EXPECT_EQ(l->next, &doc->members) << "the copy is gone";
  EXPECT_EQ(bytes_of(*recording), (Bytes{0, 46, 0, 0, 0, 0, 0, 8, 0, 35, 0, 0, 0, 0, 0, 8}));
}

// A selection path of the document: a triangle with a closing point.
frisket* AddPath(canvas* doc) {
  auto* f = new frisket;
  // Three points are counted but four are stored, the fourth repeating the first to close the
  // outline.
  f->npoints = 3;
  f->points = static_cast<int32_t*>(std::calloc(8, sizeof(int32_t)));
  // Pairs of x then y in 16.16 fixed point, so 1 << 16 is the position 1.
  const int32_t xy[8] = {1 << 16, 2 << 16, 10 << 16, 2 << 16, 4 << 16, 9 << 16, 1 << 16, 2 << 16};
  std::copy(xy, xy + 8, f->points);
  insqueue(doc->friskets.prev, f);
  return f;
}

TEST_F(FlipsTest, FlippingTheCanvasTwiceGivesTheDocumentBack) {
  Paint();
  layer* l = AddLayer(Rect{3, 4, 9, 14}, 0);
  PaintLayer(l);
  frisket* path = AddPath(doc);
  // The numbers are copied because a flip rewrites the path's own array, and comparing through the
  // pointer would compare it with itself.
  const std::vector<int32_t> points(path->points, path->points + 8);
  const std::vector<uint32_t> before = All();
  for (bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    // With false a flip stands alone and is recorded; the half turn passes true.
    horizontal ? do_flip_canvas_horizontal(false) : do_flip_canvas_vertical(false);
    // Looked up again after each flip, since a flip can put a copy in the layer's place and l
    // would then be the old one.
    auto* once = static_cast<layer*>(doc->last_member());
    ASSERT_NE(once, nullptr);
    if (horizontal) {
      // Columns 4 to 13 land at kWidth - 14 to kWidth - 5: the old right edge becomes the new left
      // one.
      EXPECT_EQ(once->bounds.left, kWidth - 14);
      EXPECT_EQ(once->bounds.right, kWidth - 4);
      EXPECT_EQ(At(0, 0) & 0xFFFFFF, before[kWidth - 1] & 0xFFFFFF);
    } else {
      EXPECT_EQ(once->bounds.top, kHeight - 9);
      EXPECT_EQ(At(0, 0) & 0xFFFFFF, before[size_t((kHeight - 1) * kWidth)] & 0xFFFFFF);
    }
    horizontal ? do_flip_canvas_horizontal(false) : do_flip_canvas_vertical(false);
    auto* twice = static_cast<layer*>(doc->last_member());
    EXPECT_EQ(twice->bounds.left, 4);
    EXPECT_EQ(twice->bounds.top, 3);
    // Where the layer's content lies in the document (its store's margin may differ).
    EXPECT_EQ(twice->origin_h + twice->content_left, l->origin_h + l->content_left);
    EXPECT_EQ(twice->origin_v + twice->content_top, l->origin_v + l->content_top);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_EQ(LayerAt(twice, x, y), LayerAt(l, x, y)) << x << "," << y;
    EXPECT_EQ(All(), before);
    EXPECT_EQ(std::vector<int32_t>(path->points, path->points + 8), points);
  }
  // Tokens above 255 need both bytes: 1, 81 is 337 and 1, 82 is 338. Each flip is recorded twice,
  // as no undo took part.
  EXPECT_EQ(bytes_of(*recording), (Bytes{1, 81, 0, 0, 0, 0, 0, 8, 1, 81, 0, 0, 0, 0, 0, 8,
                                         1, 82, 0, 0, 0, 0, 0, 8, 1, 82, 0, 0, 0, 0, 0, 8}));
}

TEST_F(FlipsTest, AShapedSelectionIsLiftedIntoALayerThatIsMirrored) {
  Paint();
  // Selected: the left half of rows 2 to 5 of columns 10 to 19 (mask byte 0); the rest is outside.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool in = y >= 2 && y < 6 && x >= 10 && x < 15;
      // Here a top byte of 0 means selected and 0xFF means not.
      Put(x, y, (in ? 0u : 0xFF000000u) | (At(x, y) & 0xFFFFFF));
    }
  // The colour that the lifted pixels leave behind on the canvas, checked at column 10 below.
  doc->paper_color = 0x00FFFFFF;
  // The bounds span ten columns although only the left five are selected, so mirroring must carry
  // the pixels over to the right half.
  SelectShape(Rect{2, 10, 6, 20});
  const std::vector<uint32_t> before = All();
  do_flip_horizontal();
  auto* lifted = static_cast<layer*>(doc->current_layer);
  ASSERT_NE(lifted, nullptr) << "the selection became a layer";
  EXPECT_EQ(lifted->bounds.left, 10);
  EXPECT_EQ(lifted->bounds.right, 20);
  // Mirrored within its 10 columns: the selected pixel of column 10 now shows at column 19.
  EXPECT_EQ(LayerAt(lifted, 9, 0) & 0xFFFFFF, before[size_t(2 * kWidth + 10)] & 0xFFFFFF);
  EXPECT_EQ(LayerAt(lifted, 9, 0) >> 24, 0u) << "opaque where it was selected";
  // Column 0 now shows what was column 19, which lay outside the selection.
  EXPECT_EQ(LayerAt(lifted, 0, 0) >> 24, 0xFFu) << "transparent where it was not";
  EXPECT_EQ(At(10, 2) & 0xFFFFFF, 0xFFFFFFu) << "the canvas is cleared under the selection";
  EXPECT_EQ(At(16, 2), before[size_t(2 * kWidth + 16)]) << "and kept outside it";
  // Two steps were made, the lift and the flip, so it takes two undos to get back to the canvas
  // without a layer.
  undo(false);
  undo(false);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(doc->first_member(), nullptr) << "the lifted layer is gone";
}

TEST_F(FlipsTest, MaskChannelsMirrorWithTheCanvasAndInMaskMode) {
  Paint();
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  // A mask value travels in the top byte of the word, both when read here and when written below.
  auto value = [&](int x, int y) {
    uint32_t v = 0;
    get_mask_span(channel, short(y), short(x), 1, &v, 3);
    return v >> 24;
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint32_t v = uint32_t((x * 4 + y) & 0xFF) << 24;
      put_mask_span(channel, short(y), short(x), 1, &v, 3);
    }
  const std::vector<uint32_t> colour = All();
  // Every value against the one it came from, mirrored across columns or rows.
  auto mirrored = [&](bool horizontal) {
    // Misses are counted rather than asserted, because an ASSERT cannot be used in a function that
    // returns a value.
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int sx = horizontal ? kWidth - 1 - x : x, sy = horizontal ? y : kHeight - 1 - y;
        wrong += value(x, y) != uint32_t((sx * 4 + sy) & 0xFF);
      }
    return wrong;
  };
  // The channel selected: Flip Horizontal mirrors its values and leaves the colour.
  mask_entry* row = new_mask(doc, doc, kMaskUser, nullptr, channel);
  // With a channel selected the flips work on its values instead of the picture.
  select_mask(doc, row);
  do_flip_horizontal();
  EXPECT_EQ(value(0, 3), uint32_t(((kWidth - 1) * 4 + 3) & 0xFF));
  EXPECT_EQ(mirrored(true), 0);
  EXPECT_EQ(All(), colour);
  undo(false);
  // Column 0 of row 3 was painted 0 * 4 + 3.
  EXPECT_EQ(value(0, 3), 3u);
  // Flip Vertical mirrors its rows and leaves the colour too.
  do_flip_vertical();
  // Row 0 now holds what the last row had: 28 for column 7, plus kHeight - 1.
  EXPECT_EQ(value(7, 0), uint32_t((7 * 4 + kHeight - 1) & 0xFF));
  EXPECT_EQ(value(7, kHeight - 1), uint32_t(7 * 4));
  EXPECT_EQ(mirrored(false), 0);
  EXPECT_EQ(All(), colour);
  undo(false);
  EXPECT_EQ(value(7, 0), uint32_t(7 * 4));
  select_mask(doc, nullptr);
  // Not selected: the canvas flip mirrors it with the picture, and undo takes both back.
  ScopedHook<UndoHooks> undoHooks{undo_hooks(), undo_hooks()};
  ScopedHook<CanvasHooks> canvasHooks{canvas_hooks(), canvas_hooks()};
  // Installed after the two scoped copies of the hooks were made, so that the change ends with
  // this test. The flips of the selected channel above ran before this call.
  app::install_mask_hooks();
  auto values = [&] {
    std::vector<uint32_t> all;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) all.push_back(value(x, y));
    return all;
  };
  const std::vector<uint32_t> before = values();
  do_flip_canvas_vertical(false);
  EXPECT_EQ(value(5, 0), uint32_t((5 * 4 + kHeight - 1) & 0xFF));
  EXPECT_EQ(mirrored(false), 0);
  undo(false);
  EXPECT_EQ(values(), before);
  EXPECT_EQ(All(), colour);
}

TEST_F(FlipsTest, PathsMirrorAboutTheRectanglesCentre) {
  frisket* path = AddPath(doc);
  const Rect r{0, 0, 20, 30};
  flip_frisket_queue(&doc->friskets, &r, true);
  // A point is a position, not a pixel, so the mirror is left + right - x with no -1: 30 - 1 = 29,
  // and 30 - 10 = 20 for the next point.
  EXPECT_EQ(path->points[0], 29 << 16);
  EXPECT_EQ(path->points[2], 20 << 16);
  EXPECT_EQ(path->points[6], 29 << 16) << "the closing point too";
  EXPECT_EQ(path->points[1], 2 << 16) << "y stays";
  flip_frisket_queue(&doc->friskets, &r, false);
  // About the rectangle's height, the third point's y of 9 becomes 20 - 9 = 11.
  EXPECT_EQ(path->points[5], 11 << 16);
}

TEST_F(FlipsTest, TheHalfTurnIsOneStepAndRecordsNoFlip) {
  Paint();
  const std::vector<uint32_t> before = All();
  do_flip_canvas_horizontal(true);
  do_flip_canvas_vertical(true);
  // Both halves share one undo frame, so the single undo below must bring everything back.
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextRotateHalfTurn);
  // Mirrored both ways, the first pixel is the one that was last.
  EXPECT_EQ(At(0, 0) & 0xFFFFFF, before.back() & 0xFFFFFF);
  EXPECT_TRUE(bytes_of(*recording).empty());
  undo(false);
  EXPECT_EQ(All(), before);
}

void* NoMemory(std::size_t) { return nullptr; }

TEST_F(FlipsTest, APixelPassThatCannotFinishLeavesEverythingAsItWas) {
  struct Case {
    const char* name;
    bool noMemory;  // else a stop request after a few rows
    // A plain function pointer: the canvas flips take an argument, so lambdas without captures
    // supply it.
    void (*command)();
  } const cases[] = {
      {"selection flip without a row", true, do_flip_horizontal},
      {"selection flip stopped", false, do_flip_vertical},
      {"canvas flip without a row", true, [] { do_flip_canvas_horizontal(false); }},
      {"canvas flip stopped", false, [] { do_flip_canvas_vertical(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint();
    layer* l = AddLayer(Rect{3, 4, 9, 14}, 0);
    PaintLayer(l);
    const std::vector<uint32_t> before = All();
    // Clears the alerts of the case before, which would otherwise count in this one.
    log = HostLog{};
    // Both switches are set for every case, so neither the failing allocator nor the stop carries
    // over into the next.
    effects::row_allocator = c.noMemory ? NoMemory : allocator_default;
    log.stopAfter = c.noMemory ? -1 : 3;
    c.command();
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    EXPECT_EQ(doc->last_member(), l) << "the layer is neither replaced nor moved";
    EXPECT_EQ(l->bounds.left, 4);
    EXPECT_TRUE(bytes_of(*recording).empty());
    // The stop flag must be down again, or it would still stand when the next command starts.
    EXPECT_FALSE(effects::aborted);
    // Lack of memory is reported once; a stop was the user's wish and stays silent.
    EXPECT_EQ(log.alerts, c.noMemory ? std::vector<short>{kAlertEffectOutOfMemory} : std::vector<short>{});
    // Unlinked before it is disposed of, so that the ring never points at a freed layer and the
    // next case starts without it.
    remqueue(l);
    dispose_picture(l);
  }
}

TEST_F(FlipsTest, WithoutADocumentNothingHappens) {
  canvas::main_buffer = nullptr;
  do_flip_horizontal();
  do_flip_vertical();
  do_flip_canvas_horizontal(false);
  do_flip_canvas_vertical(false);
  // Put back before the checks, so that the fixture has its document again.
  canvas::main_buffer = doc;
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(FlipsTest, TheTokensNeedADocumentAndTakeNothingAfterTheirKeyword) {
  script_handler const handlers[] = {proc_flip_horizontal, proc_flip_vertical, proc_flip_canvas_horizontal,
                                     proc_flip_canvas_vertical};
  ASSERT_TRUE(initialize_scripts(handlers));
  struct Case {
    const char* keyword;
    uint16_t token;
  } const cases[] = {{"flip_horizontal", 46},
                     {"flip_vertical", 45},
                     {"flip_canvas_horizontal", 337},
                     {"flip_canvas_vertical", 338}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(script_tables()->to_table[c.token].requirements, kNeedsDocument);
    const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword(c.keyword))];
    // What follows the keyword on its line: blanks up to the carriage return count as nothing.
    std::string line = "  \r";
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
    // The parsed text must give the same eight bytes that the command itself records.
    EXPECT_EQ(bytes_of(*writer), (Bytes{uint8_t(c.token >> 8), uint8_t(c.token), 0, 0, 0, 0, 0, 8}));
    std::string extra = " sideways\r";
    cursor = extra.data();
    // A fresh writer, so that its being empty shows the refused line wrote nothing, not even the
    // token.
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &cursor, false));
    EXPECT_TRUE(bytes_of(*refused).empty());
  }
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
