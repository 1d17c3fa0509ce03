// Layer masks: their geometry (origin, extent, the full and update rectangles), following a layer
// that moves or grows, the flips, scaling and resampling, applying, loading and making them from
// transparency, the block the compositor asks for, and the painting origin. Stores that cannot
// be had leave the mask as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/records/CanvasRecords.h"
#include "raster/RIP.h"
#include "selection/masks/LayerMasks.h"
#include "selection/masks/MaskList.h"
#include "selection/SelectionEffectHooks.h"
#include "transform/CubicTables.h"
#include "transform/ResizePic.h"

namespace {

bool Equal(Rect const& a, Rect const& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
// Arguments run top, left, bottom, right, so the 480 × 640 document reads 0, 0, 480, 640. The
// commas in Rect's braces pass as one macro argument only because they stand inside Equal's
// parentheses. A mismatch evaluates `a` again for the message, so it must have no side effects.
#define EXPECT_RECT(a, t, l, b, r)        \
  EXPECT_TRUE(Equal(a, Rect{t, l, b, r})) \
      << (a).top << "," << (a).left << "," << (a).bottom << "," << (a).right

// A 480 × 640 document with a 100 × 50 layer at (10, 20).
class LayerMasks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    doc = make_picture(480, 640, TKVStringUTF8("doc"), 0, false);
    ASSERT_NE(doc, nullptr);
    lay = make_picture_scrap(50, 100, 0x00808080);
    lay->origin_v = 20;
    lay->origin_h = 10;
    lay->bounds = {20, 10, 70, 110};
    insqueue(doc->members.prev, lay);
    canvas::main_buffer = doc;
    doc->current_layer = lay;
  }
  void TearDown() override {
    canvas::main_buffer = nullptr;
    remqueue(lay);
    delete lay;
    dispose_picture(doc);
  }

  layer_mask* Mask() { return lay->layer_mask; }
  // The mask's value at a document position (fill outside its rectangle).
  int At(int x, int y) {
    // The store is addressed row first and counts from the full rectangle's corner, while callers
    // give document x and y. With that corner at top 20, left 10, At(30, 30) reads row 10, column
    // 20. Right and bottom are exclusive.
    Rect const f = Mask()->GetFullRect();
    if (x < f.left || x >= f.right || y < f.top || y >= f.bottom) return Mask()->fill;
    uint8_t b = 0;
    Mask()->database->pb_get_mask_packed(y - f.top, x - f.left, 1, &b, false);
    return b;
  }
  void Put(int x, int y, uint8_t v) {
    Rect const f = Mask()->GetFullRect();
    Mask()->database->pb_put_mask_packed(y - f.top, x - f.left, 1, &v);
  }
  uint32_t LayerPixel(int x, int y) {
    uint32_t p = 0;
    lay->color_db->pb_get(y, x, 1, &p);
    return p;
  }
  void SetLayerPixel(int x, int y, uint32_t p) { lay->color_db->pb_put(y, x, 1, &p); }

  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas* doc = nullptr;
  layer* lay = nullptr;
};

TEST_F(LayerMasks, ANewMaskOverTheDocumentKeepsTheLayersBoundsAsOrigin) {
  ASSERT_TRUE(new_layer_mask(lay, doc->bounds, 255));
  layer_mask const& m = *Mask();
  EXPECT_RECT(m.origin, 20, 10, 70, 110);
  // The extent is measured from the origin's corner: 0, 0, 480, 640 less top 20 and left 10 gives
  // -20, -10, 460, 630. Adding the corner back gives the full rectangle, so a moved layer carries
  // its mask along through the origin alone.
  EXPECT_RECT(m.extent, -20, -10, 460, 630);
  EXPECT_RECT(m.GetFullRect(), 0, 0, 480, 640);
  EXPECT_RECT(m.GetUpdateRect(), 20, 10, 70, 110);
  EXPECT_EQ(m.viewMasked, 1);
  EXPECT_EQ(m.visible, 0);
  EXPECT_EQ(m.enabled, 1);
  EXPECT_EQ(m.flag, 1);
  EXPECT_EQ(m.opacity, 32768);
  EXPECT_EQ(m.color, 0xFFFF0000u);
  EXPECT_EQ(m.name[0], 0);
  EXPECT_EQ(At(639, 479), 255);
  lay->view_mask = true;
  EXPECT_FALSE(new_layer_mask(lay, doc->bounds, 0)) << "a second mask is refused";
  EXPECT_FALSE(lay->view_mask) << "the view flags are still reset";
  EXPECT_EQ(At(0, 0), 255);
  layer_mask m2;
  layer_mask_trans_rect(m2.origin, 3, -4, true);
  EXPECT_RECT(m2.origin, 3, -4, 3, -4);
  layer_mask_trans_rect(m2.origin, 3, -4, false);
  EXPECT_RECT(m2.origin, 0, 0, 0, 0);
}

