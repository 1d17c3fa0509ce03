// The digital oil's paint model pixel by pixel: blending into plain and layer pixels, the paper
// grain as the brush runs dry, paint height and grooves, averaging the bristles under a pixel,
// the ragged ends of first, last and still dabs, and the trail-off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "brushengine/TestHost.h"
#include "brushes/DigitalOilTool.h"

namespace {

// Runs the paint model's methods one at a time on a tool whose fields each test sets directly, so
// no stroke has to be drawn. SetUp makes the tool and derives its parameters; a test then
// overwrites the wells, dab kind or grain fields it needs and compares the result with a value
// worked out by hand. The overrides have to come after SetUp, since the two Setup calls there
// compute fields of their own.
class DigitalOilPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    globals.Init();
    host.bdef.dab_type = 26;
    host.bdef.radius = 10;
    host.bdef.opacity = 1;
    // Bristling 0 takes the randomness out of the noise, so the ragged end factors below can be
    // exact. Radius 10 gives 100 bristles, the count behind well indexes such as 50 to 99 and the
    // centre of 49.
    host.bdef.depth = 1;
    host.bdef.oil_load = 0.5f;
    host.bdef.oil_bristling = 0;
    host.bdef.oil_trailoff = 1;
    host.Install();
    // Create returns the base type, and null for a slot other than 21, so the number must stay for
    // the cast pointer to be usable.
    tool.reset(static_cast<CDigitalOilTool*>(CDigitalOilTool::Create(21, &globals)));
    tool->SetupOilParams();
    tool->SetupToolProfiles();
  }
  // Every well (and saved well) of one colour and amount.
  void Fill(uint32_t colour, uint32_t amount) {
    // Current and saved wells get the same values, so a pixel's position along the quadrilateral
    // cannot change the colour or amount. Tests about that position fill the two sets differently.
    tool->colorWells.fill(colour);
    tool->savedColorWells.fill(colour);
    tool->amountWells.fill(amount);
    tool->savedAmountWells.fill(amount);
  }

  // Members are destroyed in reverse order, so the tool goes first, while the globals it was
  // created with and the host still exist. Keep it declared last.
  TestHost host;
  CBrushGlobals globals;
  std::unique_ptr<CDigitalOilTool> tool;
};

// The paint is pure red and the pixels are mostly blue, so the red and blue bytes show directly
// how much of each went into the result.
TEST(DigitalOilBlend, PlainAndLayerPixels) {
  struct Case {
    const char* what;
    int kind;  // 0 AlphaBlend, 1 AlphaBlendEx, 2 DoAlphaBlend on a layer, 3 DoAlphaBlend on a document
    float alpha;
    uint32_t before, after;
  };
  // Real opacities, 40 % over 40 %: the new opacity is 0.4 + 0.4 x 0.6 = 0.64, or 0xA3, and red's
  // share is 0.4 / 0.64 = 0.625, or 0x9F. Layer pixels store the opposite in the top byte, 0xFF
  // being fully transparent, so the same blend starts from 0x99 and ends at 255 - 0xA3 = 0x5C.
  const Case cases[] = {
      {"nothing below the smallest alpha", 0, 0, 0xFF0000FFu, 0xFF0000FFu},
      {"full alpha replaces the colour and keeps the top byte", 0, 255, 0x120000FFu, 0x12FF0000u},
      {"40 % over blue", 0, 102, 0xFF0000FFu, 0xFF660099u},
      {"real opacities: 40 % over 40 %", 1, 102, 0x660000FFu, 0xA39F0060u},
      {"real opacities: full alpha", 1, 255, 0x000000FFu, 0xFFFF0000u},
      {"a transparent layer pixel takes the paint as it is", 2, 255, 0xFF123456u, 0x00FF0000u},
      {"a transparent layer pixel at 40 %", 2, 102, 0xFF123456u, 0x99FF0000u},
      {"a layer pixel blends by its real opacity", 2, 102, 0x990000FFu, 0x5C9F0060u},
      {"a document pixel blends plainly", 3, 102, 0xFF0000FFu, 0xFF660099u},
  };
  for (const Case& c : cases) {
    uint32_t pixel = c.before;
    switch (c.kind) {
      case 0:
        CDigitalOilTool::AlphaBlend(c.alpha, 255, 0, 0, &pixel);
        break;
      case 1:
        CDigitalOilTool::AlphaBlendEx(c.alpha, 255, 0, 0, &pixel);
        break;
      default:
        CDigitalOilTool::DoAlphaBlend(c.alpha, 255, 0, 0, &pixel, c.kind == 2);
        break;
    }
    EXPECT_EQ(pixel, c.after) << c.what << std::hex << " got " << pixel;
  }
}

