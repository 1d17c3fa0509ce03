#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "outside/lumivane/ColourMixTables.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/colour/ColourModel.h"
#include "hue_reference.h"

namespace {

uint32_t rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t top = 0) {
  return top << 24 | r << 16 | g << 8 | b;
}

// A spread of colours: primaries, greys, and a coarse cube with odd steps.
std::vector<uint32_t> sample_colours() {
  std::vector<uint32_t> out = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                               0xFF00FF, 0x00FFFF, 0x808080, 0x7F7F7F, 0x010101, 0xFEFEFE};
  for (uint32_t r = 0; r < 256; r += 51)
    for (uint32_t g = 3; g < 256; g += 63)
      for (uint32_t b = 7; b < 256; b += 41) out.push_back(rgb(r, g, b, (r + g) & 0xFF));
  return out;
}

TEST(LinearMix, MixEndCasesCarryWholePixels) {
  const CPixel a{0x11203040u}, b{0xEE405060u};
  EXPECT_EQ(mix(a, b, 65536).v, b.v);
  EXPECT_EQ(mix(a, b, 70000).v, b.v);
  EXPECT_EQ(mix(a, b, 65535).v, 0x11405060u);  // b's colour, a's top byte
  EXPECT_EQ(mix(a, b, 0).v, a.v);
  EXPECT_EQ(mix(a, b, -5).v, a.v);
}

TEST(LinearMix, RoundingTermsDifferBetweenTheFamilies) {
  EXPECT_EQ(mix_colors(0x000000, 0x0000FF, 32768) & 0xFF, 127u);
  EXPECT_EQ(mix(CPixel{0x000000}, CPixel{0x0000FF}, 32768).v & 0xFF, 128u);
  // h = 16383 and a step of 1: (16383 + 16384) >> 15 is 0, one short of moving.
  EXPECT_EQ(mix(CPixel{0x000000}, CPixel{0x000001}, 32766).v, 0u);
  EXPECT_EQ(mix_float(CPixel{0x000000}, CPixel{0x000001}, 32766.0f / 65536).v, 0u);
}

TEST(LinearMix, FloatFormsAtAndBeyondOne) {
  const uint32_t a = 0x7F102030u, b = 0x55F0E0D0u;
  EXPECT_EQ(mix_colors_float(a, b, 1.0f), 0x00F0E0D0u);
  EXPECT_EQ(mix_colors_float(a, b, 2.0f), 0x00F0E0D0u);
  EXPECT_EQ(mix_float(CPixel{a}, CPixel{b}, 1.0f).v, b);
  EXPECT_EQ(mix_float(CPixel{a}, CPixel{b}, 0.0f).v, a);
  EXPECT_EQ(mix_float(CPixel{a}, CPixel{b}, -0.5f).v, a);  // at or below 0: a whole
  EXPECT_EQ(mix_float(CPixel{a}, CPixel{b}, std::numeric_limits<float>::quiet_NaN()).v, a);
  // Half way: h = 16384, rounding term 16384.
  EXPECT_EQ(mix_float(CPixel{0x00000000u}, CPixel{0x000000FFu}, 0.5f).v, 0x80u);
}

TEST(LinearMix, NegativeFloatWeightStaysInsideEachChannel) {
  const uint32_t out = mix_colors_float(0x00108000u, 0x00FF00FFu, -1.0f);
  EXPECT_EQ(out >> 24, 0u);
  EXPECT_EQ((out >> 16) & 0xFF, 0u);    // pushed below 0: held at 0
  EXPECT_EQ((out >> 8) & 0xFF, 0xFFu);  // pushed above 255: held at 255
}

