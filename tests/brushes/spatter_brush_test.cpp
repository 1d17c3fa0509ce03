// The spatter brush: a step sprays flow x (min-flow + f x (1 - min-flow)) particles rounded to
// even, they land inside the spray's reach of the nozzle's path, particles off the picture change
// nothing, ink particles go only into a liquid-ink layer, and a spread of zero or a pen pointing
// away from the paper neither sends particles to points that are not numbers nor hangs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/brushes/BrushEngineHooks.h"
#include "brushengine/StoreFixture.h"
#include "brushengine/StrokeOutputHooks.h"
#include "brushengine/stores/AntiAliasedLine.h"
#include "brushes/SpatterBrush.h"
#include "picture/model/LayerKinds.h"

namespace storetest {
namespace {

// Runs one short spray step at a time through a real brush object and inspects what it leaves. For
// the ink slot a replacement output hook appends each particle to the shared landings list and
// paints nothing, so counts, positions and radii can be read directly. The other slots paint into
// tiles and are judged by plane snapshots taken before and after, then again after undo. SetUp
// fixes the settings so that the pen's expressions change nothing, a test alters the few it cares
// about, and Step then carries a brush through its whole life. The list keeps growing until it is
// cleared, so a test that runs several ink steps clears it between them.
constexpr float kQuarterTurn = 1.5707964f;

struct Landing {
  float x, y, radius, amount;
};
// At namespace scope because the hook that fills it is a lambda without captures and cannot reach
// the fixture.
std::vector<Landing> landings;

class SpatterBrush : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.bdef.radius = 8;
    host.bdef.min_radius_fraction = 1;
    host.bdef.spread = 0.5f;
    host.bdef.opacity = 1;
    host.bdef.profile = 6;
    host.bdef.flow = 40;
    // With min_flow 1 the factor min_flow + f x (1 - min_flow) is 1 whatever f is, so by default a
    // step sprays the whole flow of 40.
    host.bdef.min_flow = 1;
    host.bdef.feature_size = 3;
    host.bdef.radius_animator = kAnimatorNone;
    host.bdef.opacity_animator = kAnimatorNone;
    host.bdef.flow_animator = kAnimatorNone;
    host.bdef.jitter_animator = kAnimatorNone;
    host.bdef.feature_size_animator = kAnimatorNone;
    host.fore_rgb_color = 0x00FF0000u;
    host.Install();
    // Both hook tables are reached by reference and outlive the fixture. They are copied before
    // anything is overwritten; copying after the install would make TearDown put the replaced
    // hooks back.
    saved_line_hooks = anti_aliased_line_hooks();
    app::install_anti_aliased_line_hooks();
    saved_output_hooks = stroke_output_hooks();
    stroke_output_hooks().liquid_ink_particle = [](picture*, float x, float y, float radius, uint32_t,
                                                   float amount, Rect& changed) {
      landings.push_back({x, y, radius, amount});
      // Rect takes top, left, bottom, right, hence y before x. The hook reports one pixel as
      // changed although it has painted none.
      changed = Rect{short(y), short(x), short(y + 1), short(x + 1)};
      return true;
    };
    landings.clear();
    globals.Init();
    // Directions are random, so a fixed seed makes each run spray the same particles.
    globals.random->SetSeed(7);
  }
  void TearDown() override {
    stroke_output_hooks() = saved_output_hooks;
    anti_aliased_line_hooks() = saved_line_hooks;
    StoreTest::TearDown();
  }

  // One step of the slot's brush from (x0, y) to (x1, y) on `target`, the pen at the tilt
  // (radians) and pressure given.
  void Step(CBrushType slot, picture* target, float x0, float x1, float y, float tilt = 0,
            float pressure = 1) {
    std::unique_ptr<CBrush> b(CSpatterBrush::Create(slot, &globals));
    b->SetUp();
    b->SetUpStroke(target, doc.get(), nullptr);
    BrushSavePnt p{}, q{};
    p.x = int32_t(x0 * 65536), p.y = int32_t(y * 65536), p.pressure = int32_t(pressure * 65536);
    // Tilt is stored as a 16.16 fraction of a quarter turn: 0.6 radians becomes about 0.38 x
    // 65536, and 2.4 radians about 1.53 x 65536, which is past level with the paper.
    p.tilt = int32_t(tilt / kQuarterTurn * 65536);
    q = p;
    q.x = int32_t(x1 * 65536);
    BrushTrackingState ps{&p}, qs{&q};
    b->PaintVector(&ps, &ps, true, false, false);
    b->PaintVector(&ps, &qs, false, false, false);
    CRect rest;
    b->EndStroke(rest);
  }
  // The layer starts at 0, 0 and is as large as the document, so landings can be compared with pen
  // positions without an offset.
  layer* InkLayer() { return make_layer(0, 0, kSide, kSide, kCruiserLiquidInk); }

