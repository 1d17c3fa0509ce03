// Canvas size and crop: the document or the selected layer grows or is cut by four margins, its
// pixels kept in register; undo and redo exchange the stores back and forth and move the layers,
// paths and channels with them; the dialog asks for the margins; the two tokens read, print and
// play back their margins.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "app/effects/EffectDialogs.h"
#include "effect_document.h"
#include "effects/core/RowBuffer.h"
#include "headless_dialogs.h"
#include "effects/canvas/CanvasSize.h"
#include "effects/canvas/Trim.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/records/Frisket.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {
namespace {

// Added document pixels are compared with this colour under a top byte of 0xFF. Painted pixels
// hold their index, below 2400 for 60 x 40, so paper cannot be mistaken for kept content.
constexpr uint32_t kPaper = 0x00123456;

// Shared ground for the resize and trim tests. Every pixel is given a value that names its old
// position, so a test can work out from a new coordinate which old pixel must be there, or that it
// must be empty. Most tests drive canvas_size with its first argument true, which takes the
// margins from the call instead of a dialog.
class CanvasSizeTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    doc->paper_color = kPaper;
  }
  // Builds a layer at r in document coordinates and links it into the document without making it
  // current; a test that wants it as the target of the resize must also set current_layer.
  layer* AddLayer(Rect r) {
    layer* l = make_floating_picture(doc, &r, 0);
    EXPECT_NE(l, nullptr);
    l->bounds = r;
    // The origin is the picture position of the store's own (0, 0), so the content offset is taken
    // off the bounds. LayerAt relies on this relation to get from bounds back to the store.
    l->origin_h = short(r.left - l->content_left);
    l->origin_v = short(r.top - l->content_top);
    insqueue(doc->members.prev, l);
    const short w = short(r.right - r.left), h = short(r.bottom - r.top);
    for (short y = 0; y < h; ++y)
      for (short x = 0; x < w; ++x) {
        // Row in the second byte, column in the lowest, under a top byte of 0x80: the pixel at x
        // 3, y 2 holds 0x80000203. An untouched layer pixel reads 0, so the two never look alike.
        uint32_t v = 0x80000000u | uint32_t(y << 8 | x);
        l->color_db->pb_put(y + l->content_top, x + l->content_left, 1, &v);
      }
    return l;
  }
  // The layer's pixel at (x, y) of its bounds.
  static uint32_t LayerAt(layer* l, int x, int y) {
    // Goes through the current bounds and origin, not the content offsets of AddLayer, so it stays
    // right after a resize has changed either. For bounds.top 5 and origin_v 3, row 0 is store row
    // 2.
    return l->color_db->GetPixel(y + l->bounds.top - l->origin_v, x + l->bounds.left - l->origin_h);
  }
  // Turns a Rect into a vector, in the order top, left, bottom, right, so that the test macros can
  // compare and print it.
  static std::vector<short> Sides(Rect r) { return {r.top, r.left, r.bottom, r.right}; }
  void Select(layer* l) {
    doc->current_layer = l;
    l->selected = true;
  }
  // Tokens recorded since the case began, one value each: token, then the four margins.
  std::vector<int> Recorded() const {
    // Walks the recorded bytes token by token. Each token starts with eight bytes: a big-endian id
    // in the first two and the token's length in the last four. The margins follow as 16-bit
    // values.
    Bytes const b = bytes_of(*recording);
    std::vector<int> out;
    for (size_t at = 0; at + 8 <= b.size();) {
      const int token = b[at] << 8 | b[at + 1];
      // The length counts the eight header bytes too: four margins give 8 + 4 * 2 = 16. Adding it
      // to the start of a token therefore lands on the next one.
      const size_t length =
          size_t(b[at + 4]) << 24 | size_t(b[at + 5]) << 16 | size_t(b[at + 6]) << 8 | b[at + 7];
      out.push_back(token);
      // The cast restores the sign: the bytes 0xFF 0xFE come out as -2 and not as 65534.
      for (size_t v = at + 8; v + 1 < at + length; v += 2) out.push_back(int16_t(b[v] << 8 | b[v + 1]));
      at += length;
    }
    return out;
  }

  // With this hook a canvas counts as having a floating layer as soon as current_layer is set.
  // That is how a test chooses between resizing the document and resizing a layer or group.
  ScopedHook<bool (*)(canvas*)> floating{layer_selection_hooks().is_floating,
                                         [](canvas* c) { return c && c->current_layer != nullptr; }};
  // Undo and redo reach the translation of layers, paths and channels through this pointer, so the
  // fixture sets it to the real function.
  ScopedHook<void (*)(picture*, short, short, bool)> undoTranslate{undo_hooks().canvas_size_picture_translate,
                                                                   undo_canvas_size_translate};
};

