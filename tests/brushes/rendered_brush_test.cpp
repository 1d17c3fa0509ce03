// The Rendered dab type through the engine's point entries: a ribbon along the stroke against a
// golden (and undo giving every pixel back), nothing for a stroke of one point, the charge colour
// alone with full resaturation and no bleed, and a stroke that starts light starting thin.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GoldenStrokeHost.h"
#include "TestPaths.h"
#include "brushes/RenderedBrush.h"

namespace {

using namespace stroke_test;

constexpr int32_t kRendered = 13;

struct RenderedHost : GoldenStrokeHost {
  RenderedHost() {
    bdef.profile = 2;
    bdef.brush_source = 0;
    bdef.radius = 14;
    bdef.min_radius_fraction = 0.2f;
  }
  CRenderedBrush* Brush() {
    CBrushTable* t = brush_table();
    return t ? dynamic_cast<CRenderedBrush*>(t->slot[5]) : nullptr;
  }
  // A straight stroke along row y from x0 to x1 in `steps`, pressure from p0 to p1.
  static std::vector<BrushSavePnt> Line(double x0, double x1, double y, int steps, double p0, double p1) {
    std::vector<BrushSavePnt> points;
    for (int i = 0; i <= steps; ++i) {
      BrushSavePnt p;
      p.x = int32_t(std::lround((x0 + (x1 - x0) * i / steps) * kOne));
      p.y = int32_t(std::lround(y * kOne));
      p.pressure = int32_t(kOne * (p0 + (p1 - p0) * i / steps));
      points.push_back(p);
    }
    return points;
  }
};

// Written once from this code (JOT_WRITE_REFERENCES=1) and looked at.
TEST(RenderedBrush, AStrokeIsOneRibbonMatchingItsGoldenAndUndoRestoresEveryPixel) {
  RenderedHost host;
  host.Select(kRendered);
  ASSERT_TRUE(host.Brush());
  const std::vector<uint32_t> before = Snapshot(host.doc);
  host.Stroke(40, 420, 150, 60);
  EXPECT_EQ(undo_open, 1);
  EXPECT_NE(Snapshot(host.doc), before);
  ExpectGolden(host.doc, TestDataDir() + "/rendered-doc.png");
  EXPECT_FALSE(host.Brush()->Stroke());  // the ribbon ended with the stroke
  undo(false);
  EXPECT_TRUE(Snapshot(host.doc) == before);
}

TEST(RenderedBrush, AStrokeOnALayerMatchesItsGolden) {
  RenderedHost host;
  host.PaintOnLayer();
  host.Select(kRendered);
  const std::vector<uint32_t> before = Snapshot(host.sheet);
  host.Stroke(20, 260, 100, 50);
  EXPECT_NE(Snapshot(host.sheet), before);
  ExpectGolden(host.sheet, TestDataDir() + "/rendered-layer.png");
}

TEST(RenderedBrush, AStrokeOfOnePointDrawsNothing) {
  RenderedHost host;
  host.Select(kRendered);
  const std::vector<uint32_t> before = Snapshot(host.doc);
  std::vector<BrushSavePnt> one = RenderedHost::Line(100, 100, 100, 0, 1, 1);
  PlayStroke(one);
  EXPECT_TRUE(Snapshot(host.doc) == before);
  ASSERT_TRUE(host.Brush());
  EXPECT_FALSE(host.Brush()->Stroke());
}

TEST(RenderedBrush, FullResaturationWithoutBleedPaintsTheChargeColour) {
  struct Case {
    float resat, bleed;
    bool allCharge;
  } const cases[] = {{1, 0, true}, {0.2f, 0.8f, false}};
  for (const Case& c : cases) {
    RenderedHost host;
    host.bdef.resat = c.resat;
    host.bdef.bleed = c.bleed;
    host.bdef.profile = 6;  // opaque inside a one-pixel fringe
    host.bdef.opacity = 1;
    host.Select(kRendered);
    std::vector<BrushSavePnt> points = RenderedHost::Line(60, 400, 150, 30, 1, 1);
    PlayStroke(points);
    const std::vector<uint32_t> after = Snapshot(host.doc);
    int charge = 0, other = 0;
    for (int x = 62; x < 398; ++x) {
      const uint32_t p = after[size_t(150) * kCols + size_t(x)] & 0x00FFFFFF;
      (p == host.fore_rgb_color ? charge : other) += 1;
    }
    if (c.allCharge) {
      EXPECT_EQ(other, 0) << c.resat;
    } else {
      EXPECT_GT(other, 0) << c.resat;
    }
  }
}

TEST(RenderedBrush, ColourAndDepthAreEachPaintedWhenAsked) {
  struct Case {
    uint16_t z_drawing_mask;
    bool colour, depth;
  } const cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
  for (const Case& c : cases) {
    RenderedHost host;
    ASSERT_TRUE(make_picture_plane(host.doc, kDepthPlane, 0x8000, kTileDataColour));
    host.bdef.z_drawing_mask = c.z_drawing_mask;
    host.bdef.depth = 1;
    host.bdef.depth_animator = kAnimatorNone;
    host.Select(kRendered);
    const std::vector<uint32_t> colourBefore = Snapshot(host.doc);
    std::vector<BrushSavePnt> points = RenderedHost::Line(60, 400, 150, 20, 1, 1);
    PlayStroke(points);
    const std::vector<uint32_t> colourAfter = Snapshot(host.doc);
    int colourChanged = 0, deeper = 0;
    for (int x = 80; x < 380; ++x) {
      uint32_t depth = 0;
      host.doc->depth_db->pb_get(150, short(x), 1, &depth);
      deeper += (depth & 0xFFFF) > 0x8000;
      colourChanged +=
          colourAfter[size_t(150) * kCols + size_t(x)] != colourBefore[size_t(150) * kCols + size_t(x)];
    }
    EXPECT_EQ(colourChanged == 300, c.colour) << c.z_drawing_mask << ": " << colourChanged;
    EXPECT_EQ(colourChanged == 0, !c.colour) << c.z_drawing_mask;
    EXPECT_EQ(deeper == 300, c.depth) << c.z_drawing_mask << ": " << deeper;
    EXPECT_EQ(deeper == 0, !c.depth) << c.z_drawing_mask;
  }
}

TEST(RenderedBrush, AStrokeThatStartsLightStartsThin) {
  RenderedHost host;
  host.Select(kRendered);
  CRenderedBrush* brush = host.Brush();
  ASSERT_TRUE(brush);
  // The width of a light point, from a stroke at that pressure throughout.
  std::vector<BrushSavePnt> light = RenderedHost::Line(50, 150, 60, 5, 0.1, 0.1);
  PlayStroke(light);
  const float thin = brush->HalfWidth();
  std::vector<BrushSavePnt> heavy = RenderedHost::Line(50, 450, 100, 10, 1, 1);
  PlayStroke(heavy);
  const float thick = brush->HalfWidth();
  ASSERT_GT(thick, 2 * thin);
  std::vector<BrushSavePnt> rising = RenderedHost::Line(50, 450, 220, 10, 0.1, 1);
  StrokeParams params;
  StructuredCloneParams clone;
  BrushEngine_brush_first_point(&rising[0], params, clone, false);
  EXPECT_FLOAT_EQ(brush->HalfWidth(), thin);
  for (size_t i = 1; i < rising.size(); ++i) BrushEngine_brush_next_point(&rising[i], params, clone, false);
  BrushEngine_brush_draw_end();
  // Painted rows across the ribbon near its start and near its end.
  const std::vector<uint32_t> after = Snapshot(host.doc);
  auto across = [&](int x) {
    int rows = 0;
    for (int y = 180; y < 260; ++y) rows += (after[size_t(y) * kCols + size_t(x)] & 0x00FFFFFF) != 0x00FFFFFF;
    return rows;
  };
  EXPECT_LE(across(60), int(2 * thin) + 4);
  EXPECT_GT(across(440), across(60) * 2);
}

}  // namespace