TEST_F(LayerMasks, TheMaskFollowsItsLayer) {
  ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 200));
  Put(50, 40, 9);
  IPictureDatabase* store = Mask()->database;
  // Moved by (5, 7) without a change of size: the mask moves, store and extent stay.
  lay->bounds = {25, 17, 75, 117};
  // Nothing has to grow here, so the same store must still be in place; a rebuild would show as
  // another address. The value put at (50, 40) is then found 7 columns right and 5 rows down, at
  // (57, 45).
  ASSERT_TRUE(layer_mask_cover_oversize(lay, lay->bounds, false));
  EXPECT_EQ(static_cast<IPictureDatabase*>(Mask()->database), store);
  EXPECT_RECT(Mask()->extent, 0, 0, 50, 100);
  EXPECT_RECT(Mask()->GetFullRect(), 25, 17, 75, 117);
  EXPECT_EQ(At(57, 45), 9);
  // Moved again where the mask must also cover the document: it grows, values at their places.
  lay->bounds = {35, 27, 85, 127};
  ASSERT_TRUE(layer_mask_cover_oversize(lay, doc->bounds, false));
  EXPECT_RECT(Mask()->GetFullRect(), 0, 0, 480, 640);
  EXPECT_EQ(At(67, 55), 9);
  EXPECT_EQ(At(0, 0), 200) << "the new part holds the constant";
}

TEST_F(LayerMasks, GrowingBelowAddsWholeTilesAndGrowingLeftRebuilds) {
  ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 200));
  Put(30, 30, 7);
  int const tiles = Mask()->database->GetYTiles();
  // Ten rows below the mask: one tile of 240 rows more.
  lay->bounds.bottom = 80;
  ASSERT_TRUE(layer_mask_cover_oversize(lay, lay->bounds, false));
  // Only rows 70 to 79 were missing, yet the store now reaches to row 310. The full rectangle can
  // therefore extend past the layer, while the origin keeps to the layer's exact bounds, bottom
  // 80.
  EXPECT_EQ(Mask()->database->GetYTiles(), tiles + 1);
  EXPECT_EQ(Mask()->GetFullRect().bottom, 70 + 240);
  EXPECT_RECT(Mask()->origin, 20, 10, 80, 110);
  EXPECT_EQ(At(30, 30), 7);
  EXPECT_EQ(At(30, 75), 200);
  // Ten columns to the left: the store is made again, values keep their document positions.
  lay->bounds.left = 0;
  ASSERT_TRUE(layer_mask_cover_oversize(lay, lay->bounds, false));
  Rect const full = Mask()->GetFullRect();
  EXPECT_EQ(full.left, 0);
  EXPECT_EQ((full.right - full.left) % 960, 0);
  EXPECT_EQ((full.bottom - full.top) % 240, 0);
  EXPECT_EQ(At(30, 30), 7);
  EXPECT_EQ(At(3, 30), 200) << "new columns hold the old constant";
  EXPECT_RECT(Mask()->origin, 20, 0, 80, 110);
}

