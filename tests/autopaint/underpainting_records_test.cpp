// The underpainting's records and colour matching: styles equal to the hundredth, the sliders'
// conversions, the 'UPPS' preset bytes, the schemes, the YCbCr form, the statistics transfer
// (one-pixel blocks, flat sources, scheme 1, another picture's statistics) and the seeded
// generator.
#include <gtest/gtest.h>

#include <vector>

#include "autopaint/ColourMatching.h"
#include "autopaint/UnderpaintingRecords.h"

namespace {

// Scaled by 100 and rounded, 50.004 becomes 5000, the same as 50.0, while 50.006 becomes 5001. In
// the last row -0.004 rounds to zero, so its sign makes no difference.
TEST(UnderpaintStyleRecord, StylesAreEqualToTheHundredth) {
  struct Row {
    double a, b;
    bool equal;
  };
  const Row rows[] = {{50.0, 50.004, true},
                      {50.0, 50.006, false},
                      {0.125, 0.12, true} /* 12.5 ties to 12 */,
                      {0.375, 0.38, true} /* 37.5 ties to 38 */,
                      {0.0, -0.004, true}};
  for (const Row& r : rows) {
    UnderpaintStyle a = empty_style, b = empty_style;
    a.smartBlur = r.a;
    b.smartBlur = r.b;
    EXPECT_EQ(a == b, r.equal) << r.a << " " << r.b;
    EXPECT_EQ(a != b, !r.equal);
    a = b = empty_style;
    a.contrast = r.a;
    b.contrast = r.b;
    EXPECT_EQ(a == b, r.equal) << "contrast " << r.a;
  }
}

TEST(UnderpaintStyleRecord, SlidersConvertBothWays) {
  struct Row {
    std::int32_t fixed;
    double brightness, shift;
    std::int32_t back;  // plus one half, cut toward zero: negative values come back one nearer 0
  };
  // The slider value is a fraction of 65536: -16384 is a shift of -0.25 and a brightness of 50 -
  // 0.25 x 50 = 37.5. On the way back -16384 + 0.5 = -16383.5 is cut to -16383.
  const Row rows[] = {{0, 50, 0, 0},
                      {65536, 100, 1, 65536},
                      {-65536, 0, -1, -65535},
                      {32768, 75, 0.5, 32768},
                      {-16384, 37.5, -0.25, -16383}};
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(brightness_from_slider(r.fixed), r.brightness);
    EXPECT_DOUBLE_EQ(shift_from_slider(r.fixed), r.shift);
    EXPECT_EQ(slider_from_brightness(r.brightness), r.back);
    EXPECT_EQ(slider_from_shift(r.shift), r.back);
  }
  EXPECT_EQ(slider_from_shift(0.30000001), 19661) << "rounded up from one half";
}