  CBrushGlobals globals;
  AntiAliasedLineHooks saved_line_hooks;
  StrokeOutputHooks saved_output_hooks;
};

// Pressure drives the flow here, so f is the pressure: flow 8, min_flow 0.5 and pressure 0.5 give
// 8 x (0.5 + 0.5 x 0.5) = 6. The two halves work as a pair: rounding half up would turn 2.5 into
// 3, and cutting off would turn 3.5 into 3.
TEST_F(SpatterBrush, AStepSpraysTheFlowScaledByItsExpressionRoundedToEven) {
  host.bdef.flow_animator = kAnimatorPressure;
  host.Install();
  const struct {
    float flow, min_flow, pressure;
    size_t particles;
  } cases[] = {
      {10, 0.25f, 0, 2},   // 2.5: to even, down
      {14, 0.25f, 0, 4},   // 3.5: to even, up
      {10, 0.25f, 1, 10},  // the expression whole: the flow
      {8, 0.5f, 0.5f, 6},  // half way between min-flow and 1
      {10, 0, 0, 0},       // nothing at all
  };
  layer* ink = InkLayer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flow);
    SCOPED_TRACE(c.pressure);
    host.bdef.flow = c.flow;
    host.bdef.min_flow = c.min_flow;
    landings.clear();
    Step(13, ink, 250, 260, 250, 0, c.pressure);
    EXPECT_EQ(landings.size(), c.particles);
  }
}

TEST_F(SpatterBrush, InkParticlesGoOnlyIntoALiquidInkLayer) {
  Step(13, InkLayer(), 250, 260, 250);
  EXPECT_EQ(landings.size(), 40u);
  for (const Landing& l : landings) EXPECT_FLOAT_EQ(l.radius, 3);
  landings.clear();
  // The same slot now aims at the document, which is not a liquid-ink layer: the hook must stay
  // silent and the colour plane must not change either.
  open_stroke_undo();
  const std::vector<uint32_t> before = colour();
  Step(13, doc.get(), 250, 260, 250);
  EXPECT_TRUE(landings.empty());
  EXPECT_EQ(colour(), before);
}

TEST_F(SpatterBrush, ParticlesLandWithinReachOfTheNozzlesPath) {
  // Spread, tilt: damaged settings included. Upright the spray covers the radius; a pen pointing
  // up off the paper finds no direction that meets it and sprays nothing, but finishes.
  const struct {
    const char* name;
    float spread, tilt;
    bool lands;
  } cases[] = {
      {"upright", 0.5f, 0, true},          {"no spread", 0, 0, true},
      {"negative spread", -0.4f, 0, true}, {"tilted, no spread", 0, 0.6f, true},
      {"pointing up", 0.2f, 2.4f, false},
  };
  layer* ink = InkLayer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.bdef.spread = c.spread;
    landings.clear();
    Step(13, ink, 250, 260, 250, c.tilt);
    EXPECT_EQ(!landings.empty(), c.lands);
    for (const Landing& l : landings) {
      ASSERT_TRUE(std::isfinite(l.x) && std::isfinite(l.y));
      // The bounds hold for an upright pen: the path from 250 to 260 widened by the radius of 8,
      // with 0.01 for rounding. A leaning spray reaches farther, so there only finite coordinates
      // are asked for.
      if (c.tilt == 0) {
        EXPECT_GE(l.x, 250 - 8.01f);
        EXPECT_LE(l.x, 260 + 8.01f);
        EXPECT_NEAR(l.y, 250, 8.01f);
      }
    }
  }
}

