// The colour adjustments' shared tables: the fall-off curve, colour-range weights that wrap for hue
// and not for saturation, a soft band over the range's boundary, saturation and value tables from
// their sliders (identity at 0, grey at the lowest saturation, lighter for a positive value), the
// hue shift by half a turn either way and a pixel adjusted at no, full and uniform strength.
#include <gtest/gtest.h>

#include "effects/tonal/HsvTables.h"
#include "raster/colour/ColourModel.h"

namespace {

long FixedFeather(double v) { return long(v * 65536 + 0.5); }

class HsvTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(alloc_scc_tables());
    ASSERT_TRUE(alloc_gamma_tables());
    local_sat = local_val = 0;
  }
  void TearDown() override {
    dispose_scc_tables();
    dispose_gamma_tables();
    local_sat = local_val = 0;
  }
  // A colour with the given 12-bit hue, saturation and value.
  static uint32_t Colour(short h, short s, short v) {
    const short hsv[3] = {h, s, v};
    return hsv2rgb2(hsv) & 0x00FFFFFFu;
  }
};

TEST_F(HsvTablesTest, TheFallOffGoesFromOneToNothing) {
  struct Case {
    long t, want;
  } const cases[] = {{0, 65536}, {32768, 32768}, {65536, 0}, {16384, 55296}};
  for (const Case& c : cases) EXPECT_EQ(feather_function(c.t), c.want) << c.t;
}

TEST_F(HsvTablesTest, RangesWrapForHueOnly) {
  short F = 0, E = 0;
  range_widths(FixedFeather(0.05), 0, &F, &E);
  EXPECT_EQ(F, 204);
  EXPECT_EQ(E, 0);
  // The hue range around 4000 wraps through 0; around a saturation near 100 nothing wraps.
  short got[3];
  const uint32_t red = Colour(4000, 4000, 2048);
  rgb2hsv2(red, got);
  ASSERT_NEAR(got[0], 4000, 8) << "the colour's hue";
  calc_scc_tables(red, F, E, F, E, F, E);
  const int h = got[0];
  for (int i = 0; i < kHsvLevels; ++i) {
    int d = (i - h) & 0xFFF;
    if (d >= 2049) d -= 4096;
    ASSERT_EQ(hue_mul_table[i], std::abs(d) <= F ? 65536 : 0) << "hue " << i;
  }
  EXPECT_EQ(hue_mul_table[0], 65536) << "through 0";
  const uint32_t dull = Colour(1365, 100, 2048);
  rgb2hsv2(dull, got);
  ASSERT_NEAR(got[1], 100, 20);
  calc_scc_tables(dull, F, E, F, E, F, E);
  const int s = got[1];
  for (int i = 0; i < kHsvLevels; ++i)
    ASSERT_EQ(sat_mul_table[i], std::abs(i - s) <= F ? 65536 : 0) << "saturation " << i;
  EXPECT_EQ(sat_mul_table[4095], 0) << "no wrap";
}

TEST_F(HsvTablesTest, AFullEdgeFallsSmoothlyToNothingAtTwiceTheWidth) {
  short F = 0, E = 0;
  range_widths(13108, 65536, &F, &E);  // a feather of 0.2, rounded up
  EXPECT_EQ(F, 819);
  EXPECT_EQ(E, 819);
  const uint32_t grey = Colour(0, 0, 2048);
  short hsv[3];
  rgb2hsv2(grey, hsv);
  calc_scc_tables(grey, F, E, F, E, F, E);
  const int v = hsv[2];
  EXPECT_EQ(val_mul_table[v], 65536);
  EXPECT_EQ(val_mul_table[v + 6], 65536);
  EXPECT_LT(val_mul_table[v + 7], 65536);
  EXPECT_EQ(val_mul_table[v + 2 * F], 0);
  EXPECT_NEAR(val_mul_table[v + F], 32768, 100) << "half way at the boundary";
  for (int d = 1; d <= 2 * F; ++d) ASSERT_LE(val_mul_table[v + d], val_mul_table[v + d - 1]) << d;
  const short at[3] = {hsv[0], hsv[1], short(v)};
  EXPECT_EQ(scc_weight(at), 65536);
}

TEST_F(HsvTablesTest, SaturationAndValueTablesFollowTheirSliders) {
  sat_changeproc();
  val_changeproc();
  EXPECT_TRUE(sat_unity_transfer);
  EXPECT_TRUE(val_unity_transfer);
  EXPECT_EQ(sat_gamma_table[1234], 1234);
  local_sat = -kHsvSliderLimit;
  sat_changeproc();
  EXPECT_FALSE(sat_unity_transfer);
  for (int k = 0; k < kHsvLevels; ++k)
    ASSERT_EQ(sat_gamma_table[k], 0) << "grey at the lowest saturation, " << k;
  local_sat = -kHsvSliderLimit / 2;
  sat_changeproc();
  EXPECT_NEAR(sat_gamma_table[2000], 1000, 2) << "half the saturation";
  local_val = 45416;
  val_changeproc();
  EXPECT_FALSE(val_unity_transfer);
  EXPECT_GT(val_gamma_table[1000], 1000) << "a positive value lightens";
  EXPECT_EQ(val_gamma_table[0], 0);
  EXPECT_EQ(val_gamma_table[4095], 4095);
  for (int k = 1; k < kHsvLevels; ++k) ASSERT_GE(val_gamma_table[k], val_gamma_table[k - 1]) << k;
}

TEST_F(HsvTablesTest, APixelIsAdjustedByItsStrength) {
  const uint32_t blueish = 0x7F000000u | Colour(100, 3000, 1800);
  short before[3];
  rgb2hsv2(blueish, before);
  // Half a turn either way moves the hue by 2048 steps.
  for (double turns : {0.5, -0.5}) {
    short after[3];
    const uint32_t out = adjust_hsv_pixel(blueish, hue_setting(turns), -1);
    rgb2hsv2(out, after);
    EXPECT_NEAR((after[0] - before[0]) & 0xFFF, 2048, 8) << turns;
    EXPECT_EQ(out >> 24, 0x7Fu) << "the top byte stays";
  }
  local_val = -45416;
  val_changeproc();
  EXPECT_EQ(adjust_hsv_pixel(blueish, hue_setting(0.25), 0) & 0xFFFFFF, hsv2rgb2(before) & 0xFFFFFF)
      << "no strength: nothing moves";
  short full[3], uniform[3];
  rgb2hsv2(adjust_hsv_pixel(blueish, 0, 255), full);
  rgb2hsv2(adjust_hsv_pixel(blueish, 0, -1), uniform);
  EXPECT_LT(uniform[2], before[2]);
  EXPECT_NEAR(full[2], uniform[2], 8) << "full strength is almost the whole change";
}

}  // namespace