TEST(LinearMix, MaskMixMovesAllFourBytesByTheHalvedWeight) {
  EXPECT_EQ(mix_colors_mask(0x00000000u, 0xFFFFFFFFu, 65535), 0xFFFFFFFFu);
  EXPECT_EQ(mix_colors_mask(0x12345678u, 0x9ABCDEF0u, 0), 0x12345678u);
  // h = 16384: 16 -> 144 by (128 x 16384 + 16383) >> 15 = 64, and so on; 128 -> 0 steps by -64.
  EXPECT_EQ(mix_colors_mask(0x10204080u, 0x90A0C000u, 32768), 0x50608040u);
  // 255 -> 0: (-255 x 16384 + 16383) >> 15 = -128 with the rounding term 16383 (16384 would give -127).
  EXPECT_EQ(mix_colors_mask(0xFF000000u, 0x00000000u, 32768), 0x7F000000u);
  // Half a level up: (1 x 16384 + 16383) >> 15 = 0 in every byte, colour and mask alike.
  EXPECT_EQ(mix_colors_mask(0x01000000u, 0x02010101u, 32768), 0x01000000u);
}

// Each channel moves from a towards b by h = w / 2 in 15-bit steps, rounded by 16383, top byte 0.
TEST(LinearMix, MixColorsFollowsTheHalvedWeightFormula) {
  EXPECT_EQ(mix_colors(0x000000, 0xFFFFFF, 65535), 0xFFFFFFu);
  EXPECT_EQ(mix_colors(0x000000, 0xFFFFFF, 32768), 0x7F7F7Fu);
  EXPECT_EQ(mix_colors(0xFFFFFF, 0x000000, 32768), 0x7F7F7Fu);
  EXPECT_EQ(mix_colors(0x12345678, 0xFFFFFF, 1), 0x345678u);
  for (uint32_t a : sample_colours())
    for (unsigned short w : {0, 1, 1000, 32768, 65534, 65535}) {
      const int h = w >> 1;
      const auto channel = [&](int shift) {
        const int d = int(a >> shift & 0xFF), s = int(0x406080u >> shift & 0xFF);
        return uint32_t(d + (int)std::floor(((s - d) * h + 16383) / 32768.0)) << shift;
      };
      EXPECT_EQ(mix_colors(a, 0x406080, w), channel(16) | channel(8) | channel(0))
          << std::hex << a << " " << w;
    }
}

TEST(LinearMix, RemoveColorUndoesAMixAsFarAsTheLimitsAllow) {
  EXPECT_EQ(remove_color(rgb(100, 100, 100), rgb(200, 200, 200), 65535), rgb(1, 1, 1));
  EXPECT_EQ(remove_color(rgb(100, 100, 100), rgb(0, 0, 0), 65535), rgb(200, 200, 200));
  EXPECT_EQ(remove_color(rgb(200, 10, 100, 0x80), rgb(0, 200, 100), 65535), rgb(255, 0, 100));
  // Half way (h = 16384), no rounding term, the shift arithmetic: away from 200 by 50, from 0 by
  // -50, and from 99 by (-16384) >> 15 = -1.
  EXPECT_EQ(remove_color(rgb(100, 100, 100, 0x80), rgb(200, 99, 0), 32768), rgb(50, 101, 150));
}

TEST(ColourModel, DoublePrecisionHsvWorkedValues) {
  EXPECT_EQ(RGBToHSV(CPixel{rgb(255, 0, 0)}), 0x55FF8000u);
  EXPECT_EQ(hsv2rgb(CPixel{0x55FF8000u}).v, rgb(255, 1, 3));
  EXPECT_EQ(hsv2rgb(CPixel{RGBToHSV(CPixel{rgb(0, 0, 255)})}).v, rgb(1, 1, 255));
  EXPECT_EQ(RGBToHSV(CPixel{rgb(128, 128, 128, 0x9A)}), 0x00008000u | 0x9Au);
  EXPECT_EQ(hsv2rgb(CPixel{0x00008000u | 0x9Au}).v >> 24, 0x9Au);
}

TEST(ColourModel, DoublePrecisionHsvRoundTripsClosely) {
  for (uint32_t c : sample_colours()) {
    const uint32_t back = hsv2rgb(CPixel{RGBToHSV(CPixel{c})}).v;
    EXPECT_EQ(back >> 24, c >> 24);
    for (int s = 0; s <= 16; s += 8)
      EXPECT_NEAR(int((back >> s) & 0xFF), int((c >> s) & 0xFF), 6) << std::hex << c;
  }
}

