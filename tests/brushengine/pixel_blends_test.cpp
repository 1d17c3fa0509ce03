// The pixel blends against per-channel formulas: the packed red-blue arithmetic of gPixelBlend
// against dst + (src - dst + 1) a / 256 on each channel, gPixelAlphaBlend against Porter-Duff
// "over" on non-premultiplied colours in doubles.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "brushengine/core/PixelBlends.h"

namespace {

int Channel(uint32_t p, int shift) { return int((p >> shift) & 255); }

uint32_t BlendReference(uint32_t src, uint32_t dst) {
  const int a = Channel(src, 24);
  uint32_t out = dst & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const int s = Channel(src, shift), d = Channel(dst, shift);
    const int v = d + int(std::floor((s - d + 1) * a / 256.0));
    out |= uint32_t(v) << shift;
  }
  return out;
}

TEST(PixelBlends, BlendMatchesTheChannelFormula) {
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const uint32_t src = random(), dst = random();
    const int a = Channel(src, 24);
    const uint32_t want = a == 0 ? dst : a == 255 ? src : BlendReference(src, dst);
    ASSERT_EQ(gPixelBlend(src, dst), want) << std::hex << src << " over " << dst;
  }
  // Extremes of the difference, where the packed red-blue word borrows.
  for (uint32_t a : {1u, 128u, 254u}) {
    for (uint32_t pair : {0x00FF00FFu, 0x00000000u, 0x00FF0000u, 0x000000FFu}) {
      const uint32_t src = a << 24 | pair, dst = 0x80000000 | (~pair & 0x00FFFFFF);
      EXPECT_EQ(gPixelBlend(src, dst), BlendReference(src, dst)) << std::hex << src;
    }
  }
}

TEST(PixelBlends, AlphaBlendIsPorterDuffOver) {
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    const uint32_t src = random(), dst = random();
    const uint32_t got = gPixelAlphaBlend(src, dst);
    const double as = Channel(src, 24) / 255.0, ad = Channel(dst, 24) / 255.0;
    const double ao = as + ad * (1 - as);
    if (Channel(dst, 24) == 255) continue;  // the opaque branch is gPixelBlend, checked above
    ASSERT_NEAR(Channel(got, 24), ao * 255, 1.0) << std::hex << src << " over " << dst;
    if (ao < 0.05) continue;  // colours of a nearly empty result are ill-defined
    for (int shift = 0; shift < 24; shift += 8) {
      const double c = (Channel(src, shift) * as + Channel(dst, shift) * ad * (1 - as)) / ao;
      ASSERT_NEAR(Channel(got, shift), c, 2.0) << std::hex << src << " over " << dst << " shift " << shift;
    }
  }
}

TEST(PixelBlends, AlphaBlendBranches) {
  const uint32_t src = 0x80123456, dst = 0x40ABCDEF;
  struct Case {
    uint32_t src, dst, want;
  } cases[] = {
      {0x00123456, dst, dst},                           // nothing of src
      {0xFF123456, dst, 0xFF123456},                    // opaque src
      {src, 0x00ABCDEF, src},                           // empty dst
      {src, 0xFFABCDEF, gPixelBlend(src, 0xFFABCDEF)},  // opaque dst
  };
  for (const Case& c : cases) EXPECT_EQ(gPixelAlphaBlend(c.src, c.dst), c.want) << std::hex << c.src;
}

TEST(PixelBlends, HalfRedOverHalfBlueIsThreeQuartersAndTwoToOne) {
  const uint32_t got = gPixelAlphaBlend(0x80FF0000, 0x800000FF);
  EXPECT_EQ(got >> 24, 0xC0u);
  const int red = Channel(got, 16), blue = Channel(got, 0);
  EXPECT_EQ(Channel(got, 8), 0);
  EXPECT_NEAR(red, 170, 1);
  EXPECT_NEAR(red, 2 * blue, 2);
}

TEST(PixelBlends, RealPixelIsTheFourBytesAsFractions) {
  float a, r, g, b;
  GetRealPixel(0x80FF0102, &a, &r, &g, &b);
  EXPECT_FLOAT_EQ(a, 128.0f / 255);
  EXPECT_FLOAT_EQ(r, 1.0f);
  EXPECT_FLOAT_EQ(g, 1.0f / 255);
  EXPECT_FLOAT_EQ(b, 2.0f / 255);
}

}  // namespace
