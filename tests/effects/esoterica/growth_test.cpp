// Growth: the ring distances that add up to the size, one level only, the regular figure without
// randomness, the estimate that covers exactly what is drawn, the drag's size clamped at 300
// pixels; figures grown into the document in one undo step that takes them all back, two
// figures that differ, and the coverage composited through a shaped selection.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScopedRestore.h"
#include "effects/effect_document.h"
#include "effects/paint/Growth.h"
#include "effects/paint/ThickLines.h"
#include "raster/BrushState.h"
#include "raster/RandomStreams.h"
#include "raster/tiles/PictureDatabase.h"

namespace effecttest {
namespace {

// The centre is pixel (40, 40), so a figure of radius 30 keeps 10 pixels of room on each side.
constexpr short kRows = 80, kCols = 80;

// Draws figures into a plain buffer without a document. The growth settings and the random seed
// are global, so both are held in restorers for the life of the test.
class GrowthTest : public ::testing::Test {
 protected:
  // The figure of the current settings of radius `size` pixels at the buffer's centre: drawn
  // into the buffer or measured.
  bool Grow(bool estimate, int size, Rect* out) {
    GrowthSettings& s = growth_settings();
    s.total_size = size << 16;
    // The first ring distance and half width passed to the branch calls below are derived from
    // total_size, so they have to be recomputed after it changes.
    compute_dependents();
    const int32_t root[2] = {(kCols / 2) << 16, (kRows / 2) << 16};
    // Drawing and measuring both run between this call and end_line_rendering, so the two paths
    // differ in nothing but the function called. Positions are 16.16, with the column first.
    EXPECT_TRUE(start_preview_line_rendering(buf.data(), kRows, kCols));
    bool any = false;
    if (s.fractal_branches)
      any = estimate
                ? branch2_estimate(root, root, 0, 0, kGrowthFullTurn, 0, out, s.initial_halfwidth,
                                   s.initial_ringdist)
                : branch2(root, root, 0, 0, kGrowthFullTurn, 0, out, s.initial_halfwidth, s.initial_ringdist);
    else
      any = estimate
                ? branch_estimate(root, root, 0, 0, kGrowthFullTurn, 0, out, s.initial_halfwidth,
                                  s.initial_ringdist)
                : branch(root, root, 0, 0, kGrowthFullTurn, 0, out, s.initial_halfwidth, s.initial_ringdist);
    end_line_rendering();
    return any;
  }
  // The coverage of a pixel is in its top byte, from 0 to 255.
  uint32_t Cover(int x, int y) const { return buf[size_t(y * kCols + x)] >> 24; }

