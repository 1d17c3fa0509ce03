// The digital oil tool's object: the slot it fills, the bristle count by radius, the oil
// parameters, the profiles across the brush, the protected width and tilt, and loading and
// filtering the wells (from the brush colour, the colour mixer, or nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "brushengine/TestHost.h"
#include "brushes/DigitalOilTool.h"

namespace {

double Bell(double x) { return std::exp(-(3.5 * x) * (3.5 * x) / 2); }

class DigitalOilSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    globals.Init();
    globals.color = CPixel{0x00336699};
    host.bdef.dab_type = 26;
    host.bdef.radius = 10;
    host.bdef.opacity = 1;
    host.bdef.oil_load = 0.5f;
    host.bdef.oil_wetness = 0.5f;
    host.bdef.oil_viscosity = 0.5f;
    host.bdef.oil_blend = 0.5f;
    host.bdef.oil_trailoff = 1;
    host.bdef.radius_animator = kAnimatorNone;
    host.bdef.angle_animator = kAnimatorNone;
    host.bdef.opacity_animator = kAnimatorNone;
    host.bdef.grain_animator = kAnimatorNone;
    host.Install();
  }
  std::unique_ptr<CDigitalOilTool> Make() {
    CBrush* made = CDigitalOilTool::Create(21, &globals);
    return std::unique_ptr<CDigitalOilTool>(static_cast<CDigitalOilTool*>(made));
  }

  TestHost host;
  CBrushGlobals globals;
};

TEST_F(DigitalOilSetup, OnlySlot21MakesTheTool) {
  EXPECT_NE(Make(), nullptr);
  for (CBrushType other : {0, 5, 20})
    EXPECT_EQ(CDigitalOilTool::Create(other, &globals), nullptr) << int(other);
}

TEST_F(DigitalOilSetup, BristleCountFollowsTheRadius) {
  struct Case {
    float radius;
    int count;
  };
  // 100 up to a radius of 50; then two samples per 1.1 pixel of radius, at most 1650.
  for (const Case& c : {Case{0.25f, 100}, Case{10, 100}, Case{49, 100}, Case{50, 110}, Case{100, 220},
                        Case{749, 1648}, Case{750, 1650}, Case{2000, 1650}}) {
    host.bdef.radius = c.radius;
    auto tool = Make();
    tool->DoSetUp();
    EXPECT_EQ(tool->bristleCount, c.count) << c.radius;
    EXPECT_EQ(tool->bristleCountF, float(c.count));
  }
}

TEST_F(DigitalOilSetup, OilParametersFromTheVariant) {
  struct Case {
    float load, trailoff, wetness, viscosity, blend;
    int32_t load_amount, wetness_amount;
    float threshold, viscosity_amount, blend_factor;
  };
  const Case cases[] = {
      // A loaded brush: the threshold is half the load times the trail-off.
      {0.5f, 1, 0.5f, 0.5f, 0.5f, 510000, 500000, 255000, 5000, 2.25f * 0.5f},
      // No load: a quarter of a million times the trail-off, never below 10000.
      {0, 1, 0.5f, 0.5f, 0.25f, 0, 500000, 250000, 5000, 0.5f * 0.5f},
      {0, 0.01f, 0.5f, 0.5f, 0.25f, 0, 500000, 10000, 5000, 0.5f * 0.5f},
      // The blend curve's pieces, scaled by viscosity and wetness.
      {0.5f, 1, 1, 0, 0.75f, 510000, 1000000, 255000, 0, 7.5f * 1.125f * 1.125f * 0.5f},
      {0.5f, 1, 0, 1, 1, 510000, 0, 255000, 10000, 20 * 0.875f * 0.875f * 0.5f},
      {0.5f, 1, 0.5f, 0.5f, 0, 510000, 500000, 255000, 5000, 0},
  };
  for (const Case& c : cases) {
    host.bdef.oil_load = c.load;
    host.bdef.oil_trailoff = c.trailoff;
    host.bdef.oil_wetness = c.wetness;
    host.bdef.oil_viscosity = c.viscosity;
    host.bdef.oil_blend = c.blend;
    auto tool = Make();
    tool->SetupOilParams();
    SCOPED_TRACE(testing::Message() << "load " << c.load << " blend " << c.blend);
    EXPECT_EQ(tool->loadAmount, c.load_amount);
    EXPECT_EQ(tool->wetnessAmount, c.wetness_amount);
    EXPECT_FLOAT_EQ(tool->trailoffThreshold, c.threshold);
    EXPECT_FLOAT_EQ(tool->viscosityAmount, c.viscosity_amount);
    EXPECT_NEAR(tool->blendFactor, c.blend_factor, 1e-5);
  }
}