TEST_F(LayerMasks, GrowthThatCannotBeHadLeavesTheMask) {
  ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 200));
  Put(30, 30, 7);
  Rect const origin = Mask()->origin, extent = Mask()->extent;
  IPictureDatabase* store = Mask()->database;
  // The right edge is still 110, so 32810 columns are asked for. The layer keeps its new bounds
  // after the refusal, but the mask must keep its old origin, extent and store together: a new
  // origin over the old store would shift the values in the document.
  lay->bounds.left = -32700;  // a store this wide cannot be made
  EXPECT_FALSE(layer_mask_cover_oversize(lay, lay->bounds, false));
  EXPECT_TRUE(Equal(Mask()->origin, origin));
  EXPECT_TRUE(Equal(Mask()->extent, extent));
  EXPECT_EQ(static_cast<IPictureDatabase*>(Mask()->database), store);
  EXPECT_EQ(At(30, 30), 7);
  // Nor does a flip or a resampling to a size no store takes, nor a resampling that fails or has
  // no resampler to run.
  Mask()->FlipHorizontal(20000);
  EXPECT_TRUE(Equal(Mask()->extent, extent));
  ScopedRestore<SelectionEffectHooks> effects{selection_effect_hooks()};
  // The cases fail at different points: 100000 columns with the real resampler in place, an error
  // returned by a resampler that writes nothing, and none to call. They share one mask, so damage
  // done by one would show in the next as well.
  struct Case {
    char const* what;
    float sx;
    decltype(SelectionEffectHooks::resizepic) resampler;
  } const cases[] = {
      {"too wide", 1000.0f, resizepic},
      {"a buffer refused", 2.0f,
       [](bool, int, int, int, int, short (*)(void*, uint32_t*), void*, short (*)(void*, uint32_t*), void*,
          bool, tile_data_type, double, double) -> short { return kResizeFailed; }},
      {"no resampler", 2.0f, nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    selection_effect_hooks().resizepic = c.resampler;
    EXPECT_FALSE(Mask()->Resample(c.sx, 1.0f));
    EXPECT_TRUE(Equal(Mask()->extent, extent));
    EXPECT_TRUE(Equal(Mask()->origin, origin));
    EXPECT_EQ(static_cast<IPictureDatabase*>(Mask()->database), store);
    EXPECT_EQ(At(30, 30), 7);
  }
}

TEST_F(LayerMasks, FlipsMakeTheMaskSymmetricAboutTheLine) {
  ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 200));
  for (int x = 10; x < 110; ++x)
    for (int y : {20, 21, 69}) Put(x, y, uint8_t(x + y));
  // About the left edge: the width doubles, reversed values left, 255 right.
  Mask()->FlipHorizontal(10);
  EXPECT_RECT(Mask()->GetFullRect(), 20, -90, 70, 110);
  // The line lies between columns 9 and 10, so column x shows old column 19 - x: 9 shows 10, and
  // -90 shows 109. The pattern x + y reaches 178 at most, so it neither wraps at 256 nor passes
  // for the constant 200 or the 255 on the right.
  for (int x = -90; x < 10; ++x) ASSERT_EQ(At(x, 21), (19 - x) + 21) << x;
  for (int x = 10; x < 110; ++x) ASSERT_EQ(At(x, 21), 255) << x;
  // About the middle row of an even height: the same rows, reversed.
  Mask()->FlipVertical(45);
  EXPECT_RECT(Mask()->GetFullRect(), 20, -90, 70, 110);
  EXPECT_EQ(At(-90, 69), 19 + 90 + 20);
  EXPECT_EQ(At(-90, 68), 19 + 90 + 21);
  // About a line right of the middle: the left edge stays.
  Mask()->FlipHorizontal(100);
  EXPECT_RECT(Mask()->GetFullRect(), 20, -90, 70, 290);
  EXPECT_EQ(At(289, 68), 19 + 90 + 21) << "the leftmost value, mirrored";
  // About the top edge: the height doubles upward; the new rows hold the constant.
  Mask()->FlipVertical(20);
  // The new top is 2 × 20 - 70 = -30. Above the line, row y shows old row 39 - y, so row -29 takes
  // the 130 of row 68.
  EXPECT_RECT(Mask()->GetFullRect(), -30, -90, 70, 290);
  EXPECT_EQ(At(289, -29), 19 + 90 + 21);
  EXPECT_EQ(At(289, 30), 200);
}

TEST_F(LayerMasks, ScalingRoundsEveryCoordinateAndResamplingScalesTheValues) {
  ASSERT_TRUE(new_layer_mask(lay, doc->bounds, 255));
  Mask()->scale(1.0f, 1.0f);
  EXPECT_RECT(Mask()->extent, -20, -10, 460, 630) << "negative coordinates keep their value";
  // The first factor scales left and right, the second top and bottom: -20 becomes -5 and 630
  // becomes 315. The origin's bottom, 70 × 0.25 = 17.5, rounds up to 18. Adding a half and cutting
  // the fraction off would turn -20 into -19, which the scale by 1 above would catch.
  Mask()->scale(0.5f, 0.25f);
  EXPECT_RECT(Mask()->origin, 5, 5, 18, 55);
  EXPECT_RECT(Mask()->extent, -5, -5, 115, 315);
  dispose_layer_mask(static_cast<cruiser*>(lay));

  ASSERT_TRUE(init_cubic_tables());  // the start-up step that bicubic resampling needs
  ScopedRestore<SelectionEffectHooks> effects{selection_effect_hooks()};
  selection_effect_hooks().resizepic = resizepic;
  ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 255));
  for (int y = 20; y < 70; ++y)
    for (int x = 10; x < 110; ++x) Put(x, y, x < 60 ? 0 : 255);
  ASSERT_TRUE(Mask()->Resample(2.0f, 2.0f));
  EXPECT_RECT(Mask()->GetFullRect(), 40, 20, 140, 220);
  EXPECT_EQ(At(25, 60), 0);
  EXPECT_EQ(At(215, 60), 255);
  uint8_t row[200];
  // Row 50 is in the middle of the 100 resampled rows. The source steps from 0 to 255 halfway
  // along, so values must climb to the right; a drop of up to 8 between neighbours is let through
  // because bicubic weights can be negative and overshoot beside a step.
  Mask()->database->pb_get_mask_packed(50, 0, 200, row, false);
  for (int i = 1; i < 200; ++i) EXPECT_LE(int(row[i - 1]) - int(row[i]), 8) << "an edge, interpolated, rises";
}