TEST(ColourModel, TwelveBitTripleWorkedValuesAndRoundTrip) {
  struct Case {
    uint32_t colour;
    short h, s, l;
  };
  const Case cases[] = {
      {rgb(255, 0, 0), 1365, 4095, 2048}, {rgb(255, 255, 255), 0, 0, 4095}, {rgb(0, 0, 0), 0, 0, 0},
      {rgb(0, 255, 0), 2731, 4095, 2048}, {rgb(0, 0, 255), 0, 4095, 2048},
  };
  for (const Case& c : cases) {
    short hsv[3];
    rgb2hsv2(c.colour | 0xAB000000u, hsv);
    EXPECT_EQ(hsv[0], c.h);
    EXPECT_EQ(hsv[1], c.s);
    EXPECT_EQ(hsv[2], c.l);
    EXPECT_EQ(hsv2rgb2(hsv), c.colour) << std::hex << c.colour;  // top byte dropped
  }
}

TEST(ColourModel, TwelveBitTripleNeverSpillsBetweenChannels) {
  for (uint32_t c : sample_colours()) {
    short hsv[3];
    rgb2hsv2(c, hsv);
    const uint32_t back = hsv2rgb2(hsv);
    EXPECT_EQ(back >> 24, 0u);
    for (int s = 0; s <= 16; s += 8)
      EXPECT_NEAR(int((back >> s) & 0xFF), int((c >> s) & 0xFF), 3) << std::hex << c;
  }
}

TEST(ColourModel, IntegerFormsWorkedValues) {
  struct Case {
    uint32_t colour, hsb, hsv;
  };
  const Case cases[] = {
      {0x00FF0000, 0x55FFFF00, 0x55FF8000},  // red
      {0x0000FF00, 0xABFFFF00, 0xAAFF8000},  // green
      {0x000000FF, 0x00FFFF00, 0x00FF8000},  // blue
      {0x00FFFF00, 0x7FFFFF00, 0x80FF8000},  // yellow
      {0x00FF00FF, 0x2BFFFF00, 0x2AFF8000},  // magenta
      {0x00808080, 0x00008000, 0x00008000},  // grey
      {0x5A808080, 0x0000805A, 0x0000805A},  // the top byte moves to bits 0-7
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rgb2hsb(CPixel{c.colour}), c.hsb) << std::hex << c.colour;
    EXPECT_EQ(rgb2hsv(c.colour), c.hsv) << std::hex << c.colour;
  }
  EXPECT_EQ(hsb2rgb(CPixel{0x7FFFFF00u}).v, 0x00FFFB00u);  // no exact round trip
  EXPECT_EQ(hsv2rgb(0x55FF8000u), 0x00FF0101u);
  EXPECT_EQ(hsb2rgb(CPixel{0x0000805Au}).v, 0x5A808080u);
  EXPECT_EQ(hsv2rgb(0x0000805Au), 0x5A808080u);
}

// Against conversions written in the test from the formulas, over the spread and over packed values.
TEST(ColourModel, ConversionsMatchTheReferenceFormulas) {
  for (uint32_t c : sample_colours()) {
    EXPECT_EQ(rgb2hsv(c), hue_reference::RgbToHsv(c)) << std::hex << c;
    EXPECT_EQ(rgb2hsb(CPixel{c}), hue_reference::RgbToHsb(c)) << std::hex << c;
    EXPECT_EQ(RGBToHSV(CPixel{c}), hue_reference::DoubleRgbToHsv(c)) << std::hex << c;
  }
  for (uint32_t h = 0; h < 256; h += 7)
    for (uint32_t s : {0u, 1u, 100u, 254u, 255u})
      for (uint32_t l : {0u, 1u, 64u, 128u, 129u, 200u, 255u}) {
        const uint32_t packed = h << 24 | s << 16 | l << 8 | 0x33;
        EXPECT_EQ(hsv2rgb(packed), hue_reference::HsvToRgb(packed)) << std::hex << packed;
        EXPECT_EQ(hsb2rgb(CPixel{packed}).v, hue_reference::HsbToRgb(packed)) << std::hex << packed;
        EXPECT_EQ(hsv2rgb(CPixel{packed}).v, hue_reference::DoubleHsvToRgb(packed)) << std::hex << packed;
      }
}