TEST_F(DigitalOilSetup, ProfilesAcrossTheBrush) {
  struct Sample {
    int profile, i;
    float value;
  };
  // n = 100, h = 50, t = i / 50.
  const Sample samples[] = {
      {10, 0, 1},
      {10, 99, 1},
      {3, 0, 0.35f},
      {3, 25, 0.675f},
      {3, 99, 0.35f},
      {1, 25, 0.5125f},
      {12, 0, 0.35f},
      {12, 99, 0.35f + 0.65f * 0.99f},
      {11, 0, 0.35f},
      {11, 64, 1},
      {11, 65, 1},
      {11, 99, 0.35f + 0.65f / 35},
      {9, 0, 0.87f},
      {9, 4, 1},
      {9, 98, 0.87f + 0.3f / 36},
      {0, 9, 0.8375f},
      {0, 18, 1},
      {7, 90, 0.8375f},
      {6, 9, 0.675f},
      {5, 6, 0.775f},
      {5, 13, 1},
      {5, 40, 0.7f},
  };
  host.bdef.oil_bristling = 0;
  for (const Sample& s : samples) {
    host.bdef.oil_profile = s.profile;
    auto tool = Make();
    EXPECT_NEAR(tool->toolProfile[size_t(s.i)], s.value, 1e-5)
        << "profile " << s.profile << " sample " << s.i;
  }
}

TEST_F(DigitalOilSetup, DampingFalloffAndNoiseAcrossTheBrush) {
  host.bdef.oil_bristling = 0;
  auto tool = Make();
  tool->SetupOilParams();
  tool->SetupToolProfiles();
  // Damped most at the edges, least in the middle.
  EXPECT_FLOAT_EQ(tool->pickupDamping[0], 0.7f);
  EXPECT_FLOAT_EQ(tool->pickupDamping[99], 0.7f);
  EXPECT_NEAR(tool->pickupDamping[1], 0.44f, 1e-6);
  EXPECT_FLOAT_EQ(tool->pickupDamping[49], 0.05f);
  EXPECT_FLOAT_EQ(tool->pickupDamping[50], 0.05f);
  // The ten outer samples of each side fade by the bell.
  EXPECT_NEAR(tool->edgeFalloff[0], Bell(1), 1e-6);
  EXPECT_NEAR(tool->edgeFalloff[5], Bell(0.5), 1e-6);
  EXPECT_NEAR(tool->edgeFalloff[94], Bell(0.5), 1e-6);
  EXPECT_FLOAT_EQ(tool->edgeFalloff[10], 1);
  // Without bristling the deposit has no clumps.
  for (int i = 0; i < 100; ++i) EXPECT_FLOAT_EQ(tool->bristleNoise[size_t(i)], 1) << i;
  host.bdef.oil_bristling = 1;
  tool->SetupOilParams();
  tool->SetupToolProfiles();
  int below = 0;
  for (int i = 0; i < 100; ++i) {
    EXPECT_LE(tool->bristleNoise[size_t(i)], 1.0f);
    EXPECT_GE(tool->bristleNoise[size_t(i)], 0.625f);  // (0 - 0.5) x 0.75 at most below 1
    below += tool->bristleNoise[size_t(i)] < 1;
  }
  EXPECT_GT(below, 10);
}

TEST_F(DigitalOilSetup, WidthChangesAtMostThreePercentAPoint) {
  auto tool = Make();
  tool->firstPointPending = false;
  struct Case {
    float from, to, expected;
  };
  for (const Case& c : {Case{10, 20, 10.3f}, Case{20, 10, 19.4f}, Case{10, 10.25f, 10.25f}, Case{0, 30, 30}})
    EXPECT_FLOAT_EQ(tool->GetProtectedRadius(c.from, c.to), c.expected) << c.from << " -> " << c.to;
  // The first point takes the width at once.
  tool->firstPointPending = true;
  EXPECT_FLOAT_EQ(tool->GetProtectedRadius(10, 20), 20);
}