TEST_F(LayerMasks, ApplyingScalesTheOpacityOfThePixels) {
  struct Case {
    char const* what;
    // `expected` is 255 less the new opacity, (255 - transparency) × mask >> 8. The shift divides
    // by 256 and not 255, so a full mask on an opaque pixel gives 65025 >> 8 = 254 and leaves
    // transparency 1. For 128 and 128 the opacity is 63, the transparency 192.
    uint8_t mask, transparency, expected;
  } const cases[] = {
      {"M 0 makes a pixel transparent", 0, 0, 255},
      {"M 255 leaves an opaque pixel one step off", 255, 0, 1},
      {"a transparent pixel stays", 255, 255, 255},
      {"half of a half", 128, 128, 255 - ((127 * 128) >> 8)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // new_layer_mask refuses a layer that already has a mask, and applying leaves the mask on, so
    // the mask of the case before has to go first.
    dispose_layer_mask(static_cast<cruiser*>(lay));
    ASSERT_TRUE(new_layer_mask(lay, lay->bounds, c.mask));
    SetLayerPixel(3, 4, uint32_t(c.transparency) << 24 | 0x00123456);
    ASSERT_TRUE(apply_layer_mask(lay));
    EXPECT_EQ(LayerPixel(3, 4), uint32_t(c.expected) << 24 | 0x00123456);
    EXPECT_NE(Mask(), nullptr) << "the mask stays";
  }
  layer bare;
  EXPECT_FALSE(apply_layer_mask(&bare));
}

TEST_F(LayerMasks, TransparencyBecomesTheMask) {
  SetLayerPixel(1, 1, 100u << 24 | 0x00ABCDEF);
  SetLayerPixel(2, 1, 255u << 24 | 0x00ABCDEF);
  // The mask takes the complement of the pixel's top byte: 100 becomes 155. Layer pixel (1, 1)
  // lies at document position (11, 21), since the layer's corner is at (10, 20).
  ASSERT_TRUE(copy_transparency_to_layer_mask(lay, lay, doc->bounds, true));
  EXPECT_EQ(At(11, 21), 155);
  EXPECT_EQ(LayerPixel(1, 1), 0x00ABCDEFu) << "made opaque";
  EXPECT_EQ(At(12, 21), 0);
  EXPECT_EQ(LayerPixel(2, 1), 255u << 24 | 0x00ABCDEF) << "stays transparent";
  EXPECT_EQ(At(0, 0), 0) << "fill 0 outside the layer";
  EXPECT_EQ(Mask()->fill, 0);
}

TEST_F(LayerMasks, TheApplyBlockHoldsFillOutsideTheMask) {
  ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 77));
  Put(10, 20, 5);
  unsigned char* block = Mask()->GetApplyTile(2000, 2000);
  EXPECT_EQ(block, layer_mask::apxApplyCache);
  EXPECT_EQ(sizeof layer_mask::apxApplyCache, 230400u);
  std::vector<unsigned char> fill(230400, 77);
  EXPECT_EQ(std::memcmp(block, fill.data(), fill.size()), 0);
  // A block at the layer's corner holds the mask's values at their rows and columns.
  Mask()->fill = 1;
  block = Mask()->GetApplyTile(20, 10);
  EXPECT_EQ(block[0], 5);
  EXPECT_EQ(block[1], 77);
  EXPECT_EQ(block[100], 1) << "past the mask's right edge";
  EXPECT_EQ(block[50 * 960], 1) << "below it";
}

