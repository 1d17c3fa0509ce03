// Halftone screens: the tile's side for whole and rotated screens, the thresholds spread evenly
// over the ranks of one cell, every spot kind giving each threshold equally often, positions of
// near-equal spots ordered by their angle, and the rounding and divisor helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "effects/surface/Halftone.h"

namespace {

std::vector<uint8_t> Pixels(const std::vector<uint8_t>& item) { return {item.begin() + 22, item.end()}; }

TEST(Halftone, ScreensAndTheirTiles) {
  struct Case {
    float wavelength, angle;
    int side;
    int cell;  // pixels of one cell
  } const cases[] = {
      {5, 0, 5, 25},    {5, float(M_PI / 4), 8, 32}, {1, 0, 1, 1}, {7, float(M_PI / 2), 7, 49},
      {10, 0.3f, 0, 0},  // a general angle: whatever side, each level as often as the others
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wavelength);
    std::vector<uint8_t> const item = make_halftone(c.wavelength, c.angle, 1);
    ASSERT_FALSE(item.empty());
    int const side = halftone_side(item);
    if (c.side) {
      EXPECT_EQ(side, c.side);
    }
    ASSERT_EQ(item.size(), size_t(22 + side * side));
    int16_t kind, height;
    int32_t offset, resolution;
    std::memcpy(&kind, item.data(), 2);
    std::memcpy(&height, item.data() + 4, 2);
    std::memcpy(&resolution, item.data() + 10, 4);
    std::memcpy(&offset, item.data() + 18, 4);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(height, side);
    EXPECT_EQ(resolution, 72 << 16);
    EXPECT_EQ(offset, 22);
    std::map<uint8_t, int> counts;
    for (uint8_t v : Pixels(item)) ++counts[v];
    if (c.cell) {
      ASSERT_EQ(counts.size(), size_t(c.cell)) << "every rank of a cell";
      int k = 0;
      for (auto [v, count] : counts) EXPECT_EQ(v, 256 * (++k) / (c.cell + 1));
    }
    std::set<int> multiplicities;
    for (auto [v, count] : counts) multiplicities.insert(count);
    EXPECT_EQ(multiplicities.size(), 1u) << "each threshold as often as every other";
  }
  EXPECT_EQ(Pixels(make_halftone(1, 0, 1)), std::vector<uint8_t>{128});
}

TEST(Halftone, EverySpotKindRanksTheWholeCell) {
  for (short kind = 1; kind <= kSpotKinds; ++kind) {
    SCOPED_TRACE(kind);
    std::vector<uint8_t> const item = make_halftone(6, 0, kind);
    ASSERT_EQ(halftone_side(item), 6);
    std::set<uint8_t> const values(item.begin() + 22, item.end());
    EXPECT_EQ(values.size(), 36u);
  }
  EXPECT_TRUE(make_halftone(6, 0, 0).empty());
  EXPECT_TRUE(make_halftone(6, 0, 9).empty());
  // Square spots: the cross-shaped contour, 1 − min(|x|, |y|).
  EXPECT_FLOAT_EQ(spot_function(5)(0.5f, -0.25f), 0.75f);
}

TEST(Halftone, NearlyEqualSpotsGoByTheirAngle) {
  spot_entry const a{0, 0.5f, 1.0f}, b{1, 0.5005f, 0.5f}, c{2, 0.6f, 0.0f};
  EXPECT_TRUE(spot_gtr(&a, &b)) << "within 0.001: the larger angle is greater";
  EXPECT_FALSE(spot_gtr(&b, &a));
  EXPECT_TRUE(spot_gtr(&c, &a));
  EXPECT_FALSE(spot_gtr(&a, &c));
}

TEST(Halftone, RoundingAndDivisors) {
  EXPECT_EQ(sdrnd(3.54), 4);
  EXPECT_EQ(sdrnd(-2.5), -3);
  EXPECT_EQ(sdrnd(2.49), 2);
  EXPECT_EQ(gcd(0, -6), 6);
  EXPECT_EQ(gcd(12, 0), 12);
  EXPECT_EQ(gcd(-12, 18), 6);
}

}  // namespace
