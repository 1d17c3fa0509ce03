// The quarter-pixel rasteriser and the tile writers: coverage against the outline's exact area,
// the blend with the grout, the coverage plane put back at rest, repaints clipped to their box.
#include <algorithm>

#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "mosaic_test_support.h"
#include "picture/model/Picture.h"

using namespace mosaictest;

namespace {

using Pts = std::vector<std::pair<double, double>>;

// Corners are (horizontal, vertical) pairs running clockwise with vertical pointing down; the
// first corner is not repeated at the end. pixel() takes the row first, so the two orders are easy
// to swap.
Pts rect(double left, double top, double right, double bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

constexpr uint32_t kGrout = 0x00204060;  // a top byte that must stay
constexpr uint32_t kTile = 0x00E0C0A0;

// The channel a tile pixel of coverage a (0..255) gets over the grout.
uint32_t blend(uint32_t tile, uint32_t grout, int a) {
  // Signed ints let a tile channel be darker than the grout, and the division truncates. Red at
  // coverage 128: 32 + (224 - 32) * 128 / 255 = 32 + 96 = 128.
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    int g = int(grout >> shift & 255), t = int(tile >> shift & 255);
    out |= uint32_t(g + (t - g) * a / 255) << shift;
  }
  return out;
}

// Every pixel starts as 0x7F000000. One that a repaint skipped still reads so, while a painted one
// keeps the 7F above the grout's or tile's colour.
struct RenderFixture : ::testing::Test {
  Noted noted;
  canvas* doc = make_document(20, 20, 0x7F000000, kGrout);
  void SetUp() override {
    ASSERT_TRUE(alloc_td(doc));
    ASSERT_TRUE(rtb_setup(doc));
  }
  void TearDown() override {
    rtb_terminate();
    dispose_document(doc);
  }
  void repaint_all() { rerender_mosaic_rect(doc, fixed_bounds{0, 0, px(20), px(20)}, false); }
  // Holds only if no rendering left coverage behind, which the next tile would otherwise inherit.
  bool at_rest() const {
    coverage_plane* c = coverage_of(doc);
    return std::all_of(c->px.begin(), c->px.end(), [](uint8_t v) { return v == kCoverageAtRest; });
  }
};

// Coverage of the left and right edge columns for outlines shifted by part of a pixel.
TEST_F(RenderFixture, EdgeColumnsTakeTheCoveredFraction) {
  struct Case {
    char const* name;
    double left, right;
    int edge_a;  // 255 minus the coverage plane's value at the left and right edge columns
  } const cases[] = {
      {"whole pixels", 5, 15, 255},
      {"half a pixel (32768)", 4.5, 15.5, 128},
      {"a quarter (16384)", 4.75, 15.25, 64},
  };
  for (Case const& c : cases) {
    add_tile(doc, rect(c.left, 5, c.right, 15), kTile);
    repaint_all();
    EXPECT_TRUE(at_rest()) << c.name;
    // The first, a middle and the last row. The tile's top and bottom lie on whole pixels, so only
    // the horizontal fraction decides the coverage.
    for (int v : {5, 10, 14}) {
      EXPECT_EQ(pixel(doc, v, 10), 0x7F000000u | kTile) << c.name;
      // The small subtraction keeps a right edge on a whole pixel inside the tile: 15 gives column
      // 14, while 15.5 and 15.25 both give 15.
      int const left_col = int(c.left), right_col = int(c.right - 0.001);
      EXPECT_EQ(pixel(doc, v, left_col), 0x7F000000u | blend(kTile, kGrout, c.edge_a)) << c.name << " left";
      EXPECT_EQ(pixel(doc, v, right_col), 0x7F000000u | blend(kTile, kGrout, c.edge_a)) << c.name << " right";
      EXPECT_EQ(pixel(doc, v, left_col - 1), 0x7F000000u | kGrout) << c.name;
      EXPECT_EQ(pixel(doc, v, right_col + 1), 0x7F000000u | kGrout) << c.name;
    }
    EXPECT_EQ(pixel(doc, 4, 10), 0x7F000000u | kGrout) << c.name;
    EXPECT_EQ(pixel(doc, 15, 10), 0x7F000000u | kGrout) << c.name;
    // Each case needs its tile alone: the half-pixel tile, left in place, would show through the
    // quarter-covered edge columns of the next one.
    dispose_mosaic(doc);
  }
}

TEST_F(RenderFixture, ATenByTenSquareCoversAHundredPixels) {
  tile_boundary* b = outline(rect(3, 4, 13, 14));
  Rect box;
  // Called directly, the rasteriser leaves its coverage in the plane to be counted. The plane is
  // inverted: 0 is full coverage.
  ASSERT_TRUE(render_tile_boundary(doc, b, &box));
  EXPECT_EQ(box.top, 4);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.bottom, 14);
  EXPECT_EQ(box.right, 13);
  coverage_plane* c = coverage_of(doc);
  int covered = 0;
  // A partly covered pixel adds 1000, so a single one pushes the sum past the expected 100.
  for (uint8_t v : c->px) covered += v == 0 ? 1 : v == kCoverageAtRest ? 0 : 1000;
  EXPECT_EQ(covered, 100);
  free_tile_boundary(b);
  alloc_td(doc);
}