TEST(SubtractiveMix, TablesLoadIntoTheBrushState) {
  ASSERT_TRUE(load_colormix_tables());
  EXPECT_EQ(BSR.absorption_table, Lumivane::getAbsorptionTable());
  EXPECT_EQ(BSR.density_table, Lumivane::getDensityTable());
  EXPECT_EQ(pBSR, &BSR);
}

// Per channel density[absorption[a] + absorption[b] * w / 65535], the share rounded to nearest so that
// full weight lays the whole dye; the strong form counts b's absorption eight times.
TEST(SubtractiveMix, DyeMixesFollowTheAbsorptionFormula) {
  ASSERT_TRUE(load_colormix_tables());
  const short* absorption = Lumivane::getAbsorptionTable();
  const unsigned char* density = Lumivane::getDensityTable();
  const auto expected = [&](uint32_t a, uint32_t b, int w, int strength) {
    uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8) {
      const long share = std::lround(double(absorption[b >> s & 0xFF]) * strength * w / 65535.0);
      const long index = absorption[a >> s & 0xFF] + share;
      out |= uint32_t(density[std::min<long>(index, Lumivane::kDensityTableLength - 1)]) << s;
    }
    return out;
  };
  const uint32_t dye = rgb(200, 40, 90);
  for (uint32_t a : sample_colours())
    for (int w : {0, 4096, 40000, 65535}) {
      EXPECT_EQ(colormix1(a, dye, (unsigned short)w), expected(a, dye, w, 1)) << std::hex << a << " " << w;
      EXPECT_EQ(colormix3(a, dye, (unsigned short)w), expected(a, dye, w, 8)) << std::hex << a << " " << w;
    }
}

TEST(SubtractiveMix, FullWeightsLayTheWholeDye) {
  ASSERT_TRUE(load_colormix_tables());
  for (uint32_t c : sample_colours()) {
    const uint32_t colour = c & 0x00FFFFFFu;
    EXPECT_EQ(colormix1(0x00FFFFFFu, c, 65535), colour) << std::hex << c;
    // An eighth of the weight counted eight times is the whole dye too.
    EXPECT_EQ(colormix3(0x00FFFFFFu, c, 8192), colour) << std::hex << c;
  }
}

// Outsized tables in the brush state must not be read outside the density table.
TEST(SubtractiveMix, BrushMixesKeepTheirIndexesInsideTheTables) {
  static short huge[256];
  std::fill(std::begin(huge), std::end(huge), short(32000));
  static unsigned char density[Lumivane::kDensityTableLength];
  std::fill(std::begin(density), std::end(density), 0);
  density[Lumivane::kDensityTableLength - 1] = 0x5A;
  const BrushStateRec saved = BSR;
  BSR.absorption_table = huge;
  BSR.density_table = density;
  for (unsigned short w : {0, 1000, 65535}) {
    EXPECT_EQ(colormix1(0x00FFFFFFu, 0x00000000u, w), 0x005A5A5Au) << w;
    EXPECT_EQ(colormix3(0x00FFFFFFu, 0x00000000u, w), 0x005A5A5Au) << w;
  }
  BSR = saved;
}

TEST(SubtractiveMix, StrongFormCountsTheSecondColourMore) {
  ASSERT_TRUE(load_colormix_tables());
  const uint32_t white = rgb(255, 255, 255), grey = rgb(128, 128, 128);
  EXPECT_EQ(colormix1(white, grey, 0), white);
  const uint32_t weak = colormix1(white, grey, 8192), strong = colormix3(white, grey, 8192);
  EXPECT_LT(strong & 0xFF, weak & 0xFF);
  EXPECT_EQ(strong >> 24, 0u);
  // The strongest index stays inside the density table: black over black at full weight.
  EXPECT_EQ(colormix3(0, 0, 65535), 0u);
}

}  // namespace