TEST(UnderpaintStyleRecord, PresetsAreSixBigEndianDoubles) {
  UnderpaintStyle s{62.5, 50, -0.25, 0.5, 1, 0.75};
  const std::vector<std::uint8_t> bytes = pack_underpaint_style(s);
  ASSERT_EQ(bytes.size(), 48u);
  // 62.5 is 0x404F400000000000.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<std::uint8_t>{0x40, 0x4F, 0x40, 0, 0, 0, 0, 0}));
  const auto back = unpack_underpaint_style(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  // These values are exact in binary, so they are compared exactly; the style's own == below sees
  // only hundredths and would pass a slightly changed double.
  EXPECT_EQ(back->smartBlur, 0.75) << "the preset keeps the smart blur";
  EXPECT_EQ(back->hue, -0.25);
  EXPECT_TRUE(*back == s);
  // No, five and seven doubles: a preset of the wrong length is refused whether it is short or
  // long.
  for (std::size_t size : {std::size_t(0), std::size_t(40), std::size_t(56)})
    EXPECT_FALSE(unpack_underpaint_style(bytes.data(), size)) << size;
  EXPECT_FALSE(unpack_underpaint_style(nullptr, 48));
}

TEST(UnderpaintStyleRecord, TheSevenSchemes) {
  const auto& s = underpainting_color_schemes();
  EXPECT_EQ(s[0].yMean, 0);
  EXPECT_EQ(s[0].chromaSpread, 0);
  EXPECT_DOUBLE_EQ(s[1].yMean, 111.4037810661);
  EXPECT_DOUBLE_EQ(s[1].chromaSpread, 2);
  EXPECT_DOUBLE_EQ(s[3].lumaWeight, 0);
  EXPECT_DOUBLE_EQ(s[5].crSd, 4.08473023273418);
  EXPECT_DOUBLE_EQ(s[6].cbMean, 108.02810939876);
}

TEST(ColourMatching, YCbCrOfTheExtremesAndBack) {
  struct Row {
    std::uint32_t rgb, ycbcr, back;
  };
  // Alpha stays in the top byte, with Y, Cb and Cr below it in that order. White has Y 0xEB = 235
  // and black 0x10 = 16, both with neutral chroma 0x80. Eight bits lose a little on the way, so
  // red returns as FE0001 and blue as 0200FF.
  const Row rows[] = {{0xFFFFFFFF, 0xFFEB8080, 0xFFFFFFFF},
                      {0x00000000, 0x00108080, 0x00000000},
                      {0x80FF0000, 0x80515BF0, 0x80FE0001},
                      {0x000000FF, 0x0029F06F, 0x000200FF}};
  for (const Row& r : rows) {
    EXPECT_EQ(rgb_to_ycbcr(r.rgb), r.ycbcr) << std::hex << r.rgb;
    EXPECT_EQ(ycbcr_to_rgb(r.ycbcr), r.back) << std::hex << r.ycbcr;
  }
}

TEST(ColourMatching, OnePixelAndFlatSourcesCountAsDeviationOne) {
  ChannelStatistics s;
  EXPECT_FALSE(channel_statistics({}, s));
  std::vector<std::uint32_t> one = {0x00406080};
  ASSERT_TRUE(channel_statistics(one, s));
  EXPECT_EQ(s.mean[0], 0x40);
  EXPECT_EQ(s.sd[0], 0);
  ChannelStatistics target;
  target.mean = {100, 100, 100};
  target.sd = {2, 2, 2};
  // The deviation of 0 cannot be a divisor, so it counts as 1: 0 x 2 / 1 + 100 = 100 = 0x64 in
  // each channel.
  match_channels(one, target, s);
  EXPECT_EQ(one[0], 0x00646464u) << "(in - mean) x 2 / 1 + 100";
  std::vector<std::uint32_t> spread = {0xFF000000, 0xFF0A0A0A};
  ChannelStatistics from;
  // 0 and 10 have mean 5 and deviation 5, dividing by the count; dividing by one less would give
  // 7.07. The match then gives (0 - 5) x 10 / 5 + 100 = 90 = 0x5A, and 110 = 0x6E for the other
  // pixel.
  ASSERT_TRUE(channel_statistics(spread, from));
  EXPECT_DOUBLE_EQ(from.sd[1], 5.0);
  target.sd = {10, 10, 10};
  match_channels(spread, target, from);
  EXPECT_EQ(spread[0], 0xFF5A5A5Au);
  EXPECT_EQ(spread[1], 0xFF6E6E6Eu);
  // With the pair's statistics the factor is 100 / 5 = 20. The first pixel's red is 250 - 100 =
  // 150 = 0x96 and its green, -100, is held at 0; the second's red, 350, is held at 255. A target
  // deviation of 0 puts blue at its mean, 128.
  target.mean = {250, 0, 128};
  target.sd = {100, 100, 0};
  std::vector<std::uint32_t> clamped = {0x00000000, 0x000A0A0A};
  match_channels(clamped, target, from);
  EXPECT_EQ(clamped[0], 0x00960080u) << "kept within 0..255";
  EXPECT_EQ(clamped[1], 0x00FF6480u);
}

TEST(ColourMatching, SchemeOneFillsTheBlockWithItsMeanColour) {
  std::vector<std::uint32_t> block = {0xFF202020, 0xFF606060, 0xFF202020, 0xFF606060};
  const ChannelStatistics zero = scheme_statistics(underpainting_color_schemes()[0]);
  const auto& one = underpainting_color_schemes()[0];
  // The transfer measures the block, passes the result to the callback as own, and moves the
  // pixels in place toward the statistics it returns.
  transfer_statistics(std::span<std::uint32_t>(block), [&](const ChannelStatistics& own) {
    return transfer_target(own, zero, one.lumaWeight, one.lumaSpread, one.chromaWeight, one.chromaSpread);
  });
  for (std::uint32_t p : block) EXPECT_EQ(p, block[0]);
  EXPECT_EQ(block[0] >> 24, 0xFFu) << "alpha passes";
  const int grey = int(block[0] & 0xFF);
  EXPECT_NEAR(grey, 0x40, 1);
}

TEST(ColourMatching, FullWeightsGiveTheSourcesStatistics) {
  std::vector<std::uint32_t> source;
  for (int i = 0; i < 64; ++i)
    source.push_back(0xFF000000u | std::uint32_t(0x10 + i) << 16 | std::uint32_t(0x80 - i) << 8 | 0x40u);
  std::vector<std::uint32_t> target;
  for (int i = 0; i < 64; ++i) target.push_back(0xFF000000u | std::uint32_t(0xC0 - i / 2) << 16 | 0x2020u);
  std::vector<std::uint32_t> sourceY = source;
  // The transfer matches in YCbCr, so the aim has to be measured in that form too; statistics of
  // the RGB pixels would be a different target.
  for (std::uint32_t& p : sourceY) p = rgb_to_ycbcr(p);
  ChannelStatistics aim;
  ASSERT_TRUE(channel_statistics(sourceY, aim));
  transfer_statistics(std::span<std::uint32_t>(target),
                      [&](const ChannelStatistics& own) { return transfer_target(own, aim, 1, 1, 1, 1); });
  for (std::uint32_t& p : target) p = rgb_to_ycbcr(p);
  ChannelStatistics got;
  ASSERT_TRUE(channel_statistics(target, got));
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(got.mean[c], aim.mean[c], 1.5) << c;
    EXPECT_NEAR(got.sd[c], aim.sd[c], 1.5) << c;
  }
}