TEST_F(RenderFixture, OutlinesOffThePictureRenderNothing) {
  // One outline beyond each side: left, right, bottom, top.
  for (Pts const& pts : {rect(-10, 2, -3, 8), rect(30, 2, 40, 8), rect(2, 25, 8, 30), rect(2, -9, 8, -2)}) {
    tile_boundary* b = outline(pts);
    Rect box;
    EXPECT_FALSE(render_tile_boundary(doc, b, &box)) << pts[0].first << "," << pts[0].second;
    free_tile_boundary(b);
  }
  EXPECT_TRUE(at_rest());
}

TEST_F(RenderFixture, ALaterTileIsPaintedOverAnEarlierOne) {
  add_tile(doc, rect(2, 2, 10, 10), 0x00FF0000);
  add_tile(doc, rect(6, 6, 14, 14), 0x000000FF);
  repaint_all();
  EXPECT_EQ(pixel(doc, 3, 3) & 0xFFFFFF, 0xFF0000u);
  // Row 8, column 8 lies in both squares, which share 6 to 10, so the order of adding decides its
  // colour.
  EXPECT_EQ(pixel(doc, 8, 8) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(pixel(doc, 12, 12) & 0xFFFFFF, 0x0000FFu);
  EXPECT_TRUE(at_rest());
}

TEST_F(RenderFixture, ARepaintTouchesOnlyItsRoundedOutBox) {
  add_tile(doc, rect(0, 0, 20, 20), kTile);
  // From 0.5 to 1.5 rounds out to pixels 0 and 1 both ways.
  rerender_mosaic_rect(doc, fixed_bounds{px(0.5), px(0.5), px(1.5), px(1.5)}, false);
  // Row and column 2 must still hold the starting value: neither the tile nor the grout may be
  // written outside the box.
  for (int v = 0; v < 3; ++v)
    for (int h = 0; h < 3; ++h)
      EXPECT_EQ(pixel(doc, v, h), 0x7F000000u | (v < 2 && h < 2 ? kTile : 0u)) << v << "," << h;
  rerender_mosaic_rect(doc, fixed_bounds{px(25), px(25), px(30), px(30)}, false);  // off the canvas
  // The tile covers this last pixel too, but it was in neither box and stays unpainted.
  EXPECT_EQ(pixel(doc, 19, 19), 0x7F000000u);
}

TEST_F(RenderFixture, MaskCoverageAccumulatesLikeAScreen) {
  mosaic_tile* half = add_tile(doc, rect(4.5, 2, 10, 8), kTile);
  mosaic_tile* whole = add_tile(doc, rect(12, 2, 16, 8), kTile);
  std::vector<uint8_t> mask(400, 0);
  Rect const all{0, 0, 20, 20};
  render_tile_user_mask(doc, half, all, mask.data());
  EXPECT_EQ(mask[5 * 20 + 4], 128);
  EXPECT_EQ(mask[5 * 20 + 6], 255);
  render_tile_user_mask(doc, half, all, mask.data());
  // The second pass covers only what the first left open: 128 * 127 / 255 = 63, giving 191 and not
  // 255.
  EXPECT_EQ(mask[5 * 20 + 4], 128 + 128 * 127 / 255);
  render_tile_user_mask(doc, whole, all, mask.data());
  // Full coverage applied twice stays at 255 and does not wrap.
  render_tile_user_mask(doc, whole, all, mask.data());
  EXPECT_EQ(mask[5 * 20 + 13], 255);
  // Column 11 is in the gap between the two tiles, which end at 10 and start at 12.
  EXPECT_EQ(mask[5 * 20 + 11], 0);
  EXPECT_TRUE(at_rest());
}

}  // namespace