TEST_F(DigitalOilSetup, TiltFactor) {
  struct Case {
    float tilt, factor;
  };
  for (const Case& c : {Case{0, 1}, Case{0.3142f, 1}, Case{0.5f, 1.6852f * 0.5f + 0.4706f},
                        Case{0.9075f, 1.999919f}, Case{1.5f, 2}})
    EXPECT_NEAR(CDigitalOilTool::GetTiltFactor(c.tilt), c.factor, 1e-4) << c.tilt;
}

TEST_F(DigitalOilSetup, NoiseOffsetNeverGoesBelowZero) {
  auto tool = Make();
  tool->noiseOffset = 100;
  EXPECT_EQ(tool->ShiftNoise(50), 150);
  EXPECT_EQ(tool->ShiftNoise(-500), 0);
  tool->Reset(7);
  EXPECT_EQ(tool->noiseOffset, 7);
  EXPECT_EQ(tool->wellsReversed, 0);
}

TEST_F(DigitalOilSetup, WellsLoadWithTheBrushColourOrNothing) {
  auto tool = Make();
  tool->DoSetUp();
  tool->SetupOilParams();
  tool->LoadBrush(nullptr);
  for (int i : {0, 50, 99}) {
    EXPECT_EQ(tool->colorWells[size_t(i)], 0xFF336699u);
    EXPECT_EQ(tool->amountWells[size_t(i)], 510000u);
    EXPECT_EQ(tool->savedColorWells[size_t(i)], 0xFF336699u);
  }
  // No load: the brush only smears what it picks up.
  host.bdef.oil_load = 0;
  tool->SetupOilParams();
  tool->LoadBrush(nullptr);
  for (int i : {0, 50, 99}) {
    EXPECT_EQ(tool->colorWells[size_t(i)], 0u);
    EXPECT_EQ(tool->amountWells[size_t(i)], 0u);
  }
}

// The colour mixer's brush wells, as host function 66 hands them over.
uint32_t MixerColour(int j) { return 0xFF000000u | uint32_t(j); }
bool GiveMixerWells(uint32_t* wells, uint32_t* saved, bool* reversed) {
  for (int j = 0; j < 100; ++j) wells[j] = saved[j] = MixerColour(j);
  *reversed = true;
  return true;
}
bool NoMixerWells(uint32_t*, uint32_t*, bool*) { return false; }

TEST_F(DigitalOilSetup, WellsFromTheMixerSpreadOverMoreBristles) {
  host.bdef.radius = 50;  // 110 bristles: each mixer well fills two
  host.functions.GetMixerBrushWells = GiveMixerWells;
  host.Install();
  auto tool = Make();
  tool->DoSetUp();
  tool->LoadBrush(nullptr);
  EXPECT_EQ(tool->wellsReversed, 1);
  for (int i : {0, 1, 2, 3, 109}) EXPECT_EQ(tool->colorWells[size_t(i)], MixerColour(i / 2)) << i;
  EXPECT_EQ(tool->savedColorWells[3], MixerColour(1));
  EXPECT_EQ(tool->amountWells[109], 510000u);
  // A mixer without brush wells leaves the brush colour.
  host.functions.GetMixerBrushWells = NoMixerWells;
  host.Install();
  tool->LoadBrush(nullptr);
  EXPECT_EQ(tool->colorWells[5], 0xFF336699u);
}

TEST_F(DigitalOilSetup, WellsDownsampleForTheMixer) {
  host.bdef.radius = 91;  // 2 x round(100.1) = 200 bristles
  auto tool = Make();
  tool->DoSetUp();
  ASSERT_EQ(tool->bristleCount, 200);
  for (int i = 0; i < 200; ++i) tool->colorWells[size_t(i)] = uint32_t(i);
  tool->DownsampleWellsForMixer();
  for (int j : {0, 1, 50, 99}) EXPECT_EQ(tool->mixerWells[size_t(j)], uint32_t(2 * j)) << j;
}

TEST_F(DigitalOilSetup, FilterSpreadsPaintOneTwoOne) {
  auto tool = Make();
  tool->DoSetUp();
  tool->amountWells.fill(0);
  tool->amountWells[1] = 400;
  tool->amountWells[99] = 800;
  tool->FilterWells();
  EXPECT_EQ(tool->amountWells[0], 100u);
  EXPECT_EQ(tool->amountWells[1], 200u);
  EXPECT_EQ(tool->amountWells[2], 100u);
  EXPECT_EQ(tool->amountWells[3], 0u);
  EXPECT_EQ(tool->amountWells[98], 200u);
  EXPECT_EQ(tool->amountWells[99], 600u);  // the well past the end counts as the last
}

}  // namespace
