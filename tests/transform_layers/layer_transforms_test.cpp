// Turning and scaling whole layers: the shifted lines, the three shears against the exact turn,
// angles folded and refused, scaling with its planes and progress, sizes refused, and failures
// that leave nothing behind.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "picture/hooks/LayerCopyHooks.h"
#include "picture/records/DigitalWet.h"
#include "reference_document.h"
#include "selection/paths/FrisketTransform.h"
#include "transform/Skew.h"
#include "transform_layers/LayerTransforms.h"

namespace transformtest {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kBg = 0x00102030;

TEST(Skew, WholeShiftsCopyAndFractionalShiftsBlendOnlyTheMaskOfTheEnds) {
  uint32_t const src[4] = {0xFF000010, 0xFF000020, 0xFF000030, kBg};  // one spare word
  struct Case {
    char const* name;
    double offset;
    std::vector<uint32_t> want;
  } const cases[] = {
      {"no shift", 0, {0xFF000010, 0xFF000020, 0xFF000030, kBg, kBg}},
      {"two right", 2, {kBg, kBg, 0xFF000010, 0xFF000020, 0xFF000030}},
      {"one left", -1, {0xFF000020, 0xFF000030, kBg, kBg, kBg}},
      // So small a fraction weighs nothing: no shift, not a whole word to the right.
      {"a shift too small to weigh", 1e-17, {0xFF000010, 0xFF000020, 0xFF000030, kBg, kBg}},
      // Half a pixel: the first word keeps its colour and takes half the background's mask byte;
      // inner words are the mean of their neighbours; the word after takes the last colour.
      {"half right", 0.5, {0x7F000010, 0xFF000018, 0xFF000028, 0x7F000030, kBg}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> out(5, 0xDEADBEEF);
    skew(src, 3, 5, c.offset, out.data(), kBg, false);
    EXPECT_EQ(out, c.want);
  }
  // Depth samples: the ends copied as they are, the inner ones interpolated as numbers.
  uint32_t const depth[3] = {100, 300, 0};
  std::vector<uint32_t> out(4, 7);
  skew_depth(depth, 2, 4, 0.25, out.data(), 9);
  EXPECT_EQ(out, (std::vector<uint32_t>{100, 250, 300, 9}));
  // Wet paint: an empty word counts as white when blended.
  uint32_t const wet[3] = {0, 0xFF000000, 0};
  skew(wet, 2, 3, 0.5, out.data(), 0, true);
  EXPECT_EQ(out[1], 0xFF7F7F7Fu);
}

class LayerTransformTest : public ReferenceDocument {
 protected:
  // An opaque layer whose channels run smoothly: red along x, green along y.
  layer* Smooth(Rect r) {
    layer* l = AddLayer(r);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        Put(l, x, y, uint32_t((x - r.left) * 6) << 16 | uint32_t((y - r.top) * 6) << 8);
    return l;
  }
  // The pixel of a result picture at its own bounds' column and row.
  static uint32_t Result(layer* made, int column, int row) {
    return made->color_db->GetPixel(made->bounds.top + row, made->bounds.left + column);
  }
  static int Width(layer* l) { return l->bounds.right - l->bounds.left; }
  static int Height(layer* l) { return l->bounds.bottom - l->bounds.top; }
};

TEST_F(LayerTransformTest, ZeroAndHalfTurnsMoveWholePixelsAndFoldedAnglesAgree) {
  layer* l = AddLayer(Rect{10, 10, 22, 27});  // 17 x 12
  struct Case {
    char const* name;
    double angle;
    bool half_turn;
  } const cases[] = {{"zero", 0, false},          {"pi", kPi, true},
                     {"minus pi", -kPi, true},    {"two turns", 4 * kPi, false},
                     {"three pi", 3 * kPi, true}, {"huge", 1e300, false}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    layer* made = rotate_picture(l, c.angle);
    ASSERT_NE(made, nullptr);
    if (c.name == std::string("huge")) {  // any angle at all ends, with a finite picture
      EXPECT_LE(Width(made), 17 + 12 + 1);
      dispose_picture(made);
      continue;
    }
    ASSERT_EQ(Width(made), 17);
    ASSERT_EQ(Height(made), 12);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 17; ++x) {
        int const sx = c.half_turn ? 16 - x : x, sy = c.half_turn ? 11 - y : y;
        ASSERT_EQ(Result(made, x, y), Pattern(10 + sx, 10 + sy)) << x << "," << y;
      }
    dispose_picture(made);
  }
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(LayerTransformTest, ThirtyDegreesEitherWayMatchesTheExactTurnInside) {
  for (double const theta : {kPi / 6, -kPi / 6}) {
    SCOPED_TRACE(theta);
    layer* l = Smooth(Rect{0, 0, 30, 40});  // 40 x 30
    layer* made = rotate_picture(l, theta);
    ASSERT_NE(made, nullptr);
    double const c = std::cos(theta), s = std::sin(theta), as = std::fabs(s);
    EXPECT_EQ(Width(made), int(as * 30 + c * 40 + 0.5));
    EXPECT_EQ(Height(made), int(as * 40 + c * 30 + 0.5));
    // A result pixel (X, Y) came from source (x, y) with X = x cos + y sin + ox, Y = -x sin + y cos
    // + oy, the offsets putting the turned corners at 0: turn back and compare where the source is
    // whole around it.
    double const ox = s < 0 ? -s * 29 : 0, oy = s > 0 ? s * 39 : 0;
    int checked = 0;
    for (int Y = 0; Y < Height(made); ++Y)
      for (int X = 0; X < Width(made); ++X) {
        double const x0 = X - ox, y0 = Y - oy;
        double const x = x0 * c - y0 * s, y = x0 * s + y0 * c;
        if (x < 1 || y < 1 || x > 38 || y > 28) continue;
        uint32_t const v = Result(made, X, Y);
        EXPECT_NEAR(double(v >> 16 & 255), x * 6, 4.0) << X << "," << Y;
        EXPECT_NEAR(double(v >> 8 & 255), y * 6, 4.0) << X << "," << Y;
        ++checked;
      }
    EXPECT_GT(checked, 600);
    // The outline parameters turn about the old centre.
    EXPECT_EQ(frisket_transform.xx, int32_t(std::trunc(c * 65536 + 0.5)));
    EXPECT_EQ(frisket_transform.yx, int32_t(std::trunc(s * 65536 + 0.5)));
    EXPECT_EQ(frisket_transform.xy, -frisket_transform.yx);
    dispose_picture(made);
  }
}

TEST_F(LayerTransformTest, AQuarterTurnMovesWholePixels) {
  layer* l = AddLayer(Rect{0, 0, 6, 9});  // 9 x 6
  layer* made = rotate_picture(l, kPi / 2);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(Width(made), 6);
  ASSERT_EQ(Height(made), 9);
  // Counter-clockwise: the source's top-right corner comes to the top-left.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(Result(made, x, y) & 0xFFFFFF, Pattern(8 - y, x) & 0xFFFFFF) << x << "," << y;
  dispose_picture(made);
}

TEST_F(LayerTransformTest, BadAnglesEmptySourcesAndStopsMakeNothingOrTheBlankLayer) {
  layer* l = AddLayer(Rect{0, 0, 8, 8});
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) EXPECT_EQ(rotate_picture(l, bad), nullptr);
  EXPECT_TRUE(log.alerts.empty());
  // A stop request during the first pass: nothing made, no alert.
  ScopedHook<bool (*)(float)> stop(picture_hooks().progress_fraction, [](float) { return true; });
  EXPECT_EQ(rotate_picture(l, 0.3), nullptr);
  EXPECT_TRUE(log.alerts.empty());
  // An empty source gives the constant value over the whole document.
  layer* empty = AddLayer(Rect{5, 5, 5, 9});
  layer* made = rotate_picture(empty, 1.0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->color_db->GetPixel(made->content_top + 3, made->content_left + 3),
            l->color_db->GetConstValue());
  dispose_picture(made);
}

TEST_F(LayerTransformTest, EveryAllocationThatFailsGivesAlert249AndLeavesTheSource) {
  layer* l = AddLayer(Rect{0, 0, 8, 12});
  std::vector<uint32_t> const pixels = Pixels(l);
  for (int at = 0; at < 4; ++at) {  // first scratch, line buffers, second scratch, new picture
    SCOPED_TRACE(at);
    log.alerts.clear();
    transform_faults().Reset(at);
    EXPECT_EQ(rotate_picture(l, 0.4), nullptr);
    EXPECT_EQ(log.alerts, std::vector<short>{kAlertTransformNoMemory});
    EXPECT_EQ(Pixels(l), pixels);
  }
}

TEST_F(LayerTransformTest, ScalingByOneCopiesAndOtherSizesCentreTheResult) {
  layer* l = AddLayer(Rect{10, 10, 20, 26});  // 16 x 10
  layer* same = scale_picture(l, 1.0, 1.0);
  ASSERT_NE(same, nullptr);
  ASSERT_EQ(Width(same), 16);
  ASSERT_EQ(Height(same), 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Result(same, x, y), Pattern(10 + x, 10 + y)) << x << "," << y;
  dispose_picture(same);
  layer* wide = scale_picture(l, 1.5, 0.5);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(Width(wide), 24);
  EXPECT_EQ(Height(wide), 5);
  dispose_picture(wide);
}

TEST_F(LayerTransformTest, SizesOutsideOneTo16382AreRefusedBeforeAnythingIsMade) {
  layer* l = AddLayer(Rect{0, 0, 10, 10});
  for (auto [sx, sy] :
       {std::pair{0.01, 1.0}, std::pair{1.0, 0.04}, std::pair{2000.0, 1.0}, std::pair{std::nan(""), 1.0}}) {
    SCOPED_TRACE(testing::Message() << sx << " x " << sy);
    log.alerts.clear();
    transform_faults().Reset(0);  // anything made would count a request
    EXPECT_EQ(scale_picture(l, sx, sy), nullptr);
    EXPECT_EQ(log.alerts, std::vector<short>{kAlertTransformNoMemory});
    EXPECT_EQ(transform_faults().requests, 0);
  }
}

TEST_F(LayerTransformTest, EveryPlaneIsScaledUnderOneProgressRunInEqualShares) {
  layer* l = AddLayer(Rect{0, 0, 8, 8});
  ASSERT_TRUE(make_picture_plane(l, kDepthPlane, 0, kTileDataInt));
  ASSERT_TRUE(make_picture_plane(l, kMaskPlane, 0, kTileDataColour));
  ASSERT_TRUE(make_picture_plane(l, kWetPlane, 0, kTileDataColour));
  l->digital_wet = new PlaneWet;
  layer* made = scale_picture(l, 2.0, 2.0);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->plane_valid(kDepthPlane));
  EXPECT_TRUE(made->plane_valid(kMaskPlane));
  EXPECT_TRUE(made->plane_valid(kWetPlane));
  ASSERT_NE(made->digital_wet, nullptr);
  ASSERT_EQ(log.reports.size(), 4u * 16u);
  for (int quarter = 0; quarter < 4; ++quarter)
    EXPECT_NEAR(log.reports[size_t(quarter * 16 + 15)], (quarter + 1) / 4.0, 1e-5);
  delete made->digital_wet;
  made->digital_wet = nullptr;
  dispose_picture(made);
  delete l->digital_wet;
  l->digital_wet = nullptr;
}

TEST_F(LayerTransformTest, AWatercolourLayerStaysOne) {
  static int made_media = 0;
  made_media = 0;
  LayerCopyHooks hooks = layer_copy_hooks();
  hooks.make_media_layer = [](unsigned short kind, canvas*, Rect const& r) -> layer* {
    ++made_media;
    layer* m = make_picture_scrap(short(r.bottom - r.top), short(r.right - r.left), 0);
    if (m) m->kind = kind;
    return m;
  };
  ScopedHook<LayerCopyHooks> media(layer_copy_hooks(), hooks);
  layer* l = AddLayer(Rect{0, 0, 6, 6});
  l->kind = kCruiserWatercolour;
  layer* made = scale_picture(l, 2.0, 1.0);
  l->kind = kCruiserImageLayer;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made_media, 1);
  EXPECT_EQ(made->kind, kCruiserWatercolour);
  made->kind = kCruiserImageLayer;
  dispose_picture(made);
}

}  // namespace
}  // namespace transformtest