  ScopedRestore<GrowthSettings> settings{growth_settings()};
  ScopedRestore<int32_t> seed{rnd_seed()};
  std::vector<uint32_t> buf = std::vector<uint32_t>(size_t(kRows) * kCols, 0);
};

// The first ring distance is the size divided by 1 + q + q^2 and so on, one term per level: for
// three levels at 0.5, 70 / 1.75 = 40. The half width follows from the whole size, not from the
// ring, so that row expects 70 / 16 pixels, written 70 << 12.
TEST_F(GrowthTest, TheRingDistancesAddUpToTheSize) {
  struct Case {
    short maxlevel;
    int32_t ratio;
    int32_t size;
    int32_t ringdist, halfwidth;
  } const cases[] = {
      {1, 49152, 100 << 16, 100 << 16, 100 << 12},  // one level: the whole size, a sixteenth wide
      {2, 49152, 70 << 16, 40 << 16, 70 << 12},     // 1 + 0.75 = 1.75
      {3, 32768, 70 << 16, 40 << 16, 70 << 12},     // 1 + 0.5 + 0.25
      {4, 0, 30 << 16, 30 << 16, 30 << 12},         // later levels have no length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxlevel);
    GrowthSettings& s = growth_settings();
    s.maxlevel = c.maxlevel;
    s.ringdist_ratio = c.ratio;
    s.total_size = c.size;
    compute_dependents();
    EXPECT_EQ(s.initial_ringdist, c.ringdist);
    EXPECT_EQ(s.initial_halfwidth, c.halfwidth);
  }
}

// With no angle deviation four branches split the full turn into equal quarters, so the covered
// pixels can be worked out by hand. The half width is a twentieth of the size, 1.5 pixels at
// radius 30.
TEST_F(GrowthTest, OneLevelWithoutRandomnessIsARegularStar) {
  GrowthSettings& s = growth_settings();
  s.maxlevel = 1;
  s.nbranch[0] = 4;
  s.angle_allotment_deviation_amount = 0;
  s.halfwidth_fraction = 65536 / 20;
  for (bool fractal : {false, true}) {
    SCOPED_TRACE(fractal ? "fractal" : "radial");
    s.fractal_branches = fractal;
    // Both kinds of figure use the same buffer, so the first must be wiped before the second is
    // checked for empty pixels.
    std::fill(buf.begin(), buf.end(), 0u);
    Rect r{};
    ASSERT_TRUE(Grow(false, 30, &r));
    // Four branches at the middles of the quarters: 45, 135, 225 and 315 degrees.
    const int d = int(30 / std::sqrt(2.0)) - 2;
    // d is int(21.21) - 2 = 19, which puts the probes about 27 pixels from the root, just short of
    // the tips at 30. The axis probes lie 14 pixels from the nearest branch, and (70, 70) is 42
    // pixels out, where a further level would be needed to reach it.
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) EXPECT_GT(Cover(40 + sx * d, 40 + sy * d), 128u) << sx << ", " << sy;
    for (auto [x, y] : {std::pair{40 + 20, 40}, {40 - 20, 40}, {40, 40 + 20}, {40, 40 - 20}})
      EXPECT_EQ(Cover(x, y), 0u) << "nothing on the axes, " << x << ", " << y;
    EXPECT_EQ(Cover(40 + 30, 40 + 30), 0u) << "no second level";
  }
}

// The estimate has to make the same random draws as the drawing. One draw more or less would shift
// the rest of the stream, and the measured rectangle would belong to another figure.
TEST_F(GrowthTest, TheEstimateIsTheDrawnRectangleFromTheSameSeed) {
  for (bool fractal : {false, true}) {
    SCOPED_TRACE(fractal ? "fractal" : "radial");
    growth_settings().fractal_branches = fractal;
    rnd_seed() = 777;
    Rect estimate{}, drawn{};
    ASSERT_TRUE(Grow(true, 30, &estimate));
    const int32_t after_estimate = rnd_seed();
    // The estimate has moved the stream on, so the seed is set back to let the drawing start from
    // the same place.
    rnd_seed() = 777;
    ASSERT_TRUE(Grow(false, 30, &drawn));
    EXPECT_EQ(rnd_seed(), after_estimate) << "the same draws";
    EXPECT_EQ(estimate.top, drawn.top);
    EXPECT_EQ(estimate.left, drawn.left);
    EXPECT_EQ(estimate.bottom, drawn.bottom);
    EXPECT_EQ(estimate.right, drawn.right);
    // Every covered pixel lies in the rectangle.
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kCols; ++x)
        if (Cover(x, y)) {
          // Bottom and right are exclusive. ASSERT stops at the first stray pixel instead of
          // reporting each one.
          ASSERT_TRUE(y >= drawn.top && y < drawn.bottom && x >= drawn.left && x < drawn.right)
              << x << ", " << y;
        }
  }
}

// The size is the drag times one_pixel, a 16.16 count of picture pixels per unit of drag: 10 at
// 131072 gives 20 pixels. The limit applies after the scaling, so 200 at a factor of 4 makes 800
// and is cut to 300.
TEST(GrowthSize, TheDragIsMeasuredInPictureAndClampedAt300) {
  struct Case {
    double drag;
    int32_t one_pixel;
    int32_t size;
  } const cases[] = {
      {0, 65536, 0},           {10, 65536, 10 << 16},
      {10, 131072, 20 << 16},  {2.5, 65536, 2 * 65536 + 32768},
      {301, 65536, 300 << 16}, {200, 4 * 65536, 300 << 16},
  };
  for (const Case& c : cases) EXPECT_EQ(growth_size(c.drag, c.one_pixel), c.size) << c.drag;
}

class GrowthDocument : public EffectDocument {
 protected:
  ScopedRestore<GrowthSettings> settings{growth_settings()};
  ScopedRestore<uint32_t> colour{pBSR->cur_color};
  // Counts the pixels that differ from an earlier snapshot by All(). The snapshot must come from
  // the same document at the same size, since the index runs over the present one.
  int Changed(const std::vector<uint32_t>& before) const {
    const std::vector<uint32_t> now = All();
    int n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += now[i] != before[i];
    return n;
  }
};

