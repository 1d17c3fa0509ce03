// The cone airbrush on a document: the footprint is the ellipse where the nozzle's cone meets the
// paper (a circle of radius height x tan spread straight down), a cone meeting it in a parabola or
// hyperbola lays nothing, the first point lays nothing, the pattern's top byte thins the spray
// with source 4, and undo gives back every tile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/brushes/BrushEngineHooks.h"
#include "brushengine/StoreFixture.h"
#include "brushes/BrushInit.h"
#include "brushes/PureAirbrush.h"
#include "brushes/SpatterBrush.h"
#include "brushes/DigitalOilTool.h"

namespace storetest {
namespace {

constexpr float kQuarterTurn = 1.5707964f;

class ConeAirbrush : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.bdef.radius = 60;
    host.bdef.spread = 0.5f;
    host.bdef.opacity = 1;
    host.bdef.profile = 6;
    host.bdef.radius_animator = kAnimatorNone;
    host.bdef.opacity_animator = kAnimatorNone;
    host.fore_rgb_color = 0x00FF0000u;
    host.Install();
    globals.Init();
  }

  // One dab from (x, y): the stroke's first point, then the second at the same place. The pixels
  // changed, and the rectangle the dab reported through the host.
  int Dab(float x, float y, float tilt, float bearing = 0) {
    std::unique_ptr<CBrush> b(CPureAirbrush::Create(4, &globals));
    b->SetUp();
    before = colour();
    b->SetUpStroke(doc.get(), doc.get(), nullptr);
    BrushSavePnt p{};
    p.x = int32_t(x * 65536), p.y = int32_t(y * 65536), p.pressure = 0x10000;
    p.tilt = int32_t(tilt / kQuarterTurn * 65536), p.bearing = int32_t(bearing / 6.2831855f * 65536);
    BrushSavePnt q = p;
    BrushTrackingState ps{&p}, qs{&q};
    b->PaintVector(&ps, &ps, true, false, false);
    first_changed = Changed();
    b->PaintVector(&ps, &qs, false, false, false);
    CRect rest;
    b->EndStroke(rest);
    return Changed();
  }
  int Changed() {
    const std::vector<uint32_t> now = colour();
    int n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += now[i] != before[i];
    return n;
  }
  bool PixelChanged(int x, int y) {
    const size_t i = size_t(y) * kSide + size_t(x);
    return colour()[i] != before[i];
  }

  CBrushGlobals globals;
  std::vector<uint32_t> before;
  int first_changed = 0;
};