TEST_F(CanvasSizeTest, TheDocumentKeepsItsPixelsInRegisterAndUndoAndRedoExchangeTheStores) {
  // New sizes start from 40 rows by 60 columns: "mixed" gives 40 + 5 + 0 = 45 and 60 - 10 + 3 =
  // 53. One positive margin is enough for a canvas size token, 135, with signed margins. With none
  // positive, all zeros included, the step is named and recorded as a crop, 265, with the amounts
  // cut as positive numbers.
  struct Case {
    const char* name;
    short top, left, bottom, right;
    short height, width;  // the new size
    short text;           // the undo name
    std::vector<int> token;
  } const cases[] = {
      {"grow", 2, 3, 4, 5, 46, 68, kMenuTextCanvasSize, {135, 2, 3, 4, 5}},
      {"shrink", -1, -2, -3, -4, 36, 54, kMenuTextCrop, {265, 1, 2, 3, 4}},
      {"mixed", 5, -10, 0, 3, 45, 53, kMenuTextCanvasSize, {135, 5, -10, 0, 3}},
      {"nothing", 0, 0, 0, 0, 40, 60, kMenuTextCrop, {265, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint(0xFF);
    const std::vector<uint32_t> before = All();
    // A new recording for each case, so that Recorded returns this case's token alone.
    recording = open_memory_writer(true);
    canvas_size(true, c.top, c.left, c.bottom, c.right);
    ASSERT_EQ(doc->height, c.height);
    ASSERT_EQ(doc->width, c.width);
    EXPECT_EQ(Sides(doc->bounds), (std::vector<short>{0, 0, c.height, c.width}));
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // Maps a new coordinate back to the old picture. With left -2, new column 0 is old column
        // 2; with left 3, new columns 0 to 2 map below zero and must be paper.
        const int sx = x - c.left, sy = y - c.top;
        const bool kept = sx >= 0 && sy >= 0 && sx < kWidth && sy < kHeight;
        ASSERT_EQ(doc->color_db->GetPixel(y, x),
                  kept ? 0xFF000000u | uint32_t(sy * kWidth + sx) : 0xFF000000u | kPaper)
            << x << "," << y;
      }
    ASSERT_NE(top_undo_frame(doc), nullptr);
    EXPECT_EQ(top_undo_frame(doc)->kind, kUndoCanvasSize);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, c.text);
    EXPECT_EQ(Recorded(), c.token);
    undo(false);
    EXPECT_EQ(doc->height, kHeight);
    EXPECT_EQ(doc->width, kWidth);
    EXPECT_EQ(Sides(doc->bounds), (std::vector<short>{0, 0, kHeight, kWidth}));
    EXPECT_EQ(All(), before);
    redo();
    EXPECT_EQ(doc->height, c.height);
    EXPECT_EQ(doc->width, c.width);
    // Old pixel 0 survives only if nothing was cut at the top or left; it then lies at row top,
    // column left.
    if (c.top >= 0 && c.left >= 0) {
      EXPECT_EQ(doc->color_db->GetPixel(c.top, c.left), 0xFF000000u);  // pixel 0 of the old picture
    }
    // A second undo after the redo shows that the stores are exchanged and not used up, and it
    // brings back the 40 x 60 picture the next case starts from.
    undo(false);
    EXPECT_EQ(All(), before);
  }
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(CanvasSizeTest, MarginsThatLeaveNothingChangeNothing) {
  Paint();
  const std::vector<uint32_t> before = All();
  // Of 40 rows, -40 leaves none and -50 would leave a negative height; both must be refused.
  // Below, two cuts of 30 that are each possible alone add up to the full width of 60.
  for (short cut : {-40, -50}) {
    canvas_size(true, cut, 0, 0, 0);
    EXPECT_EQ(doc->height, kHeight);
    EXPECT_EQ(All(), before);
  }
  canvas_size(true, 0, -30, 0, -30);
  EXPECT_EQ(doc->width, kWidth);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0) << "no step to undo";
  EXPECT_TRUE(bytes_of(*recording).empty()) << "nothing to replay";
}

