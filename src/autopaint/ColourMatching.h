// The colour-statistics matching of underpainting and Match Color over a block of pixels
// (0xAARRGGBB, row by row): the YCbCr form the statistics are taken in, the channels' means and
// deviations, the linear remapping onto target statistics, and the targets a colour scheme or
// another picture gives.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "autopaint/UnderpaintingRecords.h"

// Y in bits 16-23, Cb in 8-15, Cr in 0-7; the top byte kept.
std::uint32_t rgb_to_ycbcr(std::uint32_t rgb);
std::uint32_t ycbcr_to_rgb(std::uint32_t ycbcr);

// Mean and population deviation of the three colour channels (channel 1 in bits 16-23).
struct ChannelStatistics {
  std::array<double, 3> mean{}, sd{};
};
// False, `out` untouched, for no pixels.
bool channel_statistics(std::span<const std::uint32_t> pixels, ChannelStatistics& out);

// Each channel from the source statistics onto the target's: (in - Ms) x St / Ss + Mt, rounded
// and kept within 0..255; a source deviation below 1e-5 counts as 1. The top byte is kept.
void match_channels(std::span<std::uint32_t> pixels, const ChannelStatistics& target,
                    const ChannelStatistics& source);

// The statistics a transfer aims at: from the rectangle's own (`own`) towards `toward` by the
// luma weight for Y and the chroma weight for Cb and Cr, the deviations then spread.
ChannelStatistics transfer_target(const ChannelStatistics& own, const ChannelStatistics& toward,
                                  double lumaWeight, double lumaSpread, double chromaWeight,
                                  double chromaSpread);
// A scheme's stored statistics.
ChannelStatistics scheme_statistics(const UnderpaintingColorScheme& scheme);

// The whole transfer on RGB pixels: to YCbCr, their statistics, the channels remapped onto the
// target `aim(own)` gives, back to RGB.
template <class Aim>
void transfer_statistics(std::span<std::uint32_t> pixels, Aim aim) {
  for (std::uint32_t& p : pixels) p = rgb_to_ycbcr(p);
  ChannelStatistics own;
  if (channel_statistics(pixels, own)) match_channels(pixels, aim(own), own);
  for (std::uint32_t& p : pixels) p = ycbcr_to_rgb(p);
}

// The underpainting's seeded generator: 16-bit values from two multiply-with-carry words.
class UnderpaintRandom {
 public:
  explicit UnderpaintRandom(std::uint64_t seed = 0) { SetSeed(seed); }
  void SetSeed(std::uint64_t seed) {
    z_ = std::uint32_t(seed);
    w_ = std::uint32_t(seed >> 32);
  }
  std::uint16_t Rand();
  // lo .. hi, both ends reached.
  float RandomFloat(float lo, float hi);

 private:
  std::uint32_t z_ = 0, w_ = 0;
};

// Smart blur: the luminance smoothed by a total-variation flow (flat areas smooth, edges kept),
// the chroma the block's own. Steps of the flow: at least four, more for larger amounts.
int smart_blur_steps(float amount);
// `step`, when given, is called once before each step's test and five times within each step
// (steps + 1 + 5 × steps calls), then once when the pixels hold the result.
void smart_blur(std::span<std::uint32_t> pixels, int width, int height, float amount,
                const std::function<void()>& step = {});
// Differences along a row (or, with `stride` the row length, down a column) of `count` values:
// forward at the first, backward at the last, central and halved between; 0 for a single value.
void gradient_along(const float* in, float* out, int count, int stride);

// The edge effect's outline: inset from the picture's sides by a quarter of the amount of the
// smaller side, feathered by the inset, at most 181 pixels.
int edge_inset(double amount, int width, int height);
int edge_feather(int inset);

// The jagged outline of a rectangle (left, top, right, bottom): its corners with ten points on
// each side between them, each pushed out or in by up to half of `size`; 45 points, closed.
struct JagPoint {
  double x, y;
};
std::vector<JagPoint> jag_points(double left, double top, double right, double bottom, double size,
                                 UnderpaintRandom& random);