TEST_F(LayerMasks, LoadingTheMaskFillsTheSelectionBytes) {
  ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 255));
  Put(10, 20, 0);
  Put(11, 20, 128);
  ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0x00445566, kTileDataColour));
  load_layer_mask(doc, Mask());
  auto selection = [&](int x, int y) {
    uint32_t p = 0;
    doc->color_db->pb_get(y, x, 1, &p);
    return p;
  };
  EXPECT_EQ(selection(10, 20), 0x00445566u);
  EXPECT_EQ(selection(11, 20), 128u << 24 | 0x00445566);
  EXPECT_EQ(selection(400, 400), 255u << 24 | 0x00445566) << "fill outside the mask";
}

TEST_F(LayerMasks, ACopyLiesWhereTheSourceLies) {
  ASSERT_TRUE(new_layer_mask(lay, doc->bounds, 200));
  Put(12, 22, 9);
  layer other;
  // The receiving layer lies elsewhere, yet the copy's origin must equal the source mask's:
  // copying does not move a mask to its new layer's corner.
  other.bounds = {0, 0, 10, 10};
  ASSERT_TRUE(copy_layer_mask(lay, &other, Mask()->GetFullRect()));
  ASSERT_NE(other.layer_mask, nullptr);
  EXPECT_NE(other.layer_mask, Mask());
  EXPECT_TRUE(Equal(other.layer_mask->GetFullRect(), Mask()->GetFullRect()));
  EXPECT_TRUE(Equal(other.layer_mask->origin, Mask()->origin));
  uint8_t b = 0;
  other.layer_mask->database->pb_get_mask_packed(22, 12, 1, &b, false);
  EXPECT_EQ(b, 9);
  EXPECT_TRUE(copy_layer_mask(lay, lay, doc->bounds)) << "one mask shared is a copy already";
  layer bare;
  EXPECT_FALSE(copy_layer_mask(&bare, &other, doc->bounds));
  dispose_layer_mask(static_cast<cruiser*>(&other));
}

TEST_F(LayerMasks, TheSelectedRowTellsWhetherALayerMaskIsSelected) {
  ASSERT_TRUE(new_layer_mask(lay, doc->bounds, 255));
  mask_list_reset();
  EXPECT_FALSE(layer_mask::IsLayerMaskSelected(lay, doc));
  select_mask(doc, get_nth_mask(doc, 1));
  EXPECT_TRUE(layer_mask::IsLayerMaskSelected(lay, doc));
  layer bare;
  EXPECT_FALSE(layer_mask::IsLayerMaskSelected(&bare, doc));
}

TEST_F(LayerMasks, StrokesOnALayerMaskPaintInTheMasksCoordinates) {
  ScopedRestore<picture*> picture_before(main_drawing_picture);
  ScopedRestore<mask_entry*> mask_before(main_drawing_mask);
  layer given, drawn;
  given.origin_h = 11, given.origin_v = 12;
  drawn.origin_h = 21, drawn.origin_v = 22;
  ASSERT_TRUE(new_layer_mask(lay, Rect{-5, -3, 480, 640}, 255));
  mask_entry channel_row, layer_mask_row;
  channel_row.type = kMaskUser;
  layer_mask_row.type = kMaskLayer;
  layer_mask_row.mask = Mask();
  layer_mask_row.owner = lay;
  // A layer mask row counts only while a picture is painted; the answer is then the mask's corner,
  // -3 across and -5 down, instead of the picture's 21 and 22. All these origins differ between x
  // and y, so swapped axes or a wrong source show up.
  struct Case {
    char const* what;
    cruiser* item;
    picture* painted;
    mask_entry* row;
    int x, y;
  } const cases[] = {
      {"nothing painted", nullptr, nullptr, nullptr, 0, 0},
      {"a given layer", &given, nullptr, nullptr, 11, 12},
      {"the painted picture", nullptr, &drawn, nullptr, 21, 22},
      {"a channel row keeps the picture's", nullptr, &drawn, &channel_row, 21, 22},
      {"a layer mask row: the mask's corner", nullptr, &drawn, &layer_mask_row, -3, -5},
      {"a layer mask row with nothing painted", nullptr, nullptr, &layer_mask_row, 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    main_drawing_picture = c.painted;
    main_drawing_mask = c.row;
    EXPECT_EQ(GetOrgX(c.item), c.x);
    EXPECT_EQ(GetOrgY(c.item), c.y);
  }
}

}  // namespace