TEST_F(CanvasSizeTest, TheDocumentsLayersPathsAndChannelsMoveWithItsContent) {
  layer* l = AddLayer(Rect{5, 7, 10, 12});
  auto* path = new frisket;
  path->npoints = 1;
  path->points = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
  // Path coordinates are 16.16 fixed point, horizontal first. The point starts at x 4, y 6, so a
  // left margin of 3 and a top margin of 2 must take it to 7 and 8.
  path->points[0] = 4 << 16;
  path->points[1] = 6 << 16;
  path->points[2] = 4 << 16;
  path->points[3] = 6 << 16;
  insqueue(doc->friskets.prev, path);
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  // The mask value travels in the top byte of a 32-bit word, so it is shifted up by 24 to write
  // and down by 24 to read.
  uint32_t v = 0x7Fu << 24;
  put_mask_span(channel, 1, 2, 1, &v, 3);
  auto channelAt = [&](int x, int y) {
    uint32_t out = 0;
    get_mask_span(channel, short(y), short(x), 1, &out, 3);
    return out >> 24;
  };

  canvas_size(true, 2, 3, 0, 0);
  EXPECT_EQ(Sides(l->bounds), (std::vector<short>{7, 10, 12, 15}));
  EXPECT_EQ(LayerAt(l, 0, 0), 0x80000000u) << "the layer's own pixels stay";
  EXPECT_EQ(path->points[0], 7 << 16);
  EXPECT_EQ(path->points[1], 8 << 16);
  // The byte was written at column 2, row 1, so margins of 3 and 2 bring it to column 5, row 3.
  // Its old place now lies in the added margin and must read 0.
  EXPECT_EQ(channelAt(5, 3), 0x7Fu);
  EXPECT_EQ(channelAt(2, 1), 0u);

  undo(false);
  EXPECT_EQ(Sides(l->bounds), (std::vector<short>{5, 7, 10, 12}));
  EXPECT_EQ(path->points[0], 4 << 16);
  EXPECT_EQ(path->points[1], 6 << 16);
  EXPECT_EQ(channelAt(2, 1), 0x7Fu);
  redo();
  EXPECT_EQ(Sides(l->bounds), (std::vector<short>{7, 10, 12, 15}));
  EXPECT_EQ(channelAt(5, 3), 0x7Fu);
  undo(false);

  // One margin alone moves everything along that side only.
  canvas_size(true, 0, 4, 0, 0);
  EXPECT_EQ(Sides(l->bounds), (std::vector<short>{5, 11, 10, 16}));
  EXPECT_EQ(path->points[0], 8 << 16);
  EXPECT_EQ(path->points[1], 6 << 16);
  undo(false);

  // A cut at the top and rows added at the bottom: the added rows are empty, not a copy of the
  // last kept one.
  for (int x = 0; x < kWidth; ++x) put_mask_span(channel, short(kHeight - 1), short(x), 1, &v, 3);
  // The height stays 40, so the full last row moves from 39 to 38 and row 39 is new. With equal
  // sizes before and after, a leftover row would go unnoticed without this check.
  canvas_size(true, -1, 0, 1, 0);
  EXPECT_EQ(channelAt(0, kHeight - 2), 0x7Fu);
  EXPECT_EQ(channelAt(0, kHeight - 1), 0u);
  undo(false);
  doc->selected_mask = nullptr;
}

