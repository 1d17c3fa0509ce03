#include "outside/lumivane/ColourMixTables.h"

#include <gtest/gtest.h>

using namespace Lumivane;

TEST(ColourMixTables, TablesExistAndAreStable) {
  ASSERT_NE(getAbsorptionTable(), nullptr);
  ASSERT_NE(getDensityTable(), nullptr);
  EXPECT_EQ(getAbsorptionTable(), getAbsorptionTable());
  EXPECT_EQ(getDensityTable(), getDensityTable());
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

TEST(ColourMixTables, DensityFallsAndEndsBlack) {
  const unsigned char* d = getDensityTable();
  for (int x = 1; x < kDensityTableLength; ++x) ASSERT_LE(d[x], d[x - 1]) << "x=" << x;
  EXPECT_EQ(d[kMaxAbsorption], 0);
  EXPECT_EQ(d[kDensityTableLength - 1], 0);
}

TEST(ColourMixTables, StrongestBrushMixStaysInsideDensity) {
  // The brush's strongest mix adds eight times another absorption at full weight.
  const int largest = kMaxAbsorption + ((kMaxAbsorption * 65535) >> 13);
  EXPECT_LT(largest, kDensityTableLength);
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
