// The mixer's small types and functions: rounding and clamping, the rectangles, the scoped flag,
// the seeded noise and the two pixel blends checked against their per-channel rules.

#include <gtest/gtest.h>

#include <cstdint>

#include "brushengine/core/ColorMixPoints.h"
#include "brushengine/core/ColorMixRandom.h"
#include "brushengine/core/PixelBlends.h"

namespace {

TEST(MixerRounding, RoundsHalfAwayFromZeroAndClampsToTheRange) {
  struct Case {
    double x;
    long want;
  };
  // The values sit on and just below the half in both signs: floor(x + 0.5) would turn -2.5 into
  // -2, while -3 is wanted.
  for (const Case& c :
       {Case{2.5, 3}, Case{-2.5, -3}, Case{2.49, 2}, Case{-2.49, -2}, Case{0, 0}, Case{-0.5, -1}}) {
    EXPECT_EQ(TrueRoundReal(c.x), c.want) << c.x;
    EXPECT_EQ(TrueRoundReal(float(c.x)), c.want) << c.x;
  }
  // The two-argument form starts its range at 0. Were -5 converted to unsigned long before the
  // comparison, it would become huge and come back as 799.
  EXPECT_EQ(Clamp(-5L, 799ul), 0);
  EXPECT_EQ(Clamp(900L, 799ul), 799);
  EXPECT_EQ(Clamp(799L, 799ul), 799);
  EXPECT_EQ(Clamp(7L, 10L, 20L), 10);
  EXPECT_EQ(Clamp(25L, 10L, 20L), 20);
}

TEST(MixerRects, UnionTakesInEmptyRectsAndCentringKeepsTheSize) {
  gCRect r(10, 10, 20, 20);
  // An empty rectangle far away still widens the union.
  EXPECT_TRUE(r.UnionRect(gCRect(50, 50, 50, 50)));
  EXPECT_EQ(r, gCRect(10, 10, 50, 50));
  gCRect k(0, 0, 7, 4);
  // Width 7 halves to 3, so left is -3 - 3 = -6 and right is -6 + 7 = 1; height 4 gives 8 to 12.
  k.SetCentrePoint({-3, 10});
  EXPECT_EQ(k, gCRect(-6, 8, 1, 12));
  EXPECT_TRUE(gCRect(5, 5, 5, 9).IsEmpty());
  EXPECT_TRUE(gCRect(6, 5, 5, 9).IsInverted());
  gCRRect f(1, 2, 3, 4);
  // Scaling gives 2, 4, 6, 8; the point then takes 1 off all four sides, leaving 1, 3, 5, 7.
  f *= 2;
  f -= gCRPoint(1, 1);
  EXPECT_FLOAT_EQ(f.Left(), 1);
  EXPECT_FLOAT_EQ(f.Bottom(), 7);
}

TEST(MixerTempVar, PutsTheFlagBackOnceAtEndOrScopeExit) {
  bool flag = false;
  {
    CTempVar<bool> hold(flag, true, false);
    EXPECT_TRUE(flag);
    hold.End();
    EXPECT_FALSE(flag);
    flag = true;  // later ends leave it alone
  }
  // A destructor that wrote again after End would leave false here.
  EXPECT_TRUE(flag);
}

TEST(MixerPoints, SampleComparesAllFiveValuesAndSetsThePositionAlone) {
  CColorMixTabletPoint s(1, 2, 0.5f, 0.25f, 0.125f);
  s.SetPosition({7, 8});
  EXPECT_EQ(s, CColorMixTabletPoint(7, 8, 0.5f, 0.25f, 0.125f));
  EXPECT_FALSE(s == CColorMixTabletPoint(7, 8, 0.5f, 0.25f, 0));
  gCRPoint p(3, 4);
  p.Normalize();
  EXPECT_FLOAT_EQ(p.Length(), 1);
  EXPECT_FLOAT_EQ((gCRPoint(6, 8) / gCRPoint(2, 4)).y, 2);
}

// Independent of the code: the hash written out with 32-bit words.
uint32_t reference_rand(uint32_t k, uint32_t s) {
  // Unsigned words wrap modulo 2^32, so negative positions are well defined: -1 enters as
  // 0xFFFFFFFF.
  uint32_t h = ((k * 214013u + s) * 3585159865u + 1103501489u) * (k - 1640531527u);
  return (h ^ (h >> 16)) & 0xFFFF;
}

TEST(MixerNoise, HashesFollowTheSeedsLowWordOnly) {
  // The low 32 bits of high are zero, so it must hash exactly like seed 0.
  const gCRandom zero(0), high(0x1234567800000000ull), other(77);
  for (long k : {0L, 1L, -1L, 400L, 123456L}) {
    EXPECT_EQ(zero.Rand(k), reference_rand(uint32_t(k), 0)) << k;
    EXPECT_EQ(high.Rand(k), zero.Rand(k)) << k;
    EXPECT_EQ(high.Rand(k, 9), zero.Rand(k, 9)) << k;
    EXPECT_EQ(other.Rand(k), reference_rand(uint32_t(k), 77)) << k;
  }
  gCRandom reset(5);
  reset.Reset(-1);
  EXPECT_EQ(reset.seed, 0xFFFFFFFFFFFFFFFFull);
}

TEST(MixerNoise, LerpSmoothAndNoiseAtTheirEdges) {
  struct Case {
    uint32_t a, b, t, want;
  };
  // The weight counts in 65536ths: 100 + 200 * 32768 / 65536 = 200. The falling pairs catch an
  // unsigned difference that wraps, and a weight of 65536 must reach the second end exactly.
  for (const Case& c : {Case{65535, 0, 32768, 32768}, Case{0, 65535, 0, 0}, Case{100, 300, 32768, 200},
                        Case{300, 100, 32768, 200}, Case{0, 65535, 65536, 65535}}) {
    EXPECT_EQ(gCRandom::Lerp(c.a, c.b, c.t), c.want) << c.a << " " << c.b << " " << c.t;
  }
  EXPECT_EQ(gCRandom::Smooth(0), 0u);
  EXPECT_EQ(gCRandom::Smooth(32768), 32768u);
  EXPECT_EQ(gCRandom::Smooth(65535), 65535u);
  const gCRandom g(0);
  // Positions carry 16 fraction bits, so a whole number times 65536 has no fraction and the noise
  // is the bare hash there.
  for (long x : {0L, 3L, -2L, 1000L})
    for (long y : {0L, 5L, -7L}) EXPECT_EQ(g.SNoise(x * 65536, y * 65536), g.Rand(x, y)) << x << "," << y;
  EXPECT_EQ(g.Noise(7ul << 16), g.Rand(7));
  // Halfway between two whole positions the smooth step weighs both ends equally.
  const uint32_t a = g.Rand(7), b = g.Rand(8);
  EXPECT_EQ(g.Noise((7ul << 16) + 32768), gCRandom::Lerp(a, b, 32768));
}

TEST(MixerGauss, IsOneAtZeroAndAlmostNothingAtOne) {
  EXPECT_FLOAT_EQ(Gauss(0), 1);
  EXPECT_NEAR(Gauss(1), 0.0022f, 0.0001f);
  EXPECT_FLOAT_EQ(Gauss(-0.3f), Gauss(0.3f));
}

uint32_t reference_blend(uint32_t src, uint32_t dst) {
  const int a = int(src >> 24);
  if (a == 0) return dst;
  if (a == 255) return src;
  uint32_t out = dst & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const int s = int((src >> shift) & 255), d = int((dst >> shift) & 255);
    // The added 1 leaves equal channels alone: diff is then a, below 256, and the step is 0.
    const int diff = (s - d + 1) * a;
    // The step rounds down, whereas int division rounds towards zero. With s = 0, d = 2 and a =
    // 128, diff is -128 and the step is -(383 / 256) = -1, not 0.
    const int step = diff >= 0 ? diff / 256 : -((-diff + 255) / 256);
    out |= uint32_t(d + step) << shift;
  }
  return out;
}

