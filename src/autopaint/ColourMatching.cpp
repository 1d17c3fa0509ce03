#include "autopaint/ColourMatching.h"

#include <algorithm>
#include <cmath>

namespace {

int Channel(std::uint32_t p, int c) { return int((p >> (16 - 8 * c)) & 0xFF); }

std::uint32_t Pack(std::uint32_t top, int a, int b, int c) {
  return (top & 0xFF000000u) | (std::uint32_t(a) << 16) | (std::uint32_t(b) << 8) | std::uint32_t(c);
}

int Clamp255(double v) { return std::clamp(int(std::trunc(v)), 0, 255); }

}  // namespace

std::uint32_t rgb_to_ycbcr(std::uint32_t rgb) {
  const float r = float(Channel(rgb, 0)) / 255.0f, g = float(Channel(rgb, 1)) / 255.0f,
              b = float(Channel(rgb, 2)) / 255.0f;
  // The weighted sums in double, then single precision before the scale.
  const float y = float(0.299 * r + 0.5876 * g + 0.114 * b);
  const float cb = float(-0.169 * r - 0.331 * g + 0.5 * b);
  const float cr = float(0.5 * r - 0.419 * g - 0.081 * b);
  return Pack(rgb, int(std::trunc(y * 219 + 0.5)) + 16, int(std::trunc(cb * 224 + 0.5)) + 128,
              int(std::trunc(cr * 224 + 0.5)) + 128);
}

std::uint32_t ycbcr_to_rgb(std::uint32_t ycbcr) {
  const float y = float(float((Channel(ycbcr, 0) - 16) * 0.00456621) * 0.9994);
  const float cb = float((Channel(ycbcr, 1) - 128) * 0.004464285);
  const float cr = float((Channel(ycbcr, 2) - 128) * 0.004464285);
  return Pack(ycbcr, Clamp255((y - 0.0007 * cb + 1.4021 * cr) * 255 + 0.5),
              Clamp255((y - 0.3435 * cb - 0.7137 * cr) * 255 + 0.5),
              Clamp255((y + 1.7724 * cb + 0.0014 * cr) * 255 + 0.5));
}

bool channel_statistics(std::span<const std::uint32_t> pixels, ChannelStatistics& out) {
  if (pixels.empty()) return false;
  ChannelStatistics s;
  const double n = double(pixels.size());
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (std::uint32_t p : pixels) sum += Channel(p, c);
    s.mean[std::size_t(c)] = sum / n;
    double squares = 0;
    for (std::uint32_t p : pixels) {
      const double d = Channel(p, c) - s.mean[std::size_t(c)];
      squares += d * d;
    }
    s.sd[std::size_t(c)] = std::sqrt(squares / n);
  }
  out = s;
  return true;
}

void match_channels(std::span<std::uint32_t> pixels, const ChannelStatistics& target,
                    const ChannelStatistics& source) {
  std::array<double, 3> scale{};
  for (std::size_t c = 0; c < 3; ++c) {
    const double ss = source.sd[c] < 1e-5 ? 1.0 : source.sd[c];
    scale[c] = target.sd[c] / ss;
  }
  for (std::uint32_t& p : pixels) {
    int v[3];
    for (int c = 0; c < 3; ++c) {
      const std::size_t i = std::size_t(c);
      v[c] = Clamp255((Channel(p, c) - source.mean[i]) * scale[i] + target.mean[i] + 0.5);
    }
    p = Pack(p, v[0], v[1], v[2]);
  }
}

ChannelStatistics transfer_target(const ChannelStatistics& own, const ChannelStatistics& toward,
                                  double lumaWeight, double lumaSpread, double chromaWeight,
                                  double chromaSpread) {
  ChannelStatistics t;
  for (std::size_t c = 0; c < 3; ++c) {
    const double w = c == 0 ? lumaWeight : chromaWeight;
    const double spread = c == 0 ? lumaSpread : chromaSpread;
    t.mean[c] = own.mean[c] + w * (toward.mean[c] - own.mean[c]);
    t.sd[c] = (own.sd[c] + w * (toward.sd[c] - own.sd[c])) * spread;
  }
  return t;
}

ChannelStatistics scheme_statistics(const UnderpaintingColorScheme& s) {
  ChannelStatistics t;
  t.mean = {s.yMean, s.cbMean, s.crMean};
  t.sd = {s.ySd, s.cbSd, s.crSd};
  return t;
}

std::uint16_t UnderpaintRandom::Rand() {
  z_ = 36969u * (z_ & 0xFFFFu) + (z_ >> 16) + 214013u;
  w_ = 18000u * (w_ & 0xFFFFu) + (w_ >> 16) - 0x61C88647u;
  return std::uint16_t((z_ ^ w_) & 0xFFFFu);
}

float UnderpaintRandom::RandomFloat(float lo, float hi) {
  const float unit = float(Rand()) * (1.0f / 65535.0f);
  return lo + unit * (hi - lo);
}