TEST_F(SpatterBrush, SprayOnThePictureChangesOnlyWhereItLandsAndUndoes) {
  const struct {
    const char* name;
    CBrushType slot;
    float x;
    bool paints;
  } cases[] = {
      {"soft particles", 2, 250, true},           {"pixels", 3, 250, true},
      {"pixels off the picture", 3, -300, false}, {"streaks", 8, 250, true},
      {"colour particles", 18, 250, true},        {"soft particles off the picture", 2, 900, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened anew for each case, so the undo below takes back this case alone and the next one
    // starts from the same document.
    open_stroke_undo();
    const std::vector<uint32_t> before = colour();
    Step(c.slot, doc.get(), c.x, c.x + 10, 250);
    const std::vector<uint32_t> after = colour();
    int changed = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const size_t i = size_t(y) * kSide + size_t(x);
        if (after[i] == before[i]) continue;
        ++changed;
        // Reach: the radius, plus a particle's size or a streak's length.
        EXPECT_TRUE(x >= c.x - 20 && x <= c.x + 30 && y >= 230 && y <= 270) << x << "," << y;
      }
    EXPECT_EQ(changed > 0, c.paints) << changed;
    // A pixel particle colours one pixel, so 40 particles change at most 40, and fewer where two
    // fall on the same one.
    if (c.slot == 3) {
      EXPECT_LE(changed, 40);
    }
    undo(false);
    EXPECT_EQ(colour(), before);
  }
}

TEST_F(SpatterBrush, OnAWatercolourLayerParticlesAddDyeAndWaterAndPixelsPaintColour) {
  host.bdef.wetness = 1;
  // Static because host.bsr keeps its address, and the fixture's TearDown runs after the test
  // body's locals are gone.
  static short absorption[256];
  for (short& a : absorption) a = 600;
  host.bsr.absorption_table = absorption;
  host.Install();
  const struct {
    const char* name;
    CBrushType slot;
    bool colour, dye_and_water;
  } cases[] = {
      {"soft particles", 2, false, true},
      {"colour particles", 18, false, true},
      {"pixels", 3, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layer* l = make_layer(20, 30, 400, 400, kCruiserWatercolour);
    doc->current_layer = l;
    // The order matters: before[] and changed[] are indexed by it, 0 for colour, 1 for the mask
    // plane that takes the dye, 2 for the wet plane that takes the water.
    const PictureLayerType planes[] = {kColourPlane, kMaskPlane, kWetPlane};
    for (PictureLayerType t : {kMaskPlane, kWetPlane}) {
      ASSERT_TRUE(make_picture_plane(l, t, 0, kTileDataColour));
      fill_pattern(l->plane(t), int(t), l->height, l->width);
    }
    // Opened once the planes hold their pattern, so undo has to bring back varied values and not
    // empty planes.
    ASSERT_TRUE(init_floating_undo(doc.get(), l, false, 1, nullptr));
    drawing_undo = 1;
    std::vector<std::vector<uint32_t>> before;
    for (PictureLayerType t : planes) before.push_back(snapshot(l->plane(t), l->height, l->width));
    host.main_drawing_picture = l;
    host.Install();
    Step(c.slot, l, 200, 210, 200);
    const bool changed[] = {snapshot(l->plane(kColourPlane), l->height, l->width) != before[0],
                            snapshot(l->plane(kMaskPlane), l->height, l->width) != before[1],
                            snapshot(l->plane(kWetPlane), l->height, l->width) != before[2]};
    EXPECT_EQ(changed[0], c.colour);
    EXPECT_EQ(changed[1], c.dye_and_water);
    EXPECT_EQ(changed[2], c.dye_and_water);
    undo(false);
    for (size_t i = 0; i < std::size(planes); ++i)
      EXPECT_EQ(snapshot(l->plane(planes[i]), l->height, l->width), before[i]) << "plane " << planes[i];
    // The document becomes the drawing target again, so neither the next case nor TearDown meets
    // this case's layer as the current one.
    doc->current_layer = nullptr;
    host.main_drawing_picture = doc.get();
    host.Install();
  }
}

}  // namespace
}  // namespace storetest