TEST_F(CanvasSizeTest, RowsAndColumnsCutAwayAndAddedBackComeBackEmpty) {
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  auto channelAt = [&](int x, int y) {
    uint32_t out = 0;
    get_mask_span(channel, short(y), short(x), 1, &out, 3);
    return out >> 24;
  };
  // The second case cuts 59 of 60 columns, leaving a single one, before the same amount is added
  // back.
  struct Case {
    const char* what;
    short bottom, right;  // cut, then added back
  } const cases[] = {
      {"one row and one column", 1, 1},
      {"all columns but one", 0, kWidth - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Paint(0xFF);
    std::vector<uint32_t> full(kWidth, 0x7Fu << 24);
    for (short y = 0; y < kHeight; ++y) put_mask_span(channel, y, 0, kWidth, full.data(), 3);
    // Cutting and adding back in two calls returns to the old size, but the old content of the cut
    // part must not reappear: the document shows paper there and the channel 0.
    canvas_size(true, 0, 0, short(-c.bottom), short(-c.right));
    canvas_size(true, 0, 0, c.bottom, c.right);
    ASSERT_EQ(doc->height, kHeight);
    ASSERT_EQ(doc->width, kWidth);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool kept = y < kHeight - c.bottom && x < kWidth - c.right;
        ASSERT_EQ(At(x, y), kept ? 0xFF000000u | uint32_t(y * kWidth + x) : 0xFF000000u | kPaper)
            << x << "," << y;
        ASSERT_EQ(channelAt(x, y), kept ? 0x7Fu : 0u) << x << "," << y;
      }
    // Two undos, because the cut and the growth each made a step of their own.
    undo(false);
    undo(false);
  }
  doc->selected_mask = nullptr;
}

