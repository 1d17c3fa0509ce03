#include "outside/lumivane/ColourMixTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Lumivane;

// Absorption is the optical density of the reflectance (c + 1) / 256, scaled so black absorbs
// kMaxAbsorption: halving the reflectance adds kMaxAbsorption / 8.
TEST(ColourMixTables, AbsorptionStaysInItsRangeWithWorkedValues) {
  const short* a = getAbsorptionTable();
  ASSERT_NE(a, nullptr);
  for (int c = 0; c < kAbsorptionTableLength; ++c) {
    EXPECT_GE(a[c], 0) << "c=" << c;
    EXPECT_LE(a[c], kMaxAbsorption) << "c=" << c;
  }
  struct Case {
    int channel, absorption;
  };
  const Case cases[] = {{127, 256}, {63, 512}, {3, 1535}, {0, 2047}, {255, 0}};
  for (const Case& c : cases) EXPECT_EQ(a[c.channel], c.absorption) << "c=" << c.channel;
}

TEST(ColourMixTables, DensityStaysInItsRangeWithWorkedValues) {
  const unsigned char* d = getDensityTable();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d[0], 255);    // nothing absorbed: white
  EXPECT_EQ(d[256], 127);  // about half the light: 256 e^(-256 ln 256 / 2047) - 1 = 126.96
  EXPECT_EQ(d[512], 63);
}

TEST(ColourMixTables, AbsorptionRunsFromBlackToWhiteStrictly) {
  const short* a = getAbsorptionTable();
  EXPECT_EQ(a[0], kMaxAbsorption);
  EXPECT_EQ(a[255], 0);
  for (int c = 1; c < 256; ++c) EXPECT_LT(a[c], a[c - 1]) << "c=" << c;
}

TEST(ColourMixTables, DensityInvertsAbsorptionExactly) {
  const short* a = getAbsorptionTable();
  const unsigned char* d = getDensityTable();
  for (int c = 0; c < 256; ++c) EXPECT_EQ(d[a[c]], c) << "c=" << c;
}

// The table stops evaluating once it reaches black: every entry is still the density's own value.
TEST(ColourMixTables, DensityIsItsFormulaAtEveryEntry) {
  const unsigned char* d = getDensityTable();
  const double scale = kMaxAbsorption / std::log(256.0);
  for (int x = 0; x < kDensityTableLength; ++x) {
    const long v = std::clamp(std::lround(256.0 * std::exp(-x / scale) - 1.0), 0L, 255L);
    ASSERT_EQ(d[x], v) << "x=" << x;
  }
}

TEST(ColourMixTables, DensityFallsAndEndsBlack) {
  const unsigned char* d = getDensityTable();
  for (int x = 1; x < kDensityTableLength; ++x) ASSERT_LE(d[x], d[x - 1]) << "x=" << x;
  EXPECT_EQ(d[kMaxAbsorption], 0);
  EXPECT_EQ(d[kDensityTableLength - 1], 0);
}

// The strongest brush mix adds eight times another absorption at full weight; whatever the table
// holds, that index must lie inside the density table.
TEST(ColourMixTables, StrongestMixFormedFromTheTableStaysInsideDensity) {
  const short* a = getAbsorptionTable();
  int largest = 0;
  for (int c = 0; c < kAbsorptionTableLength; ++c) largest = std::max<int>(largest, a[c]);
  EXPECT_LT(largest + ((largest * 65535) >> 13), kDensityTableLength);
}

TEST(ColourMixTables, MixingBehavesSubtractively) {
  const short* a = getAbsorptionTable();
  const unsigned char* d = getDensityTable();
  struct Case {
    int x, y, lo, hi;
  };
  // Layering reflectances multiplies them: (x+1)(y+1)/256 - 1, within a step.
  const Case cases[] = {
      {255, 255, 255, 255},  // white on white stays white
      {255, 77, 77, 77},     // white adds nothing
      {0, 200, 0, 0},        // black absorbs everything
      {127, 127, 62, 64},    // two half-greys make a quarter grey
  };
  for (const Case& c : cases) {
    int v = d[a[c.x] + a[c.y]];
    EXPECT_GE(v, c.lo) << c.x << "+" << c.y;
    EXPECT_LE(v, c.hi) << c.x << "+" << c.y;
  }
}