TEST(MixerBlends, BlendMatchesTheChannelRuleOverAGridOfPixels) {
  const uint32_t levels[] = {0, 1, 2, 127, 128, 200, 254, 255};
  for (uint32_t a : levels)
    for (uint32_t s : levels)
      for (uint32_t d : levels) {
        // Green falls as red rises, so one pixel pair can step up in one channel and down in
        // another.
        const uint32_t src = a << 24 | s << 16 | (255 - s) << 8 | (s ^ 0x55);
        const uint32_t dst = 0x7F000000 | d << 16 | (d / 2) << 8 | (255 - d);
        ASSERT_EQ(gPixelBlend(src, dst), reference_blend(src, dst)) << std::hex << src << " " << dst;
      }
  // Equal colours stay as they are below full alpha; full alpha gives the source word.
  EXPECT_EQ(gPixelBlend(0xFE102030, 0x00102030), 0x00102030u);
  EXPECT_EQ(gPixelBlend(0xFF102030, 0x00102030), 0xFF102030u);
}

TEST(MixerBlends, AlphaBlendKeepsEitherSideWhenTheOtherIsBare) {
  struct Case {
    uint32_t src, dst, want;
  };
  for (const Case& c : {Case{0x80123456, 0x00ABCDEF, 0x80123456}, Case{0x00123456, 0x80ABCDEF, 0x80ABCDEF},
                        Case{0xFF123456, 0x80ABCDEF, 0xFF123456},
                        Case{0x80FF0000, 0xFF0000FF, gPixelBlend(0x80FF0000, 0xFF0000FF)}}) {
    EXPECT_EQ(gPixelAlphaBlend(c.src, c.dst), c.want) << std::hex << c.src << " " << c.dst;
  }
  // Half over half covers three quarters.
  const uint32_t got = gPixelAlphaBlend(0x80FF0000, 0x800000FF);
  // Cover adds up less the overlap: 128 + 128 - 128 * 128 / 256 = 192, which is 0xC0.
  EXPECT_EQ(got >> 24, 0xC0u);
}

}  // namespace
