// The occupied part of a layer's stores, the bounds recomputed from it and the margin rule that
// trims and grows a floating layer's stores in whole tiles.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "picture/hooks/CanvasHooks.h"
#include "picture/commands/LayerBounds.h"
#include "picture_test_support.h"
#include "rect_assertions.h"

using namespace picturetest;

namespace {

constexpr uint32_t kClear = 0xFF000000;  // a layer's empty pixel: fully transparent
constexpr uint32_t kInk = 0x00102030;    // an opaque pixel
// Tile edge in pixels. The stores here are whole multiples of it, so that 480 by 720 means 2 by 3
// tiles.
constexpr int kTile = 240;

// What the bounds code told the subsystems above the picture model.
struct BoundsLog {
  // The hooks are plain function pointers, so their lambdas can't capture the fixture and write to
  // static storage instead. The fixture's constructor empties it, otherwise one test would see the
  // calls of another.
  static inline std::vector<Rect> invalidated;
  static inline int covers = 0;
  // Horizontal then vertical distance in 16.16 fixed point, unlike the annotation moves below,
  // which are whole pixels.
  static inline std::vector<std::pair<int32_t, int32_t>> frisket_moves;
  static inline std::vector<std::pair<short, short>> annotation_moves;
};

// Layers and documents are both released through dispose_picture, so one deleter serves both
// pointer types.
struct Owned {
  void operator()(picture* p) const { dispose_picture(p); }
};
using LayerPtr = std::unique_ptr<layer, Owned>;
using DocPtr = std::unique_ptr<canvas, Owned>;

class LayerBoundsTest : public ::testing::Test {
 protected:
  // The marquee flag is switched on because changed bounds are redisplayed only while it is set.
  // HiddenLayerIndicatorsRedisplayNothing overrides it for its own scope.
  LayerBoundsTest()
      : inval_(canvas_hooks().inval_back,
               [](canvas*, Rect* r, cruiser*, bool, bool) { BoundsLog::invalidated.push_back(*r); }),
        cover_(picture_hooks().layer_mask_cover_oversize,
               [](cruiser*, Rect const&, bool) { ++BoundsLog::covers; }),
        friskets_(picture_hooks().translate_frisket_queue,
                  [](queue*, int32_t const* d) {
                    BoundsLog::frisket_moves.push_back({d[0], d[1]});
                  }),
        annotations_(picture_hooks().translate_annotations,
                     [](picture*, short dx, short dy) {
                       BoundsLog::annotation_moves.push_back({dx, dy});
                     }),
        marquee_(display_item_marquee, true) {
    BoundsLog::invalidated.clear();
    BoundsLog::covers = 0;
    BoundsLog::frisket_moves.clear();
    BoundsLog::annotation_moves.clear();
    canvas::main_buffer = nullptr;
  }
  // Documents made by a test are gone by now, so the shared pointer must not carry one over into
  // the next test.
  ~LayerBoundsTest() override { canvas::main_buffer = nullptr; }

  // A floating layer whose store of height x width stands at document position (top, left).
  static LayerPtr floating_layer(short top, short left, short height, short width) {
    LayerPtr l(make_layer(top, left, height, width, kClear));
    // The margin rule passes over layers that are not floating, so without this flag the margin
    // tests would see no change.
    l->floating = true;
    return l;
  }

  // Puts an opaque pixel at store position (v, h) and makes the bounds that pixel's rectangle.
  static void paint_only(layer* l, int v, int h) {
    set_pixel(l, kColourPlane, v, h, kInk);
    // Bounds are half-open and in document coordinates, in the order top, left, bottom, right. For
    // an origin of (-100, -20), store pixel (150, 100) gives {50, 80, 51, 81}. They are written
    // directly, so a margin test does not depend on the recomputation.
    l->bounds = {short(l->origin_v + v), short(l->origin_h + h), short(l->origin_v + v + 1),
                 short(l->origin_h + h + 1)};
  }