TEST(ColourMatching, TheSeededGenerator) {
  UnderpaintRandom random(0);
  EXPECT_EQ(random.Rand(), 0x3A44) << "(0x343FD ^ 0x9E3779B9) & 0xFFFF";
  // Each draw moves the state on, so the seed is set again before both of the draws that are
  // compared.
  random.SetSeed(0);
  const std::uint16_t first = random.Rand();
  random.SetSeed(0);
  EXPECT_EQ(random.Rand(), first) << "the seed repeats the sequence";
  for (int i = 0; i < 1000; ++i) {
    const float f = random.RandomFloat(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
  }
}

}  // namespace

namespace {

TEST(SmartBlur, StepsAndGradients) {
  struct Row {
    float amount;
    int steps;
  };
  // The rows agree with 32 x amount rounded up, and at least 4: 0.2 gives 6.4 and so 7, while
  // 0.001 stays at 4.
  const Row rows[] = {{0.001f, 4}, {0.1f, 4}, {0.2f, 7}, {1.0f, 32}};
  for (const Row& r : rows) EXPECT_EQ(smart_blur_steps(r.amount), r.steps) << r.amount;
  float one = 7, out = 9;
  gradient_along(&one, &out, 1, 1);
  EXPECT_EQ(out, 0) << "a one-pixel rectangle has no gradient";
  // End values take the difference to their one neighbour, inner ones half the difference across:
  // 4 - 1 = 3, (9 - 1) / 2 = 4, (16 - 4) / 2 = 6, 16 - 9 = 7. In place, an old value must be kept
  // until the next position has used it.
  float v[] = {1, 4, 9, 16};
  gradient_along(v, v, 4, 1);
  EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{3, 4, 6, 7})) << "in place";
  float column[] = {2, 0, 5, 0, 3, 0};  // every other value, a stride of 2
  gradient_along(column, column, 3, 2);
  EXPECT_EQ(column[0], 3);
  EXPECT_EQ(column[2], 0.5);
  EXPECT_EQ(column[4], -2);
}