TEST_F(DigitalOilPaint, GrainShowsAsTheBrushRunsDry) {
  struct Case {
    float inverse_grain, factor, expression;
    uint32_t grain;
    float alpha, load_fraction, expected;
  };
  // In the last row grain 51 is a fifth of 255, so a dry brush keeps 100 x 0.8, and the expression
  // of 0.5 halves that to 40. With grain 255 a dry brush leaves nothing, but a half load already
  // gives 75 rather than 50, so load does not count linearly.
  const Case cases[] = {
      {1, 1, 1, 0, 100, 0, 100},     // grain 0: the paper never shows
      {0, 0, 1, 0, 100, 0, 0},       // full grain, dry brush: nothing
      {0, 0, 1, 0, 100, 1, 100},     // a full brush ignores the grain
      {0.5f, 1, 1, 0, 100, 0, 100},  // the grain's lowest point takes it all
      {0.5f, 1, 1, 255, 100, 0, 0},    {0.5f, 1, 1, 255, 100, 0.5f, 75},
      {0.5f, 2, 1, 0, 200, 0, 255},  // at most 255
      {0.5f, 1, 0.5f, 51, 100, 0, 40},
  };
  for (const Case& c : cases) {
    tool->inverseGrain = c.inverse_grain;
    tool->grainFactor = c.factor;
    tool->grainExpression = c.expression;
    // ApplyGrain changes its first argument in place, so it works on a copy of the constant case.
    float a = c.alpha;
    tool->ApplyGrain(a, c.grain, c.load_fraction);
    EXPECT_NEAR(a, c.expected, 1e-3) << "inverse grain " << c.inverse_grain << " grain " << c.grain;
  }
}

TEST_F(DigitalOilPaint, HeightIsLaidAndGroovesStay) {
  struct Case {
    const char* what;
    int kind;
    float strength, shape, amount, well, old_height, depth_fraction;
    bool partial, edge;
    uint32_t expected;
  };
  // Stored heights are unsigned with 32768 as the level of bare paper, which lets a groove of -100
  // be kept as 32668. A still dab adds strength x amount x depth fraction, 100 x 0.5 x 0.5 = 25 at
  // half depth. The ordinary dab ends at 70, midway between the old 40 and the well's 100.
  const Case cases[] = {
      {"still dab", 0, 100, 0, 0.5f, 0, 0, 1, false, false, 32768 + 50},
      {"still dab at half depth", 0, 100, 0, 0.5f, 0, 0, 0.5f, false, false, 32768 + 25},
      {"still dab on a groove builds on it", 0, 100, 0, 0.5f, 0, -100, 1, false, false, 32668 + 50},
      {"ordinary dab towards the well's height", 2, 100, 0.5f, 0.5f, 100, 40, 1, false, false, 32768 + 70},
      {"an edge never rises above what is there", 2, 100, 0.5f, 0.5f, 100, 40, 1, false, true, 32768 + 40},
      {"a partial pixel stays near the old height", 2, 20, 0.5f, 0.5f, 100, 40, 1, true, false, 32768 + 40},
      {"first dab keeps the old height", 1, 20, 0.5f, 0.5f, 100, 40, 1, false, false, 32768 + 40},
  };
  tool->doDepth = true;
  tool->depthScale = 255;
  // This has to remain the reciprocal of depthScale. The old height is likewise passed twice, as
  // it is and divided by 255, and the two must agree.
  tool->inverseDepthScale = 1.0f / 255;
  tool->wetness = 0.5f;
  tool->pressureFraction = 1;
  for (const Case& c : cases) {
    tool->dabKind = c.kind;
    tool->depthFraction = c.depth_fraction;
    uint32_t h = 0;
    tool->ApplyDepth(&h, c.strength, c.shape, c.amount, c.well, c.old_height, c.old_height / 255, c.partial,
                     c.edge);
    EXPECT_EQ(h, c.expected) << c.what;
  }
}