TEST_F(CanvasSizeTest, ACropRedrawsTheSelectionWhereItWasBeforeCutting) {
  // The hook is a plain function pointer, so its lambda cannot capture; it finds the test's list
  // through this static pointer.
  static std::vector<std::vector<short>>* drawn = nullptr;
  std::vector<std::vector<short>> log_of_draws;
  drawn = &log_of_draws;
  ScopedHook<void (*)(canvas*, Rect*, cruiser*, bool, bool)> inval{
      canvas_hooks().inval_back,
      [](canvas*, Rect* r, cruiser*, bool, bool) { drawn->push_back(r ? Sides(*r) : std::vector<short>{}); }};
  // Each draw is one entry, and an entry without sides stands for a call with a null rectangle. A
  // single negative margin is enough to have the old selection rectangle drawn first, then the
  // whole picture; growth alone gives just the second draw.
  struct Case {
    const char* what;
    short top, left, bottom, right;
    std::vector<std::vector<short>> draws;  // empty: the whole picture
  } const cases[] = {
      {"crop", -2, -3, -1, 0, {{10, 20, 30, 40}, {}}},
      {"one side cut, one added", 0, -3, 2, 0, {{10, 20, 30, 40}, {}}},
      // Growing cuts nothing, whichever side stays as it was.
      {"grow", 2, 3, 1, 4, {{}}},
      {"grow, the top kept", 0, 3, 1, 4, {{}}},
      {"grow, the left kept", 2, 0, 1, 4, {{}}},
      {"grow, the bottom kept", 2, 3, 0, 4, {{}}},
      {"grow, the right kept", 2, 3, 1, 0, {{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc->selection_bounds = Rect{10, 20, 30, 40};
    // Cleared right before the call, so that the draws made by the previous case's undo are not
    // counted.
    log_of_draws.clear();
    canvas_size(true, c.top, c.left, c.bottom, c.right);
    EXPECT_EQ(log_of_draws, c.draws);
    undo(false);
  }
  // The list it points to is local and ends with this test.
  drawn = nullptr;
}

TEST_F(CanvasSizeTest, WithoutAnOpenUndoStepNothingIsResized) {
  Paint();
  const std::vector<uint32_t> before = All();
  layer* l = AddLayer(Rect{5, 7, 10, 12});
  // Called directly, these two find no undo step open and must return false before touching a
  // store. Callers have to open one first, as Trim does with init_other_undo.
  EXPECT_FALSE(do_canvas_size_on_background(doc, 2, 2, 2, 2));
  EXPECT_FALSE(do_canvas_size_on_floater(l, 2, 2, 2, 2));
  EXPECT_EQ(doc->height, kHeight);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Sides(l->bounds), (std::vector<short>{5, 7, 10, 12}));
  EXPECT_EQ(LayerAt(l, 4, 4), 0x80000000u | uint32_t(4 << 8 | 4));
}

TEST_F(CanvasSizeTest, TheSelectedLayerIsResizedAloneAndUndoPutsItBack) {
  layer* l = AddLayer(Rect{5, 7, 10, 12});  // 5 x 5
  Select(l);
  Paint();
  const std::vector<uint32_t> document = All();
  // The edges move outward by their margins, so kept pixels stay where they were in the picture.
  // "grow" takes {5, 7, 10, 12} to top 5 - 1, left 7 - 2, bottom 10 + 0 and right 12 + 3, that is
  // {4, 5, 10, 15}.
  struct Case {
    const char* name;
    short top, left, bottom, right;
    Rect bounds;
  } const cases[] = {
      {"grow", 1, 2, 0, 3, {4, 5, 10, 15}},
      {"crop", -1, -2, -1, 0, {6, 9, 9, 12}},
      {"mixed", 2, -1, 0, -1, {3, 8, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas_size(true, c.top, c.left, c.bottom, c.right);
    ASSERT_EQ(Sides(l->bounds), Sides(c.bounds));
    const int w = c.bounds.right - c.bounds.left, h = c.bounds.bottom - c.bounds.top;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int sx = x - c.left, sy = y - c.top;
        const bool kept = sx >= 0 && sy >= 0 && sx < 5 && sy < 5;
        // Pixels added to a layer are 0, not the paper colour that a document gets.
        ASSERT_EQ(LayerAt(l, x, y), kept ? 0x80000000u | uint32_t(sy << 8 | sx) : 0u) << x << "," << y;
      }
    EXPECT_EQ(doc->height, kHeight);
    EXPECT_EQ(All(), document) << "the document is not touched";
    undo(false);
    EXPECT_EQ(Sides(l->bounds), (std::vector<short>{5, 7, 10, 12}));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) ASSERT_EQ(LayerAt(l, x, y), 0x80000000u | uint32_t(y << 8 | x));
    redo();
    EXPECT_EQ(Sides(l->bounds), Sides(c.bounds));
    undo(false);
  }
}

TEST_F(CanvasSizeTest, AGroupResizesEachOfItsLayers) {
  layer* a = AddLayer(Rect{5, 7, 10, 12});
  layer* b = AddLayer(Rect{20, 20, 30, 25});
  cruiser_group* group = make_empty_cruiser_group();
  ASSERT_NE(group, nullptr);
  // AddLayer linked both layers into the document's list; each must leave it before its links can
  // serve in the group's list.
  remqueue(a);
  remqueue(b);
  insqueue(group->members.prev, a);
  insqueue(group->members.prev, b);
  insqueue(doc->members.prev, group);
  doc->current_layer = group;
  // The margins apply to every member by itself, not to the outline of the group. The group's
  // rectangle is then the union of the results: {4, 6, 11, 13} and {19, 19, 31, 26} give {4, 6,
  // 31, 26}.
  canvas_size(true, 1, 1, 1, 1);
  EXPECT_EQ(Sides(a->bounds), (std::vector<short>{4, 6, 11, 13}));
  EXPECT_EQ(Sides(b->bounds), (std::vector<short>{19, 19, 31, 26}));
  EXPECT_EQ(Sides(group->bounds), (std::vector<short>{4, 6, 31, 26}));
  undo(false);
  EXPECT_EQ(Sides(a->bounds), (std::vector<short>{5, 7, 10, 12}));
  EXPECT_EQ(Sides(b->bounds), (std::vector<short>{20, 20, 30, 25}));
}

TEST_F(CanvasSizeTest, TheViewKeepsItsZoomAndTheSameContentUnderItsCentre) {
  static std::vector<int32_t> zooms;
  // The list is static for the sake of the captureless lambda, so it would keep entries if the
  // test ran again in the same process.
  zooms.clear();
  ScopedHook<void (*)(canvas*, int32_t)> zoom{canvas_hooks().zoom_window,
                                              [](canvas*, int32_t z) { zooms.push_back(z); }};
  doc->zoom = 0x8000;
  // The centre is 16.16 fixed point, horizontal first. It shifts by the left and top margins
  // alone: 30 + 20 = 50 and 20 + 5 = 25.
  doc->picture_center[0] = 30 << 16;
  doc->picture_center[1] = 20 << 16;
  canvas_size(true, 5, 20, 0, 0);
  EXPECT_EQ(doc->picture_center[0], 50 << 16);
  EXPECT_EQ(doc->picture_center[1], 25 << 16);
  undo(false);
  EXPECT_EQ(doc->picture_center[0], 30 << 16);
  EXPECT_EQ(doc->picture_center[1], 20 << 16);
  // One call for the resize and one for its undo, each with the zoom unchanged.
  EXPECT_EQ(zooms, (std::vector<int32_t>{0x8000, 0x8000}));
}

// Trimming cuts a layer to the rectangle of its visible pixels. In these layers a top byte of 0xFF
// means fully transparent and 0 means opaque, the reverse of usual alpha.
class TrimTest : public CanvasSizeTest {
 protected:
  // A layer whose pixels are all fully transparent but those listed (x, y of its bounds).
  layer* SparseLayer(Rect r, std::vector<std::pair<int, int>> const& opaque) {
    layer* l = AddLayer(r);
    // While this flag is set trim_proc leaves the layer alone, so it has to be cleared for the
    // trimming tests.
    l->floating = 0;  // converted: no longer carries the margin of a new layer
    for (short y = 0; y < r.bottom - r.top; ++y)
      for (short x = 0; x < r.right - r.left; ++x) SetAt(l, x, y, 0xFF000000u);
    for (auto [x, y] : opaque) SetAt(l, x, y, uint32_t(y << 8 | x));
    return l;
  }
  // The writing counterpart of LayerAt, with the same mapping from bounds to store.
  static void SetAt(layer* l, int x, int y, uint32_t v) {
    l->color_db->pb_put(short(y + l->bounds.top - l->origin_v), short(x + l->bounds.left - l->origin_h), 1,
                        &v);
  }
  // Trims as the Layers palette does: inside one undo step.
  void Trim(cruiser* item) {
    // Everything trim_proc does between this call and done_with_undo becomes one step, so a single
    // undo also restores a group with several members.
    ASSERT_TRUE(init_other_undo(doc, kUndoCanvasSize, 134, false));
    trim_proc(item);
    done_with_undo();
  }
};

TEST_F(TrimTest, ALayerIsCutToItsOpaquePixelsInPlaceAndUndoneInOneStep) {
  // Bottom and right lie one past the last opaque pixel. For "two corners", (1, 1) and (4, 8) in a
  // layer at top 5, left 7 give top 6, left 8, bottom 5 + 8 + 1 = 14 and right 7 + 4 + 1 = 12.
  // With no opaque pixel the layer keeps its size.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> opaque;
    Rect bounds;  // after the trim
  } const cases[] = {
      {"fully transparent", {}, {5, 7, 15, 13}},
      {"one pixel", {{3, 2}}, {7, 10, 8, 11}},
      {"two corners", {{1, 1}, {4, 8}}, {6, 8, 14, 12}},
      {"already tight", {{0, 0}, {5, 9}}, {5, 7, 15, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layer* l = SparseLayer(Rect{5, 7, 15, 13}, c.opaque);  // 6 x 10
    Trim(l);
    ASSERT_EQ(Sides(l->bounds), Sides(c.bounds));
    // The listed positions refer to the old bounds, so they are moved into the new ones. For "one
    // pixel", x is 3 + 7 - 10 = 0 and y is 2 + 5 - 7 = 0.
    for (auto [x, y] : c.opaque)
      EXPECT_EQ(LayerAt(l, x + 7 - c.bounds.left, y + 5 - c.bounds.top), uint32_t(y << 8 | x))
          << x << "," << y;
    undo(false);
    EXPECT_EQ(Sides(l->bounds), (std::vector<short>{5, 7, 15, 13}));
    for (auto [x, y] : c.opaque) EXPECT_EQ(LayerAt(l, x, y), uint32_t(y << 8 | x));
    // Position (2, 3) is in none of the opaque lists, so it must be transparent in every case.
    EXPECT_EQ(LayerAt(l, 2, 3) >> 24, 0xFFu) << "empty pixels come back empty";
  }
}

TEST_F(TrimTest, AGroupTrimsEachMemberAndTakesTheirRectangle) {
  layer* a = SparseLayer(Rect{0, 0, 10, 10}, {{2, 3}});
  layer* b = SparseLayer(Rect{20, 20, 30, 30}, {{5, 5}, {6, 7}});
  cruiser_group* group = make_empty_cruiser_group();
  ASSERT_NE(group, nullptr);
  for (layer* l : {a, b}) {
    remqueue(l);
    insqueue(group->members.prev, l);
  }
  insqueue(doc->members.prev, group);
  Trim(group);
  // The pixel at x 2, y 3 leaves one row and one column. The other layer keeps rows 25 to 27 and
  // columns 25 to 26, and the group spans both results.
  EXPECT_EQ(Sides(a->bounds), (std::vector<short>{3, 2, 4, 3}));
  EXPECT_EQ(Sides(b->bounds), (std::vector<short>{25, 25, 28, 27}));
  EXPECT_EQ(Sides(group->bounds), (std::vector<short>{3, 2, 28, 27}));
  undo(false);
  EXPECT_EQ(Sides(a->bounds), (std::vector<short>{0, 0, 10, 10}));
  EXPECT_EQ(Sides(b->bounds), (std::vector<short>{20, 20, 30, 30}));
}

TEST_F(TrimTest, ALayerStillCarryingItsFloatingMarginIsNotTrimmed) {
  layer* l = SparseLayer(Rect{5, 7, 15, 13}, {{3, 2}});
  l->floating = 1;
  Trim(l);
  EXPECT_EQ(Sides(l->bounds), (std::vector<short>{5, 7, 15, 13}));
}

TEST_F(CanvasSizeTest, WithoutAStoreForTheRowsNothingChanges) {
  Paint();
  const std::vector<uint32_t> before = All();
  ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
  // Every request for row memory fails, so the resize must give up with one alert, leaving neither
  // an undo step nor a recorded token behind.
  effects::row_allocator = [](std::size_t) -> void* { return nullptr; };
  canvas_size(true, 3, 3, 3, 3);
  EXPECT_EQ(doc->height, kHeight);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(log.alerts, (std::vector<short>{kAlertOutOfMemory}));
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(CanvasSizeTest, TheTokensReadPrintAndPlayTheirMargins) {
  script_handler const handlers[] = {proc_canvas_size, proc_crop};
  ASSERT_TRUE(initialize_scripts(handlers));
  EXPECT_EQ(script_tables()->to_table[kTokenCanvasSize].requirements, kNeedsDocument);
  EXPECT_EQ(script_tables()->to_table[kTokenCrop].requirements, kNeedsDocument);
  // The bytes are big-endian: 135 is {0, 135}, 265 is {1, 9}, -2 is {0xFF, 0xFE} and 300 is {1,
  // 44}. The crop token holds the amounts to cut as positive numbers.
  struct Case {
    const char* keyword;
    const char* rest;
    Bytes bytes;
    const char* printed;
  } const cases[] = {
      {"canvas_size",
       " add_top 1 add_left -2 add_bottom 3 add_right 300\r",
       {0, 135, 0, 0, 0, 0, 0, 16, 0, 1, 0xFF, 0xFE, 0, 3, 1, 44},
       "canvas_size add_top 1 add_left -2 add_bottom 3 add_right 300\n"},
      {"crop",
       " cut_top 4 cut_left 0 cut_bottom 2 cut_right 1\r",
       {1, 9, 0, 0, 0, 0, 0, 16, 0, 4, 0, 0, 0, 2, 0, 1},
       "crop cut_top 4 cut_left 0 cut_bottom 2 cut_right 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword(c.keyword))];
    // The text after the keyword, copied into a string because the handler takes a cursor to
    // writable characters.
    std::string line = c.rest;
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
    EXPECT_EQ(bytes_of(*writer), c.bytes);

    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    auto reader = open_memory_reader(c.bytes);
    token_header header;
    // The header is read first, so the reader stands at the first margin when the handler takes
    // over.
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    EXPECT_TRUE(e.handler(kHandlerPrintText, reader.get(), &header, nullptr, false));
    // Detached before the stream is closed, so that no script output can go to a closed file.
    script_output_file() = nullptr;
    // The buffer and size of open_memstream are dependable only after a flush or close, so closing
    // comes before the comparison. The buffer then belongs to the test, which frees it.
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), c.printed);
    std::free(text);
  }
  // A line that stops short writes nothing.
  std::string cut = " add_top 1 add_left 2\r";
  char* cursor = cut.data();
  auto refused = open_memory_writer(false);
  EXPECT_FALSE(script_tables()->kw_table[size_t(find_keyword("canvas_size"))].handler(
      kHandlerParseText, refused.get(), nullptr, &cursor, false));
  EXPECT_TRUE(bytes_of(*refused).empty());

  // Played back, a crop cuts its amounts away and is recorded again as a crop.
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(cases[1].bytes);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_crop(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  // Rows lose 4 at the top and 2 at the bottom, columns 0 and 1. The recorded token must carry the
  // same positive amounts as the one played.
  EXPECT_EQ(doc->height, kHeight - 6);
  EXPECT_EQ(doc->width, kWidth - 1);
  EXPECT_EQ(Recorded(), (std::vector<int>{265, 4, 0, 2, 1}));
  terminate_scripts();
}

// The dialog answered headless from the program's resources.
class CanvasSizeDialogTest : public CanvasSizeTest {
 protected:
  void SetUp() override {
    CanvasSizeTest::SetUp();
    ASSERT_TRUE(dialogs.ready());
  }
  // Queues one answer for dialog 163, so it must run before the canvas_size call that opens the
  // dialog. Items 5 to 8 take top, left, bottom and right; button 1 is OK and 2 is Cancel.
  void Answer(int button, const char* top, const char* left, const char* bottom, const char* right) {
    dialogs.host.script().push(
        platform::DialogAnswer::hit(button, 163).type(5, top).type(6, left).type(7, bottom).type(8, right));
  }
  HeadlessDialogs dialogs;
};

TEST_F(CanvasSizeDialogTest, TheDialogGivesTheMarginsAndKeepsOneRowOfTheDocument) {
  // "OK" gives 40 + 2 + 0 = 42 rows and 60 - 3 + 4 = 61 columns. In the last case the margins ask
  // for 40 - 60 rows and 60 - 70 columns; the dialog path keeps one of each, where the same kind
  // of request from a script is refused.
  struct Case {
    const char* name;
    int button;
    const char* top;
    const char* left;
    const char* bottom;
    const char* right;
    short height, width;
  } const cases[] = {
      {"OK", 1, "2", "-3", "0", "4", 42, 61},
      {"Cancel", 2, "2", "-3", "0", "4", kHeight, kWidth},
      // Cutting every row and column: the side that cuts more gives one back.
      {"everything cut", 1, "-30", "0", "-30", "-70", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(c.button, c.top, c.left, c.bottom, c.right);
    // With false as the first argument the margins come from get_canvas_size_parameters, not from
    // the zeros passed here.
    canvas_size(false, 0, 0, 0, 0, get_canvas_size_parameters);
    EXPECT_EQ(doc->height, c.height);
    EXPECT_EQ(doc->width, c.width);
    EXPECT_EQ(Frames(), c.button == 1 ? 1 : 0);
    // A cancelled dialog made no step, so there is nothing to undo. The loop below then empties
    // the stack, so that Frames counts the next case alone.
    if (c.button == 1) undo(false);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
  ASSERT_FALSE(dialogs.host.recorder().records().empty());
  EXPECT_EQ(dialogs.host.recorder().records().front().title, EntryText(1, 371)) << "the document's title";
}

}  // namespace
}  // namespace effecttest