  HostLog host_;
  ScopedHook<void (*)(canvas*, Rect*, cruiser*, bool, bool)> inval_;
  ScopedHook<void (*)(cruiser*, Rect const&, bool)> cover_;
  ScopedHook<void (*)(queue*, int32_t const*)> friskets_;
  ScopedHook<void (*)(picture*, short, short)> annotations_;
  ScopedHook<bool> marquee_;
};

// ---- The margin rule

struct MarginCase {
  char const* name;
  short doc_height, doc_width;
  short height, width;           // the store
  short offset_v, offset_h;      // where it stands
  int content_v, content_h;      // the one painted pixel, store coordinates
  // A margin is how far the store reaches beyond the document on that side, and it is negative
  // where the store falls short, as in the case that begins with top -300.
  int top, left, bottom, right;  // the margins afterwards
  short new_height, new_width;
};

// Margins before are given by the layout: top -offset_v, left -offset_h, bottom offset_v + height -
// document height, right offset_h + width - document width.
MarginCase const kMarginCases[] = {
    // left 20: one tile column more on the left
    {"left 20 grows one tile", 300, 400, 480, 480, -100, -20, 150, 100, 100, 260, 80, 60, 480, 720},
    // right 530, content in tile column 2 of 5: two empty columns, 530 -> 290 -> 50
    {"right 530, two empty columns", 300, 400, 480, 1200, -100, -270, 150, 500, 100, 270, 80, 50, 480, 720},
    // right 530, content in tile column 3 of 5: only one empty column may go
    {"right 530, one empty column", 300, 400, 480, 1200, -100, -270, 150, 800, 100, 270, 80, 290, 480, 960},
    {"bottom 289 stays", 331, 280, 720, 480, -100, -100, 150, 150, 100, 100, 289, 100, 720, 480},
    {"bottom 50 stays", 570, 280, 720, 480, -100, -100, 150, 150, 100, 100, 50, 100, 720, 480},
    {"bottom 49 grows one tile", 571, 280, 720, 480, -100, -100, 150, 150, 100, 100, 289, 100, 960, 480},
    {"bottom 20 grows one tile", 600, 280, 720, 480, -100, -100, 150, 150, 100, 100, 260, 100, 960, 480},
    // top 530, content in tile row 2 of 4: the two rows above go, and the offsets follow
    {"top 530, two empty rows", 300, 280, 960, 480, -530, -100, 600, 150, 50, 100, 130, 100, 480, 480},
    // a store 300 pixels short of the document's top: two tiles make the margin 180
    {"top -300 grows two tiles", 300, 280, 240, 480, 300, -100, 150, 150, 180, 100, 240, 100, 720, 480},
    // bottom 720 could lose two tiles, but the content in tile row 1 of 3 leaves one empty row
    {"bottom 720, one empty row", 300, 280, 720, 480, 300, -100, 300, 150, 180, 100, 480, 100, 960, 480},
};

class MarginRule : public LayerBoundsTest, public ::testing::WithParamInterface<MarginCase> {};

// The cases pin down a range of 50 to 289 for a margin. Below 50 a side gains tiles until it is
// reached: -300 becomes -60, then 180. From 290 on it loses a tile at a time, 530 to 290 to 50,
// but only while the outermost row or column is empty, so content can hold a margin above the
// range.
TEST_P(MarginRule, TrimsAndGrowsInWholeTilesAndKeepsThePixelsInPlace) {
  MarginCase const& c = GetParam();
  LayerPtr l = floating_layer(c.offset_v, c.offset_h, c.height, c.width);
  paint_only(l.get(), c.content_v, c.content_h);
  Rect const bounds = l->bounds;
  // The document position is taken before the call because the origin may change. In the case with
  // two empty rows on top the origin goes from -530 to -50, and the pixel from store row 600 to
  // 120, while its document row stays 70.
  int const doc_v = c.offset_v + c.content_v, doc_h = c.offset_h + c.content_h;

  normalize_orphan_layer_border(l.get(), c.doc_height, c.doc_width);

  EXPECT_EQ(-l->origin_v, c.top) << "top margin";
  EXPECT_EQ(-l->origin_h, c.left) << "left margin";
  EXPECT_EQ(l->origin_v + l->height - c.doc_height, c.bottom) << "bottom margin";
  EXPECT_EQ(l->origin_h + l->width - c.doc_width, c.right) << "right margin";
  EXPECT_EQ(l->height, c.new_height);
  EXPECT_EQ(l->width, c.new_width);
  IPictureDatabase* colour = l->color_db;
  // The recorded size and the real tile grid are checked separately, since both have to change
  // together.
  EXPECT_EQ(colour->GetYTiles() * kTile, c.new_height);
  EXPECT_EQ(colour->GetXTiles() * kTile, c.new_width);
  // The painted pixel is where it was in the document; the bounds did not move.
  EXPECT_EQ(get_pixel(l.get(), kColourPlane, doc_v - l->origin_v, doc_h - l->origin_h), kInk);
  EXPECT_TRUE(same_rect(l->bounds, bounds));
  // These two hold the corner of the bounds in store coordinates. They change with the origin even
  // though the bounds stay: in the first case bounds.left is 80 and the origin becomes -260, which
  // gives 340.
  EXPECT_EQ(l->content_left, bounds.left - l->origin_h);
  EXPECT_EQ(l->content_top, bounds.top - l->origin_v);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarginRule, ::testing::ValuesIn(kMarginCases), [](auto const& info) {
  std::string n = info.param.name;
  // GoogleTest accepts only letters, digits and underscores in these names and needs them unique.
  // "top -300 grows two tiles" becomes "top__300_grows_two_tiles", so two cases must not differ in
  // punctuation alone.
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

TEST_F(LayerBoundsTest, GrowingOnTheLeftMovesFrisketsSelectionAndAnnotationsWithTheStore) {
  LayerPtr l = floating_layer(-100, -20, 480, 480);
  paint_only(l.get(), 150, 100);
  l->selection_bounds = {10, 20, 30, 40};
  normalize_orphan_layer_border(l.get(), 300, 400);
  ASSERT_EQ(BoundsLog::frisket_moves.size(), 1u);
  // A new tile column on the left pushes what was in store column 0 to column 240. Whatever is
  // kept in store coordinates has to be shifted by the same 240, once, or it would slide off the
  // pixels it belongs to.
  EXPECT_EQ(BoundsLog::frisket_moves[0], (std::pair<int32_t, int32_t>{240 << 16, 0}));
  ASSERT_EQ(BoundsLog::annotation_moves.size(), 1u);
  EXPECT_EQ(BoundsLog::annotation_moves[0], (std::pair<short, short>{240, 0}));
  // Only the horizontal edges shift: 20 + 240 and 40 + 240.
  EXPECT_TRUE(same_rect(l->selection_bounds, {10, 260, 30, 280}));
}

TEST_F(LayerBoundsTest, TrimmingOnTheRightLeavesFrisketsAndAnEmptySelectionAlone) {
  LayerPtr l = floating_layer(-100, -270, 480, 1200);
  paint_only(l.get(), 150, 500);
  // Tiles dropped on the right leave the origin alone, so store coordinates keep their meaning and
  // no hook may be called.
  normalize_orphan_layer_border(l.get(), 300, 400);
  EXPECT_EQ(l->width, 720);
  EXPECT_TRUE(BoundsLog::frisket_moves.empty());
  EXPECT_TRUE(BoundsLog::annotation_moves.empty());
  EXPECT_TRUE(same_rect(l->selection_bounds, {0, 0, 0, 0}));
}

TEST_F(LayerBoundsTest, EveryPlaneFollowsTheColourPlane) {
  LayerPtr l = floating_layer(-100, -20, 480, 480);
  paint_only(l.get(), 150, 100);
  ASSERT_TRUE(make_picture_plane(l.get(), kDepthPlane, 0, kTileDataFloat));
  ASSERT_TRUE(make_picture_plane(l.get(), kMaskPlane, 0, kTileDataColour));
  // The bit pattern of the float 1.0, written as raw bits because set_pixel takes an integer for
  // this plane as well.
  set_pixel(l.get(), kDepthPlane, 150, 100, 0x3F800000);
  set_pixel(l.get(), kMaskPlane, 150, 100, 0x12345678);
  normalize_orphan_layer_border(l.get(), 300, 400);
  for (PictureLayerType t : {kColourPlane, kDepthPlane, kMaskPlane}) {
    SCOPED_TRACE(testing::Message() << "plane " << t);
    EXPECT_EQ(l->plane(t)->GetXTiles(), 3);
    EXPECT_EQ(l->plane(t)->GetYTiles(), 2);
  }
  // Store column 100 plus the new tile's 240 is 340. A plane that did not grow along would have
  // its pixel 240 columns away from the colour it belongs to.
  EXPECT_EQ(get_pixel(l.get(), kDepthPlane, 150, 340), 0x3F800000u);
  EXPECT_EQ(get_pixel(l.get(), kMaskPlane, 150, 340), 0x12345678u);
}

TEST_F(LayerBoundsTest, LayersOutsideTheRuleAreLeftAlone) {
  struct Case {
    char const* name;
    bool floating;
    unsigned short kind;
    uint8_t reference;
  };
  // Each case departs from an acceptable layer in one property only. With a left margin of 20 the
  // layout would otherwise gain a tile, so an unchanged origin shows that this property alone
  // excludes it.
  Case const cases[] = {
      {"not floating", false, kCruiserImageLayer, 0},
      {"reference image layer", true, kCruiserImageLayer, 1},
      {"plug-in layer", true, kCruiserPlugin, 0},
      {"group kind", true, kCruiserGroup, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    LayerPtr l = floating_layer(-100, -20, 480, 480);
    paint_only(l.get(), 150, 100);
    l->floating = c.floating;
    l->kind = c.kind;
    l->reference_kind = c.reference;
    normalize_orphan_layer_border(l.get(), 300, 400);
    EXPECT_EQ(l->origin_h, -20);
    EXPECT_EQ(l->width, 480);
    l->kind = kCruiserImageLayer;  // disposed as what it is
  }
  // A null layer is accepted and ignored.
  normalize_orphan_layer_border(nullptr, 300, 400);
}

// The width is 136 * 240 = 32640, and another tile would make 32880, above the 32767 a short can
// hold. The left margin of 20 asks for that tile, and the pixel in the last column keeps the right
// side from being trimmed to make room. The growth is then refused as a whole: origin, width,
// tiles and bounds all stay.
TEST_F(LayerBoundsTest, AStoreThatWouldOutgrowSixteenBitsStaysAsItWas) {
  // 136 tiles across: one more on the left would pass 32767 columns.
  LayerPtr l = floating_layer(-100, -20, 480, 136 * kTile);
  paint_only(l.get(), 150, 136 * kTile - 10);  // the last tile column holds something
  Rect const bounds = l->bounds;
  normalize_orphan_layer_border(l.get(), 300, 400);
  EXPECT_EQ(l->origin_h, -20);
  EXPECT_EQ(l->width, 136 * kTile);
  EXPECT_EQ(l->color_db->GetXTiles(), 136);
  EXPECT_TRUE(same_rect(l->bounds, bounds));
  EXPECT_EQ(get_pixel(l.get(), kColourPlane, 150, 136 * kTile - 10), kInk);
}

TEST_F(LayerBoundsTest, NormalizeAgainstTheCurrentDocumentOnlyWhenThereIsOne) {
  LayerPtr l = floating_layer(-100, -20, 480, 480);
  paint_only(l.get(), 150, 100);
  normalize_layer_border(l.get());
  EXPECT_EQ(l->origin_h, -20);  // no document: nothing
  // Making a document also makes it the current one, whose size normalize_layer_border uses. The
  // left margin of 20 then grows to 260, as in the first margin case.
  DocPtr doc(make_document(300, 400, 0));
  normalize_layer_border(l.get());
  EXPECT_EQ(l->origin_h, -260);
}

// ---- Occupied tiles

struct TileBoundsCase {
  char const* name;
  bool depth, wet;                         // which planes the picture has
  std::vector<std::array<int, 3>> pixels;  // plane, tile row, tile column of a non-empty pixel
  bool found;
  // Tile indices, with the last row and column included, unlike the half-open pixel rectangles:
  // one pixel in tile (1, 2) gives 1, 2, 1, 2.
  int top, left, bottom, right;
};

// The result is the union over the planes that exist. A plane counts only where a pixel differs
// from its fill, so planes that were merely created add nothing, and depth or wet content is
// enough without any colour.
TEST_F(LayerBoundsTest, FindLayerTileBoundsWidensColourByDepthAndWet) {
  constexpr int C = kColourPlane, D = kDepthPlane, W = kWetPlane;
  TileBoundsCase const cases[] = {
      {"nothing anywhere", false, false, {}, false, 0, 0, 0, 0},
      {"colour only", false, false, {{C, 1, 2}}, true, 1, 2, 1, 2},
      {"colour spread", false, false, {{C, 0, 3}, {C, 2, 1}}, true, 0, 1, 2, 3},
      {"depth widens colour", true, false, {{C, 0, 0}, {D, 2, 3}}, true, 0, 0, 2, 3},
      {"wet widens colour", false, true, {{C, 1, 1}, {W, 0, 2}}, true, 0, 1, 1, 2},
      {"depth and wet without colour", true, true, {{D, 1, 1}, {W, 2, 2}}, true, 1, 1, 2, 2},
      {"wet beside an empty depth plane", true, true, {{W, 2, 2}}, true, 2, 2, 2, 2},
      {"depth planes that hold only their fill", true, true, {}, false, 0, 0, 0, 0},
  };
  for (TileBoundsCase const& c : cases) {
    SCOPED_TRACE(c.name);
    LayerPtr l(make_layer(0, 0, 3 * kTile, 4 * kTile, kClear));
    if (c.depth) {
      ASSERT_TRUE(make_picture_plane(l.get(), kDepthPlane, 0, kTileDataFloat));
    }
    if (c.wet) {
      ASSERT_TRUE(make_picture_plane(l.get(), kWetPlane, 0, kTileDataColour));
    }
    for (auto const& [plane, ty, tx] : c.pixels)
      set_pixel(l.get(), PictureLayerType(plane), ty * kTile + 7, tx * kTile + 9, plane == C ? kInk : 1);
    int top = -1, left = -1, bottom = -1, right = -1;
    EXPECT_EQ(find_layer_tile_bounds(l.get(), top, left, bottom, right), c.found);
    // When nothing is found, the four outputs carry no promise, so they are not compared.
    if (!c.found) continue;
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(bottom, c.bottom);
    EXPECT_EQ(right, c.right);
  }
}

TEST_F(LayerBoundsTest, AColourChangeBelowTheTopByteIsNothing) {
  DocPtr doc(make_document(300, 400, 0));
  LayerPtr l = floating_layer(0, 0, 240, 240);
  // The fill is 0xFF000000 and the top byte is unchanged. Colour is judged by that byte alone, so
  // the layer counts as empty and receives the fallback rectangle.
  set_pixel(l.get(), kColourPlane, 5, 5, 0xFF00FF00);  // still fully transparent
  recompute_mask_bounds(l.get(), true);
  EXPECT_TRUE(same_rect(l->bounds, {0, 0, 240, 240}));  // the document, clipped to the store
}

// ---- Occupied rectangles

TEST_F(LayerBoundsTest, FindDatabaseBoundsShrinksToTheDifferingPixels) {
  struct Case {
    char const* name;
    std::vector<std::array<int, 2>> pixels;  // v, h of a pixel 0x00FFFFFF
    // Only the bits set here take part in the comparison with the fill.
    uint32_t mask;
    // The search rectangle is both input and output: it shrinks to the differing pixels within it,
    // and stays as passed when there are none.
    Rect search;
    bool found;
    Rect want;
  };
  Case const cases[] = {
      {"fill only", {}, 0xFFFFFFFF, {10, 20, 200, 300}, false, {10, 20, 200, 300}},
      {"one pixel", {{50, 60}}, 0xFFFFFFFF, {0, 0, 240, 480}, true, {50, 60, 51, 61}},
      {"two corners across a tile edge",
       {{5, 300}, {230, 7}},
       0xFFFFFFFF,
       {0, 0, 240, 480},
       true,
       {5, 7, 231, 301}},
      {"outside the search counts not",
       {{5, 300}, {100, 100}},
       0xFFFFFFFF,
       {50, 50, 200, 200},
       true,
       {100, 100, 101, 101}},
      {"on the search's edges", {{0, 0}, {239, 479}}, 0xFFFFFFFF, {0, 0, 240, 480}, true, {0, 0, 240, 480}},
      // The store holds 0x00FFFFFF against a fill of 0x00000000: only the low bytes differ.
      {"the mask hides the difference", {{50, 60}}, 0xFF000000, {0, 0, 240, 480}, false, {0, 0, 240, 480}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    LayerPtr l(make_layer(0, 0, kTile, 2 * kTile, 0));
    for (auto const& [v, h] : c.pixels) set_pixel(l.get(), kColourPlane, v, h, 0x00FFFFFF);
    // A copy, because the call narrows its argument in place. With pixels (5, 300) and (230, 7),
    // which lie in different tiles, top and right come from the first and left and bottom from the
    // second: {5, 7, 231, 301}.
    Rect r = c.search;
    EXPECT_EQ(find_database_bounds(l->color_db, r, c.mask), c.found);
    EXPECT_TRUE(same_rect(r, c.want));
  }
}

TEST_F(LayerBoundsTest, FindDatabaseBoundsRefusesEmptySearchesAndMissingStores) {
  LayerPtr l(make_layer(0, 0, kTile, kTile, 0));
  set_pixel(l.get(), kColourPlane, 3, 3, 1);
  // Top equals bottom, so the rectangle holds no pixel even though (3, 3) is painted. The search
  // fails and leaves it as it was.
  Rect r{3, 3, 3, 10};
  EXPECT_FALSE(find_database_bounds(l->color_db, r, 0xFFFFFFFF));
  EXPECT_TRUE(same_rect(r, {3, 3, 3, 10}));
  Rect whole{0, 0, 10, 10};
  // No depth plane was made for this layer. Its absence is an ordinary "nothing found" and the
  // rectangle is untouched.
  EXPECT_FALSE(find_database_bounds(l->depth_db, whole, 0xFFFFFFFF));
  EXPECT_TRUE(same_rect(whole, {0, 0, 10, 10}));
}

// ---- Bounds recomputation

TEST_F(LayerBoundsTest, RecomputedBoundsEncloseExactlyThePaintedPixels) {
  DocPtr doc(make_document(300, 400, 0));
  LayerPtr l = floating_layer(-50, -60, 480, 720);
  set_pixel(l.get(), kColourPlane, 100, 70, kInk);
  set_pixel(l.get(), kColourPlane, 260, 500, kInk);  // another tile
  l->bounds = {0, 0, 10, 10};
  l->bounds_pending = true;
  // With false the mask cover hook runs before and after the bounds change; with true one of these
  // two calls is left out, as the second run below shows. Either way the pending flag is cleared.
  recompute_mask_bounds(l.get(), false);
  Rect const want{50, 10, 211, 441};  // store (100, 70) .. (261, 501) moved by (-50, -60)
  EXPECT_TRUE(same_rect(l->bounds, want));
  EXPECT_FALSE(l->bounds_pending);
  EXPECT_EQ(BoundsLog::covers, 2);  // before and after
  ASSERT_EQ(BoundsLog::invalidated.size(), 1u);
  // One redisplay covers the union of {0, 0, 10, 10} and {50, 10, 211, 441}, so that the old
  // outline is erased along with the new one being drawn.
  EXPECT_TRUE(same_rect(BoundsLog::invalidated[0], {0, 0, 211, 441}));  // old and new together

  // Unchanged bounds redisplay nothing; a fitted mask is fitted once more only.
  recompute_mask_bounds(l.get(), true);
  EXPECT_EQ(BoundsLog::covers, 3);
  EXPECT_EQ(BoundsLog::invalidated.size(), 1u);
}

TEST_F(LayerBoundsTest, HiddenLayerIndicatorsRedisplayNothing) {
  // Overrides the fixture's setting within this test. The bounds do change here, from the full
  // store to a single pixel, so the missing redisplay is due to the flag alone.
  ScopedHook hidden(display_item_marquee, false);
  DocPtr doc(make_document(300, 400, 0));
  LayerPtr l = floating_layer(0, 0, 240, 240);
  set_pixel(l.get(), kColourPlane, 5, 5, kInk);
  recompute_mask_bounds(l.get(), true);
  EXPECT_TRUE(same_rect(l->bounds, {5, 5, 6, 6}));
  EXPECT_TRUE(BoundsLog::invalidated.empty());
}

TEST_F(LayerBoundsTest, AnEmptyLayerGetsTheDocumentClippedToItsStore) {
  DocPtr doc(make_document(300, 400, 0));
  LayerPtr l = floating_layer(-100, -100, 480, 480);  // reaches document column 380
  recompute_mask_bounds(l.get(), true);
  // The document {0, 0, 300, 400} cut by the store {-100, -100, 380, 380}: only the right edge is
  // limited by the store.
  EXPECT_TRUE(same_rect(l->bounds, {0, 0, 300, 380}));
}

// The conditions are satisfied one after another, so each refusal has a single cause: no document,
// no current layer, bounds not pending, and a kind that is passed over.
TEST_F(LayerBoundsTest, TheIdleStepRecomputesOnlyACurrentLayerWhoseBoundsWait) {
  DocPtr doc(make_document(300, 400, 0));
  LayerPtr l = floating_layer(-100, -100, 480, 480);
  EXPECT_FALSE(recompute_due_mask_bounds(nullptr));
  EXPECT_FALSE(recompute_due_mask_bounds(doc.get())) << "no current layer";
  doc->current_layer = l.get();
  l->bounds_pending = false;
  EXPECT_FALSE(recompute_due_mask_bounds(doc.get())) << "bounds up to date";
  l->bounds_pending = true;
  l->kind = kCruiserPlugin;
  EXPECT_FALSE(recompute_due_mask_bounds(doc.get())) << "a kind without bounds of its own";
  // A refusal keeps the flag, so the work is still due once the layer qualifies.
  EXPECT_TRUE(l->bounds_pending);
  l->kind = kCruiserImageLayer;
  EXPECT_TRUE(recompute_due_mask_bounds(doc.get()));
  EXPECT_FALSE(l->bounds_pending);
  EXPECT_TRUE(same_rect(l->bounds, {0, 0, 300, 380}));
  EXPECT_FALSE(recompute_due_mask_bounds(doc.get())) << "once is enough";
  // The layer is declared after the document and therefore destroyed first. Clearing the pointer
  // keeps the document from being disposed with a current layer that no longer exists.
  doc->current_layer = nullptr;
}

TEST_F(LayerBoundsTest, WithoutColourTheDepthAndWetPlanesGiveTheBounds) {
  struct Case {
    char const* name;
    bool depth_pixel, wet_pixel;
    Rect want;
  };
  // The depth pixel at store (30, 40), the wet pixel at (200, 100); the layer stands at the origin.
  Case const cases[] = {
      {"depth and wet", true, true, {30, 40, 201, 101}},
      {"depth alone", true, false, {30, 40, 31, 41}},
      {"wet alone", false, true, {200, 100, 201, 101}},
      {"neither: the document clipped to the store", false, false, {0, 0, 240, 240}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    DocPtr doc(make_document(300, 400, 0));
    LayerPtr l = floating_layer(0, 0, 240, 240);
    // Both planes exist in every case, so the cases differ only in which of them holds a pixel.
    // One left at its fill must not widen the result.
    ASSERT_TRUE(make_picture_plane(l.get(), kDepthPlane, 0, kTileDataFloat));
    ASSERT_TRUE(make_picture_plane(l.get(), kWetPlane, 0, kTileDataColour));
    if (c.depth_pixel) set_pixel(l.get(), kDepthPlane, 30, 40, 0x3F800000);
    if (c.wet_pixel) set_pixel(l.get(), kWetPlane, 200, 100, 7);
    recompute_mask_bounds(l.get(), true);
    EXPECT_TRUE(same_rect(l->bounds, c.want));
  }
}

TEST_F(LayerBoundsTest, ColourBoundsTakeInDepthAndWet) {
  DocPtr doc(make_document(300, 400, 0));
  LayerPtr l = floating_layer(0, 0, 240, 240);
  ASSERT_TRUE(make_picture_plane(l.get(), kDepthPlane, 0, kTileDataFloat));
  set_pixel(l.get(), kColourPlane, 50, 50, kInk);
  set_pixel(l.get(), kDepthPlane, 10, 120, 0x3F800000);
  recompute_mask_bounds(l.get(), true);
  // The colour pixel gives {50, 50, 51, 51} and the depth pixel {10, 120, 11, 121}. In their union
  // top and right come from depth, left and bottom from colour.
  EXPECT_TRUE(same_rect(l->bounds, {10, 50, 51, 121}));
}

TEST_F(LayerBoundsTest, RecomputationPassesOverTheDocumentReferencesAndOtherKinds) {
  DocPtr doc(make_document(300, 400, 0));
  struct Case {
    char const* name;
    unsigned short kind;
    uint8_t reference;
  };
  for (Case const& c :
       {Case{"reference image layer", kCruiserImageLayer, 2}, Case{"plug-in", kCruiserPlugin, 0}}) {
    SCOPED_TRACE(c.name);
    LayerPtr l = floating_layer(0, 0, 240, 240);
    set_pixel(l.get(), kColourPlane, 5, 5, kInk);
    l->kind = c.kind;
    l->reference_kind = c.reference;
    l->is_document = std::string(c.name) == "document";
    // A rectangle that no recomputation could give, since the painted pixel would yield {5, 5, 6,
    // 6}. If it survives, the layer was passed over.
    l->bounds = {1, 2, 3, 4};
    recompute_mask_bounds(l.get(), false);
    EXPECT_TRUE(same_rect(l->bounds, {1, 2, 3, 4}));
    // The kind is put back before the pointer disposes of the layer at the end of the loop body.
    l->kind = kCruiserImageLayer;
  }
  // Layers that are passed over are left before the first mask cover call, so even the false
  // argument produces none.
  EXPECT_EQ(BoundsLog::covers, 0);
  recompute_mask_bounds(nullptr, false);
}

}  // namespace