TEST_F(ConeAirbrush, TheFootprintIsTheConesSectionWithThePaper) {
  const struct {
    const char* name;
    float height, spread, tilt;
    bool ellipse;
    float half_width, half_height;  // about the nozzle's foot, when upright
  } cases[] = {
      {"upright", 60, 0.5f, 0, true, 60 * std::tan(0.5f), 60 * std::tan(0.5f)},
      {"upright, narrow", 30, 0.2f, 0, true, 30 * std::tan(0.2f), 30 * std::tan(0.2f)},
      {"tilted short of the horizon", 60, 0.5f, 0.6f, true, -1, -1},
      {"parabola", 60, 0.5f, kQuarterTurn - 0.5f, false, 0, 0},
      {"hyperbola", 60, 0.5f, 1.3f, false, 0, 0},
      {"no spread", 60, 0, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPoint3D nozzle(200, 150, c.height);
    CVector3D axis(-std::sin(c.tilt), 0, -std::cos(c.tilt));
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const bool ellipse =
        CPureAirbrush::ComputeConeIntersectionBounds(nozzle, std::cos(c.spread), axis, x0, y0, x1, y1);
    EXPECT_EQ(ellipse, c.ellipse);
    if (!ellipse) continue;
    if (c.half_width > 0) {
      EXPECT_NEAR(x0, 200 - c.half_width, 1e-2);
      EXPECT_NEAR(x1, 200 + c.half_width, 1e-2);
      EXPECT_NEAR(y0, 150 - c.half_height, 1e-2);
      EXPECT_NEAR(y1, 150 + c.half_height, 1e-2);
    } else {
      // Leaning along x: longer along x, reaching out on the axis's side, past the nozzle's foot
      // (the tilt is more than the spread), symmetric in y.
      EXPECT_GT(x1 - x0, y1 - y0);
      EXPECT_LT(x1, 200);
      EXPECT_LT(x0, 200 - 60 * std::tan(0.6f));
      EXPECT_NEAR(y0 + y1, 300, 1e-2);
    }
  }
}

TEST_F(ConeAirbrush, ADabPaintsItsFootprintAndNothingElse) {
  const float r = 60 * std::tan(0.5f);
  const struct {
    const char* name;
    float tilt, spread;
    bool paints;
  } cases[] = {
      {"upright", 0, 0.5f, true},
      {"tilted", 0.6f, 0.5f, true},
      {"hyperbola", 1.3f, 0.5f, false},
      {"no spread", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.bdef.spread = c.spread;
    open_stroke_undo();
    const int changed = Dab(250, 250, c.tilt);
    EXPECT_EQ(first_changed, 0) << "the first point lays nothing";
    EXPECT_EQ(changed > 0, c.paints) << changed;
    if (c.paints) {
      // Where the axis meets the paper.
      EXPECT_TRUE(PixelChanged(int(std::lround(250 - 60 * std::tan(c.tilt))), 250));
    }
    if (c.tilt == 0 && c.paints) {
      // Inside the circle all round it is painted (profile 6 is flat); outside nothing is.
      const std::vector<uint32_t> now = colour();
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          const float d = std::hypot(float(x) - 250, float(y) - 250);
          const bool on = now[size_t(y) * kSide + size_t(x)] != before[size_t(y) * kSide + size_t(x)];
          if (d < r - 1) {
            EXPECT_TRUE(on) << x << "," << y;
          }
          if (d > r + 1) {
            EXPECT_FALSE(on) << x << "," << y;
          }
        }
      EXPECT_NEAR(changed, 3.14159f * r * r, 2 * 3.14159f * r);
    }
    undo(false);
    EXPECT_EQ(colour(), before);
  }
}

TEST_F(ConeAirbrush, APatternSourceFourThinsTheSprayByItsTopByte) {
  static uint32_t pattern_pixel = 0;
  host.functions.pb_get_tmap_alpha = [](picture*, long, long) { return pattern_pixel; };
  layer* source = make_layer(0, 0, 100, 100, kCruiserImageLayer);
  host.clone_source = source;
  host.Install();
  enum Outcome { Whole, Nothing, Half };  // of the pattern's green at the centre
  const struct {
    int16_t brush_source;
    uint32_t pattern;
    Outcome outcome;
  } cases[] = {
      {3, 0xFF00FF00u, Whole},  // source 3 keeps the weight whatever the top byte
      {4, 0x0000FF00u, Whole},  // an opaque pattern pixel
      {4, 0xFF00FF00u, Nothing},
      {4, 0x8000FF00u, Half},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.brush_source);
    SCOPED_TRACE(c.pattern);
    host.bdef.brush_source = c.brush_source;
    pattern_pixel = c.pattern;
    open_stroke_undo();
    const int changed = Dab(250, 250, 0);
    const uint32_t was = before[size_t(250) * kSide + 250], now = colour()[size_t(250) * kSide + 250];
    if (c.outcome == Nothing) {
      EXPECT_EQ(changed, 0);
    } else if (c.outcome == Half) {
      const int g0 = int((was >> 8) & 0xFF), g1 = int((now >> 8) & 0xFF);
      EXPECT_NEAR(g1, g0 + (255 - g0) * 127 / 255, 2);
    } else {
      EXPECT_EQ(now & 0x00FFFFFFu, 0x0000FF00u);
    }
    undo(false);
  }
}

TEST_F(ConeAirbrush, TheSprayingSlotsMakeTheirOwnClasses) {
  const struct {
    CBrushType slot;
    bool cone;
  } cases[] = {{2, false}, {3, false}, {4, true}, {8, false}, {13, false}, {18, false}};
  for (const auto& c : cases) {
    const CBrushFactory make = brush_factory(kBrushSlots[c.slot].brush_class);
    ASSERT_TRUE(make) << c.slot;
    std::unique_ptr<CBrush> b(make(c.slot, &globals));
    ASSERT_TRUE(b) << c.slot;
    EXPECT_EQ(b->Type(), c.slot);
    EXPECT_EQ(dynamic_cast<CPureAirbrush*>(b.get()) != nullptr, c.cone) << c.slot;
    EXPECT_EQ(dynamic_cast<CSpatterBrush*>(b.get()) != nullptr, !c.cone) << c.slot;
  }
}

}  // namespace
}  // namespace storetest