TEST_F(DigitalOilPaint, BristlesUnderAPixelAreAveraged) {
  Fill(0xFF336699u, 1000);
  float alpha = 1, r = 0, g = 0, b = 0, profile = 0, falloff = 0, amount = 0, height = 0, centre = 0;
  // Less than a sample a pixel: the one sample under the middle.
  tool->samplesPerPixel = 0.5f;
  // The first two coordinates run along and across the quadrilateral. At 1 along, the current
  // wells alone count; 0.5 across is the middle of the brush.
  ASSERT_TRUE(tool->AccumulatePixelComponents(alpha, r, g, b, profile, falloff, amount, height, nullptr,
                                              {1, 0.5f, 0, 0, 0}, centre));
  EXPECT_FLOAT_EQ(alpha, 255);
  EXPECT_FLOAT_EQ(r, 0x33);
  EXPECT_FLOAT_EQ(g, 0x66);
  EXPECT_FLOAT_EQ(b, 0x99);
  EXPECT_FLOAT_EQ(amount, 1000);
  // Four samples a pixel: sums over the samples, scaled back to one sample's worth.
  tool->samplesPerPixel = 4;
  // Alpha goes in as 0 to 1 and comes out as 0 to 255, so it must be set again before each call.
  // The other outputs start afresh: amount still holds 1000 here and is expected to be 1000 again,
  // not 2000.
  alpha = 0.5f;
  ASSERT_TRUE(tool->AccumulatePixelComponents(alpha, r, g, b, profile, falloff, amount, height, nullptr,
                                              {1, 0.5f, 0, 0, 0}, centre));
  EXPECT_FLOAT_EQ(alpha, 127.5f);
  EXPECT_FLOAT_EQ(falloff, 1);
  EXPECT_FLOAT_EQ(amount, 1000);
  EXPECT_FLOAT_EQ(centre, 49);  // (47 + 51.5 - 0.5) / 2
  // The brush's edge sample fades by the bell.
  tool->samplesPerPixel = 0.5f;
  alpha = 1;
  ASSERT_TRUE(tool->AccumulatePixelComponents(alpha, r, g, b, profile, falloff, amount, height, nullptr,
                                              {1, 0, 0, 0, 0}, centre));
  // Sample 0 lies at the far end of the bell, where exp(-6.125) leaves about 0.56 of 255.
  EXPECT_NEAR(alpha, 255 * std::exp(-3.5 * 3.5 / 2), 1e-4);
}

TEST_F(DigitalOilPaint, AlongTheQuadrilateralSavedPaintGivesWayToCurrent) {
  tool->samplesPerPixel = 0.5f;
  tool->colorWells.fill(0xFFFF0000u);
  tool->savedColorWells.fill(0xFF0000FFu);
  tool->amountWells.fill(1000);
  tool->savedAmountWells.fill(3000);
  float alpha = 1, r = 0, g = 0, b = 0, profile = 0, falloff = 0, amount = 0, height = 0, centre = 0;
  // At 0.25 along, current paint weighs a quarter and saved paint three quarters: red is 255 x
  // 0.25 = 63.75, and the amount is 0.25 x 1000 + 0.75 x 3000 = 2500.
  ASSERT_TRUE(tool->AccumulatePixelComponents(alpha, r, g, b, profile, falloff, amount, height, nullptr,
                                              {0.25f, 0.5f, 0, 0, 0}, centre));
  EXPECT_FLOAT_EQ(r, 63.75f);
  EXPECT_FLOAT_EQ(b, 191.25f);
  EXPECT_FLOAT_EQ(amount, 2500);
  // Without saved paint the current wells alone give the colour.
  tool->savedColorWells.fill(0);
  alpha = 1;
  // Red stays at full strength because an empty saved well is left out of the colour instead of
  // darkening it. The missing share lowers alpha, to 255 x 0.25 = 63.75, and the saved amount of
  // 3000 is ignored too.
  ASSERT_TRUE(tool->AccumulatePixelComponents(alpha, r, g, b, profile, falloff, amount, height, nullptr,
                                              {0.25f, 0.5f, 0, 0, 0}, centre));
  EXPECT_FLOAT_EQ(r, 255);
  EXPECT_FLOAT_EQ(alpha, 63.75f);
  EXPECT_FLOAT_EQ(amount, 1000);
  // Empty wells paint nothing.
  Fill(0, 0);
  EXPECT_FALSE(tool->AccumulatePixelComponents(alpha, r, g, b, profile, falloff, amount, height, nullptr,
                                               {1, 0.5f, 0, 0, 0}, centre));
}

TEST_F(DigitalOilPaint, ReversedWellsAreReadFromTheOtherEnd) {
  tool->samplesPerPixel = 0.5f;
  Fill(0xFFFF0000u, 1000);
  // Half red and half blue wells show which end was read: 0.2 across falls near well 20, which is
  // red, or near well 80 when reversed, which is blue.
  for (int i = 50; i < 100; ++i) tool->colorWells[size_t(i)] = tool->savedColorWells[size_t(i)] = 0xFF0000FFu;
  for (int reversed : {0, 1}) {
    tool->wellsReversed = reversed;
    float alpha = 1, r = 0, g = 0, b = 0, profile = 0, falloff = 0, amount = 0, height = 0, centre = 0;
    ASSERT_TRUE(tool->AccumulatePixelComponents(alpha, r, g, b, profile, falloff, amount, height, nullptr,
                                                {1, 0.2f, 0, 0, 0}, centre));
    EXPECT_FLOAT_EQ(r, reversed ? 0 : 255) << reversed;
    EXPECT_FLOAT_EQ(b, reversed ? 255 : 0) << reversed;
  }
}