TEST_F(GrowthDocument, FiguresShareOneUndoStepThatTakesThemAllBack) {
  pBSR->cur_color = 0x000000;
  const std::vector<uint32_t> before = All();
  // Point holds the row first, so the root is row 20, column 30. That is 36 pixels from (0, 0),
  // beyond the radius of 15, which is why that corner must stay as it was.
  ASSERT_TRUE(render_tree(doc, doc, Point{20, 30}, 15 << 16));
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextGrowth);
  const std::vector<uint32_t> first = All();
  EXPECT_GT(Changed(before), 20);
  EXPECT_EQ(At(0, 0), before[0]) << "far from the root";
  ASSERT_TRUE(render_tree(doc, doc, Point{20, 30}, 15 << 16));
  EXPECT_EQ(Frames(), 1) << "the second figure joins the first's step";
  EXPECT_GT(Changed(first), 0) << "another figure: the seed went on";
  // A figure reaching past the edges is clipped to the document.
  ASSERT_TRUE(render_tree(doc, doc, Point{0, 58}, 20 << 16));
  // A single undo has to remove all three figures, including the clipped one, and give back the
  // snapshot taken before the first.
  undo(true);
  EXPECT_EQ(All(), before);
}

// Grows into a layer 30 rows high and 40 columns wide. A radius of 12 around its middle stays
// inside the content, and both the canvas and the layer are compared with snapshots taken after
// the layer was added.
TEST_F(GrowthDocument, OnALayerTheFigureIsMixedIntoTheLayerAlone) {
  pBSR->cur_color = 0x000000;
  layer* l = AddLayer(Rect{5, 10, 35, 50});
  doc->current_layer = l;
  const std::vector<uint32_t> canvas_before = All();
  auto layerPixels = [&] {
    std::vector<uint32_t> out;
    for (short y = 0; y < l->height; ++y)
      for (short x = 0; x < l->width; ++x) out.push_back(l->color_db->GetPixel(y, x));
    return out;
  };
  const std::vector<uint32_t> layer_before = layerPixels();
  // The root in the layer's own coordinates: the middle of its content.
  const Point root{short(l->content_top + 15), short(l->content_left + 20)};
  ASSERT_TRUE(render_tree(doc, l, root, 12 << 16));
  EXPECT_EQ(All(), canvas_before) << "the canvas under the layer stays";
  const std::vector<uint32_t> grown = layerPixels();
  int changed = 0;
  for (size_t i = 0; i < grown.size(); ++i) changed += grown[i] != layer_before[i];
  EXPECT_GT(changed, 20);
  // The top byte is masked off because it does not belong to the colour, which is black here.
  EXPECT_EQ(l->color_db->GetPixel(root.v, root.h) & 0x00FFFFFFu, 0u) << "the root is covered in the colour";
  undo(true);
  EXPECT_EQ(layerPixels(), layer_before);
  doc->current_layer = nullptr;
}

// A size of 0 is reported as false, so a caller can tell that nothing was drawn.
TEST_F(GrowthDocument, NoDragGrowsNothing) {
  const std::vector<uint32_t> before = All();
  EXPECT_FALSE(render_tree(doc, doc, Point{20, 30}, 0));
  EXPECT_EQ(All(), before);
}

// Feeds a hand-made coverage plane to the compositing step, so the result does not depend on a
// random figure. The top byte of a document pixel says how far it is protected, and it must come
// through the mixing unchanged.
TEST_F(GrowthDocument, TheCoverageIsMixedThroughTheSelection) {
  pBSR->cur_color = 0x000000;
  // Three pixels fully covered: selected (top byte 0), protected (255) and half protected (128).
  Put(1, 1, 0x00FFFFFFu);
  Put(2, 1, 0xFFFFFFFFu);
  Put(3, 1, 0x80FFFFFFu);
  picture_database plane;
  ASSERT_TRUE(picture_database::new_database(plane, nullptr, kWidth, kHeight, 0x00000000u, kTileDataColour,
                                             false, 0, 0));
  const uint32_t full = 0xFF000000u;
  // Covers row 1, columns 1 to 3. Column 4 lies inside the composited rectangle without coverage
  // and serves as the control.
  for (short x = 1; x <= 3; ++x) plane->pb_put(1, x, 1, &full);
  SelectShape(Rect{0, 0, kHeight, kWidth});
  const Rect r{0, 0, 4, 8};
  composite_temp_mask_to_image(doc, doc, plane, &r);
  EXPECT_EQ(At(1, 1), 0x00000000u) << "selected: the colour";
  EXPECT_EQ(At(2, 1), 0xFFFFFFFFu) << "protected: unchanged";
  const uint32_t half = At(3, 1);
  EXPECT_EQ(half >> 24, 0x80u) << "the selection byte stays";
  // White at protection 128 keeps about 128 / 255 of its 255 while black supplies the rest, so
  // about 128 remains. The tolerance of 2 leaves room for either way of rounding.
  EXPECT_NEAR(int(half & 0xFF), 127, 2) << "half protected: half mixed";
  EXPECT_EQ(At(4, 1), 0x00FFFFFFu) << "no coverage: unchanged";
  plane.dispose();
}

}  // namespace
}  // namespace effecttest