TEST(SmartBlur, FlatAreasSmoothAndEdgesStay) {
  constexpr int w = 24, h = 16;
  std::vector<std::uint32_t> pixels(w * h);
  std::uint32_t noise = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The fixed start gives the same noise on each run; the remainder of 11, less 5, keeps it
      // within 5 of 60 or 190.
      noise = noise * 1103515245u + 12345u;
      const int base = x < w / 2 ? 60 : 190;
      const int g = base + int((noise >> 16) % 11) - 5;
      pixels[std::size_t(y * w + x)] =
          0xFF000000u | std::uint32_t(g) << 16 | std::uint32_t(g) << 8 | std::uint32_t(g);
    }
  // Finds the lowest and highest green in the given columns, leaving out two rows at top and
  // bottom. It holds pixels by reference, so the same call serves before and after the blur.
  auto spread = [&](int from, int to) {
    int lo = 255, hi = 0;
    for (int y = 2; y < h - 2; ++y)
      for (int x = from; x < to; ++x) {
        const int g = int((pixels[std::size_t(y * w + x)] >> 8) & 0xFF);
        lo = std::min(lo, g);
        hi = std::max(hi, g);
      }
    return std::pair{lo, hi};
  };
  const auto before = spread(1, w / 2 - 2);
  smart_blur(pixels, w, h, 0.5f);
  const auto after = spread(1, w / 2 - 2);
  EXPECT_LT(after.second - after.first, before.second - before.first) << "the noise is smoothed";
  // Columns 10 to 13, beside the edge, are in neither range. The halves start 130 apart, so a gap
  // above 100 shows they have not run together.
  const auto right = spread(w / 2 + 2, w - 1);
  EXPECT_GT(right.first - after.second, 100) << "the edge between the halves stays";
  EXPECT_EQ(pixels[0] >> 24, 0xFFu);
  std::vector<std::uint32_t> narrow(5, 0x00808080);
  smart_blur(narrow, 1, 5, 0.3f);
  for (std::uint32_t p : narrow) EXPECT_NEAR(int(p & 0xFF), 0x80, 1) << "a flat column stays flat";
}

TEST(EdgeEffect, InsetFeatherAndTheSameJagEveryTime) {
  // These agree with a quarter of the shorter side times the amount: 300 x 0.25 / 4 = 18.75,
  // rounded to 19, and 3000 / 4 = 750.
  EXPECT_EQ(edge_inset(0.25, 400, 300), 19);
  EXPECT_EQ(edge_inset(0.0, 400, 300), 0);
  EXPECT_EQ(edge_inset(1.0, 4000, 3000), 750);
  EXPECT_EQ(edge_feather(750), 181) << "never more than 181 pixels";
  EXPECT_EQ(edge_feather(19), 19);
  UnderpaintRandom random(0);
  const std::vector<JagPoint> a = jag_points(10, 20, 110, 220, 8, random);
  // Four sides of ten points and four corners make 44; the first point repeated at the end closes
  // the outline.
  ASSERT_EQ(a.size(), 45u);
  EXPECT_EQ(a.front().x, a.back().x);
  EXPECT_EQ(a.front().y, a.back().y);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_NEAR(a[std::size_t(i)].x, 10, 4.0) << "the left side's points stay within half the size";
    EXPECT_NEAR(a[std::size_t(i)].y, 20 + 200 * i / 11.0, 1e-9) << "in order from top to bottom";
  }
  EXPECT_EQ(a[11].x, 10);
  EXPECT_EQ(a[11].y, 220) << "the second corner";
  // Without the same seed again, the second outline would draw later numbers and jag differently.
  random.SetSeed(0);
  const std::vector<JagPoint> b = jag_points(10, 20, 110, 220, 8, random);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x) << i;
    EXPECT_EQ(a[i].y, b[i].y) << i;
  }
}

}  // namespace