TEST_F(DigitalOilPaint, RaggedEndsByDabKind) {
  struct Case {
    const char* what;
    int kind;
    float profile, u, v;
    bool kept;
    float factor;
  };
  // Without bristling the noise adds exactly half its weight: 0.12 for a still dab, 0.2 otherwise.
  const Case cases[] = {
      {"an ordinary dab is left alone", 2, 1, 0, 0, true, 1},
      {"still dab, middle", 0, 1, 0.5f, 0.5f, true, 1},
      {"still dab, corner", 0, 1, 0, 0, false, 0},
      {"still dab, towards its side", 0, 1, 0.5f, 0.943359f, true, 0.342857f},
      {"first dab, back end", 1, 1, 0, 0.5f, false, 0},
      {"first dab, front", 1, 1, 1, 0.5f, true, 1},
      {"first dab, in the fade", 1, 1, 0.785996f, 0.5f, true, 0.5f},
      {"after a turn as the first dab", 3, 1, 0, 0.5f, false, 0},
      {"last dab, its back", 4, 1, 0, 0.5f, true, 1},
      {"last dab, front end", 4, 1, 0.8f, 0.5f, false, 0},
  };
  // Kinds 1 and 3 fade towards the back, at 0 along, and kind 4 towards the front, so a stroke's
  // two ends mirror each other. Kind 0 fades outwards from its middle, and kind 2 does not fade.
  for (const Case& c : cases) {
    tool->dabKind = c.kind;
    float alpha = 200;
    bool partial = false;
    const bool kept = tool->ApplyBrushProfile(alpha, c.profile, {c.u, c.v, 0, 0, 0}, 1.0f, partial);
    EXPECT_EQ(kept, c.kept) << c.what;
    // A rejected pixel is to be skipped by the caller, so its alpha and partial flag are not
    // checked. For a kept one, partial must be set exactly when the fade lowered alpha.
    if (kept) {
      EXPECT_NEAR(alpha, 200 * c.factor, 2e-3 * 200) << c.what;
      EXPECT_EQ(partial, c.factor < 1) << c.what;
    }
  }
}

TEST_F(DigitalOilPaint, BelowTheTrailOffThePaintFades) {
  // With no grain and full opacity, the trail-off alone can lower the alpha of 200. Below the
  // threshold it scales with the amount: 200 x 5000 / 10000 = 100.
  tool->inverseGrain = 1;
  tool->trailoffThreshold = 10000;
  tool->opacityFraction = 1;
  host.bsr.mix_mode = 1;
  struct Case {
    float amount, expected;
  };
  for (const Case& c : {Case{20000, 200}, Case{10000, 200}, Case{5000, 100}, Case{0, 0}}) {
    uint32_t pixel = 0xFF000000u;
    const float result = tool->DepthGrainMergePixel(200, 255, 255, 255, 1, 1, c.amount, 0, &pixel, nullptr, 0,
                                                    0, false, 0, 0, 0, false);
    EXPECT_FLOAT_EQ(result, c.expected) << c.amount;
  }
  // Mix mode 2 takes the layer's alpha off.
  host.bsr.mix_mode = 2;
  uint32_t pixel = 0xFF000000u;
  // The layer's alpha is the 150 after the null pointer, so 200 - 150 leaves 50. The amount of
  // 20000 is above the threshold, which keeps the trail-off out of the result.
  EXPECT_FLOAT_EQ(tool->DepthGrainMergePixel(200, 255, 255, 255, 1, 1, 20000, 0, &pixel, nullptr, 150, 0,
                                             false, 0, 0, 0, false),
                  50);
}

TEST_F(DigitalOilPaint, PixelsThatTakeNoPaint) {
  // Plenty of paint in the wells rules out empty wells as the reason for a refusal.
  Fill(0xFFFF0000u, 100000);
  tool->samplesPerPixel = 0.5f;
  tool->dabKind = 2;
  uint32_t pixel = 0xFF000000u;
  EXPECT_FALSE(tool->ApplyPaint(&pixel, nullptr, 0, 0, {1, 0.5f, 0, 0, 0}, 0, 5, 5, false));
  EXPECT_EQ(pixel, 0xFF000000u);
  tool->opacityFraction = 0;
  // The argument before 5, 5 is now 1 instead of 0, leaving the zero opacity fraction to stop the
  // paint. The pixel is compared as well, since returning false must also mean that nothing was
  // written.
  EXPECT_FALSE(tool->ApplyPaint(&pixel, nullptr, 0, 0, {1, 0.5f, 0, 0, 0}, 1, 5, 5, false));
  EXPECT_EQ(pixel, 0xFF000000u);
}

}  // namespace
