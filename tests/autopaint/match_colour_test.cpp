// Match Color's transfer on plain rows: the settings it starts with leave a block as the YCbCr
// round trip leaves it; the weights, variances and intensity move the statistics the way the
// dialog's sliders say; the statistics of streamed rows are those of the block, and an empty or
// unreadable area gives none.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autopaint/MatchColour.h"

namespace {

constexpr int kWidth = 8, kHeight = 6;

std::vector<std::uint32_t> Block(std::uint32_t seed) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // Within the middle of the range, so that no remapped colour leaves RGB.
    const std::uint32_t r = 0x50 + (seed * 7 + std::uint32_t(i) * 5) % 0x60,
                        g = 0x50 + (seed + std::uint32_t(i) * 3) % 0x60,
                        b = 0x50 + (seed * 3 + std::uint32_t(i)) % 0x60;
    out.push_back(r << 16 | g << 8 | b);
  }
  return out;
}

MatchRowReader Reader(const std::vector<std::uint32_t>& pixels) {
  return [&pixels](int y, std::uint32_t* row) {
    std::copy_n(pixels.begin() + std::ptrdiff_t(y) * kWidth, kWidth, row);
    return true;
  };
}

ChannelStatistics Statistics(const std::vector<std::uint32_t>& pixels) {
  ChannelStatistics s;
  EXPECT_TRUE(ycbcr_statistics(0, kHeight, kWidth, Reader(pixels), s));
  return s;
}

// The transfer as the command runs it: the target's statistics, the aim, every row remapped.
std::vector<std::uint32_t> Transfer(std::vector<std::uint32_t> target,
                                    const std::vector<std::uint32_t>& source,
                                    const MatchColourSettings& settings) {
  const ChannelStatistics own = Statistics(target), wanted = Statistics(source);
  const ChannelStatistics aim = match_colour_aim(own, wanted, settings);
  for (int y = 0; y < kHeight; ++y)
    match_colour_row(std::span<std::uint32_t>(target.data() + y * kWidth, kWidth), aim, own);
  return target;
}

TEST(MatchColour, TheSettingsStartAtNoChange) {
  const MatchColourSettings s;
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(s.y_std, 0);
  EXPECT_EQ(s.cbcr, 0);
  EXPECT_EQ(s.cbcr_std, 0);
  EXPECT_EQ(s.intensity, 1.0);
  EXPECT_EQ(s.using_item, 1);
  const std::vector<std::uint32_t> target = Block(3);
  std::vector<std::uint32_t> roundTrip = target;
  for (std::uint32_t& p : roundTrip) p = ycbcr_to_rgb(rgb_to_ycbcr(p));
  EXPECT_EQ(Transfer(target, Block(40), s), roundTrip) << "only the rounding of the conversion";
}

TEST(MatchColour, StreamedStatisticsAreTheBlocks) {
  const std::vector<std::uint32_t> pixels = Block(9);
  std::vector<std::uint32_t> ycc = pixels;
  for (std::uint32_t& p : ycc) p = rgb_to_ycbcr(p);
  ChannelStatistics whole;
  ASSERT_TRUE(channel_statistics(ycc, whole));
  const ChannelStatistics streamed = Statistics(pixels);
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(streamed.mean[c], whole.mean[c], 1e-9);
    EXPECT_NEAR(streamed.sd[c], whole.sd[c], 1e-9);
  }
  ChannelStatistics untouched;
  untouched.mean = {1, 2, 3};
  EXPECT_FALSE(ycbcr_statistics(2, 2, kWidth, Reader(pixels), untouched)) << "no rows";
  EXPECT_FALSE(ycbcr_statistics(0, kHeight, 0, Reader(pixels), untouched)) << "no columns";
  EXPECT_FALSE(ycbcr_statistics(
      0, kHeight, kWidth, [](int, std::uint32_t*) { return false; }, untouched))
      << "a row that cannot be read";
  EXPECT_EQ(untouched.mean[0], 1);
}

// How each slider moves the target's statistics, for one target and one source.
TEST(MatchColour, WeightsVariancesAndIntensity) {
  const std::vector<std::uint32_t> target = Block(3), source = Block(90);
  const ChannelStatistics own = Statistics(target), wanted = Statistics(source);
  struct Case {
    const char* what;
    MatchColourSettings settings;
    double yMean, ySd, cMean, cSd;  // fractions of the way to the source; the spreads' factors
  };
  const Case cases[] = {
      {"luminance weight only", {1, 0, 0, 0, 1, 1}, 1, 1, 0, 1},
      {"colour weight only", {0, 0, 1, 0, 1, 1}, 0, 1, 1, 1},
      {"half the intensity", {1, 0, 1, 0, 0.5, 1}, 0.5, 1, 0.5, 1},
      {"no intensity", {1, 1, 1, 1, 0, 1}, 0, 1, 0, 1},
      {"wider luminance", {0, 1, 0, 0, 1, 1}, 0, 2, 0, 1},
      {"narrower colour", {0, 0, 0, -0.5, 1, 1}, 0, 1, 0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChannelStatistics aim = match_colour_aim(own, wanted, c.settings);
    EXPECT_NEAR(aim.mean[0], own.mean[0] + c.yMean * (wanted.mean[0] - own.mean[0]), 1e-9);
    EXPECT_NEAR(aim.sd[0], (own.sd[0] + c.yMean * (wanted.sd[0] - own.sd[0])) * c.ySd, 1e-9);
    for (std::size_t ch = 1; ch < 3; ++ch) {
      EXPECT_NEAR(aim.mean[ch], own.mean[ch] + c.cMean * (wanted.mean[ch] - own.mean[ch]), 1e-9);
      EXPECT_NEAR(aim.sd[ch], (own.sd[ch] + c.cMean * (wanted.sd[ch] - own.sd[ch])) * c.cSd, 1e-9);
    }
  }
  // Full weights give the block the source's statistics, within the rounding of the conversions.
  const ChannelStatistics got = Statistics(Transfer(target, source, {1, 0, 1, 0, 1, 1}));
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(got.mean[c], wanted.mean[c], 1.5) << c;
    EXPECT_NEAR(got.sd[c], wanted.sd[c], 1.5) << c;
  }
}

TEST(MatchColour, ItselfAsTheSourceKeepsItsStatistics) {
  const std::vector<std::uint32_t> block = Block(12);
  std::vector<std::uint32_t> roundTrip = block;
  for (std::uint32_t& p : roundTrip) p = ycbcr_to_rgb(rgb_to_ycbcr(p));
  EXPECT_EQ(Transfer(block, block, {1, 0, 1, 0, 1, 1}), roundTrip);
}

}  // namespace
