// Catmull-Rom segments: the coefficients are pinned bit for bit (double sums in a fixed order,
// one rounding each), and so is float evaluation, where doing it in double would land elsewhere.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "brushlibrary/CubicCurve.h"

namespace {

// Comparing bit patterns is stricter than comparing floats: 0 and -0 differ, and a NaN equals
// itself when its payload is the same.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }
float from_bits(uint32_t u) { return std::bit_cast<float>(u); }

// The four samples must be set before CatmullGeomToCoef, which derives a to d from them; changing
// a sample later needs another call.
CubicCurve curve(float g0, float g1, float g2, float g3) {
  CubicCurve c;
  c.g0 = g0;
  c.g1 = g1;
  c.g2 = g2;
  c.g3 = g3;
  c.CatmullGeomToCoef();
  return c;
}

struct CoefCase {
  const char* what;
  float g0, g1, g2, g3;
  uint32_t a, b, c, d;
};

// The halves are easy to check by hand: for 0,0,1,1 the cubic term is (-g0 + 3*g1 - 3*g2 + g3) / 2
// = (-3 + 1) / 2 = -1, and d is g1 itself.
const CoefCase kCoefCases[] = {
    {"step 0,0,1,1", 0.f, 0.f, 1.f, 1.f, bits(-1.f), bits(1.5f), bits(0.5f), bits(0.f)},
    {"line 0,1,2,3", 0.f, 1.f, 2.f, 3.f, bits(0.f), bits(0.f), bits(1.f), bits(1.f)},
    {"flat 0.3", 0.3f, 0.3f, 0.3f, 0.3f, bits(0.f), bits(0.f), bits(0.f), bits(0.3f)},
    // Summed in float these round differently.
    {"tenths", 0.1f, 0.7f, 0.3f, 0.9f, 0x3f7fffff, 0xbfbfffff, 0x3dccccce, 0x3f333333},
    {"tiny middle", 1.f, 1e-8f, 1.f, 3.f, 0xbeffffff, 0x3fc00000, 0x00000000, 0x322bcc77},
    {"hundreds", 100.1f, 200.3f, 300.7f, 350.9f, 0xc1c999a2, 0x41ca6670, 0x42c8999a, 0x43484ccd},
};

TEST(CubicCurve, CoefficientsAreRoundedOnceFromDoubleSums) {
  for (const CoefCase& k : kCoefCases) {
    SCOPED_TRACE(k.what);
    const CubicCurve c = curve(k.g0, k.g1, k.g2, k.g3);
    EXPECT_EQ(bits(c.a), k.a);
    EXPECT_EQ(bits(c.b), k.b);
    EXPECT_EQ(bits(c.c), k.c);
    EXPECT_EQ(bits(c.d), k.d);
  }
}

TEST(CubicCurve, TheMiddleSampleIsCopiedBitForBit) {
  // A round trip through double would quiet a signalling NaN and lose its payload.
  const uint32_t kDNaN = 0x7f800001, kNegZero = 0x80000000;
  for (uint32_t u : {kDNaN, kNegZero}) {
    // The value under test goes in as g1, since d is taken from that sample. Only d is checked: a
    // NaN there spreads into the sums behind the other coefficients.
    const CubicCurve c = curve(1.f, from_bits(u), 2.f, 3.f);
    EXPECT_EQ(bits(c.d), u);
  }
}

struct EvalCase {
  const char* what;
  float g0, g1, g2, g3;
  float t;
  uint32_t value;
};

const EvalCase kEvalCases[] = {
    {"step midway", 0.f, 0.f, 1.f, 1.f, 0.5f, bits(0.5f)},
    {"line quarter", 0.f, 1.f, 2.f, 3.f, 0.25f, bits(1.25f)},
    {"flat inside", 0.3f, 0.3f, 0.3f, 0.3f, 0.7f, bits(0.3f)},
    {"flat extrapolated", 0.3f, 0.3f, 0.3f, 0.3f, -3.f, bits(0.3f)},
    {"start is g1", 0.1f, 0.7f, 0.3f, 0.9f, 0.f, bits(0.7f)},
    // In double these would round to a neighbouring float.
    {"tenths at 0.7", 0.1f, 0.7f, 0.3f, 0.9f, 0.7f, 0x3ec1893a},
    {"tenths before", 0.1f, 0.7f, 0.3f, 0.9f, -0.5f, 0x3e19999c},
    {"tenths beyond", 0.1f, 0.7f, 0.3f, 0.9f, 1.5f, 0x3f59999a},
    {"tiny middle", 1.f, 1e-8f, 1.f, 3.f, 0.3f, 0x3df8d500},
    {"hundreds before", 100.1f, 200.3f, 300.7f, 350.9f, -0.5f, 0x431fa000},
};

TEST(CubicCurve, EvaluatesInSinglePrecisionWithoutClamping) {
  for (const EvalCase& k : kEvalCases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(bits(curve(k.g0, k.g1, k.g2, k.g3).EvaluateAt(k.t)), k.value);
  }
}

TEST(CubicCurve, TheSegmentEndsAtTheThirdSample) {
  const float kSamples[][4] = {{0.1f, 0.7f, 0.3f, 0.9f}, {100.1f, 200.3f, 300.7f, 350.9f}};
  for (const auto& g : kSamples) {
    const CubicCurve c = curve(g[0], g[1], g[2], g[3]);
    // At t = 1 the value is a + b + c + d, which equals g2 only before rounding, so this one check
    // needs a tolerance. It scales with the sample: about 1.4e-7 for 0.3 and 1.4e-4 for 300.7.
    EXPECT_NEAR(c.EvaluateAt(1.f), g[2], 4 * std::abs(g[2]) * 1.2e-7f);
  }
}

TEST(CubicCurve2D, XAndYTakeTheirOwnCoefficients) {
  CubicCurve2D c;
  // The x values are the "tenths" samples and the y values the straight line, both pinned above
  // for the single curve, so mixed-up axes would show at once.
  c.geom = {{0.1f, 0.f}, {0.7f, 1.f}, {0.3f, 2.f}, {0.9f, 3.f}};
  c.CatmullGeomToCoef();
  EXPECT_EQ(bits(c.ax), 0x3f7fffffu);
  EXPECT_EQ(bits(c.bx), 0xbfbfffffu);
  EXPECT_EQ(bits(c.cx), 0x3dccccceu);
  EXPECT_EQ(bits(c.dx), 0x3f333333u);
  EXPECT_EQ(bits(c.ay), bits(0.f));
  EXPECT_EQ(bits(c.by), bits(0.f));
  EXPECT_EQ(bits(c.cy), bits(1.f));
  EXPECT_EQ(bits(c.dy), bits(1.f));

  const CPoint2D p = c.EvaluateAt(0.7f);
  EXPECT_EQ(bits(p.x), 0x3ec1893au);
  EXPECT_EQ(bits(p.y), bits(1.7f));

  // Copied by value: the copy keeps its own coefficients.
  CubicCurve2D copy = c;
  // Recomputing the original with g1 at 5 would change dx in the copy too if the two shared
  // storage.
  c.geom.g1 = {5.f, 5.f};
  c.CatmullGeomToCoef();
  EXPECT_EQ(bits(copy.dx), 0x3f333333u);
}

}  // namespace
