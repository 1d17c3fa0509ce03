/*
 * Measures an area's YCbCr statistics row by row and remaps rows onto an aim blended from two such
 * measurements. The caller measures target and source, builds the aim once, then converts each
 * target row in place. The target must be measured before its rows are rewritten, since every row
 * needs the statistics of the whole area.
 */
#include "autopaint/MatchColour.h"

#include <cmath>
#include <vector>

// One instance shared by all callers; changes through the reference last until the program ends.
MatchColourSettings& match_colour_settings() {
  static MatchColourSettings settings;
  return settings;
}

namespace {

int Channel(std::uint32_t p, int c) { return int((p >> (16 - 8 * c)) & 0xFF); }

}  // namespace

bool ycbcr_statistics(int top, int bottom, int width, const MatchRowReader& read, ChannelStatistics& out) {
  if (width <= 0 || bottom <= top || !read) return false;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  const double count = double(width) * double(bottom - top);
  // Two passes, as the deviations need the means first; rows are read again rather than kept.
  auto pass = [&](auto&& add) {
    for (int y = top; y < bottom; ++y) {
      // Each row is requested twice, so the reader must return the same pixels both times, filling
      // at most `width` of them.
      if (!read(y, row.data())) return false;
      for (std::uint32_t p : row) add(rgb_to_ycbcr(p));
    }
    return true;
  };
  std::array<double, 3> sum{};
  if (!pass([&](std::uint32_t p) {
        for (int c = 0; c < 3; ++c) sum[std::size_t(c)] += Channel(p, c);
      }))
    return false;
  ChannelStatistics s;
  for (std::size_t c = 0; c < 3; ++c) s.mean[c] = sum[c] / count;
  std::array<double, 3> squares{};
  if (!pass([&](std::uint32_t p) {
        for (int c = 0; c < 3; ++c) {
          const double d = Channel(p, c) - s.mean[std::size_t(c)];
          squares[std::size_t(c)] += d * d;
        }
      }))
    return false;
  for (std::size_t c = 0; c < 3; ++c) s.sd[c] = std::sqrt(squares[c] / count);
  out = s;
  return true;
}

ChannelStatistics match_colour_aim(const ChannelStatistics& own, const ChannelStatistics& source,
                                   const MatchColourSettings& s) {
  const double k = s.intensity;
  // Intensity scales the weights and the spreads' distance from 1: y 0.8 and y_std 0.5 at
  // intensity 0.5 give weight 0.4 and spread 1.25.
  return transfer_target(own, source, s.y * k, 1 + s.y_std * k, s.cbcr * k, 1 + s.cbcr_std * k);
}

void match_colour_row(std::span<std::uint32_t> row, const ChannelStatistics& aim,
                      const ChannelStatistics& own) {
  for (std::uint32_t& p : row) p = rgb_to_ycbcr(p);
  match_channels(row, aim, own);
  for (std::uint32_t& p : row) p = ycbcr_to_rgb(p);
}
