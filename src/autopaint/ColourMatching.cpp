/*
 * Shifts a pixel block's colour statistics onto target ones, smooths its luminance, and builds
 * jagged outlines from seeded random numbers. In a transfer the pixels go to YCbCr, are measured,
 * remapped in place and converted back to RGB; the target comes from blending the measured
 * statistics towards a scheme's or another picture's. Measuring has to come before remapping,
 * which overwrites the pixels measured. The blur works apart from that path, on float planes of
 * its own, and the outline's only lasting state is the generator its caller passes in.
 */
#include "autopaint/ColourMatching.h"

#include <algorithm>
#include <cmath>

#include "raster/math/FixedMath.h"

namespace {

int Channel(std::uint32_t p, int c) { return int((p >> (16 - 8 * c)) & 0xFF); }

// The three values are not masked, so each must already be 0..255; a negative or larger one would
// spill into its neighbours.
std::uint32_t Pack(std::uint32_t top, int a, int b, int c) {
  return (top & 0xFF000000u) | (std::uint32_t(a) << 16) | (std::uint32_t(b) << 8) | std::uint32_t(c);
}

// Truncates rather than rounds, so callers add 0.5 first.
int Clamp255(double v) { return std::clamp(int(std::trunc(v)), 0, 255); }

}  // namespace

std::uint32_t rgb_to_ycbcr(std::uint32_t rgb) {
  const float r = float(Channel(rgb, 0)) / 255.0f, g = float(Channel(rgb, 1)) / 255.0f,
              b = float(Channel(rgb, 2)) / 255.0f;
  // The weighted sums in double, then single precision before the scale.
  const float y = float(0.299 * r + 0.5876 * g + 0.114 * b);
  const float cb = float(-0.169 * r - 0.331 * g + 0.5 * b);
  const float cr = float(0.5 * r - 0.419 * g - 0.081 * b);
  // No clamp is needed: Y stays within 16..235 and Cb and Cr within 17..240. White sums to 1.0006,
  // and trunc(219.63) + 16 gives 235.
  return Pack(rgb, int(std::trunc(y * 219 + 0.5)) + 16, int(std::trunc(cb * 224 + 0.5)) + 128,
              int(std::trunc(cr * 224 + 0.5)) + 128);
}

std::uint32_t ycbcr_to_rgb(std::uint32_t ycbcr) {
  // Undoes the 219 scale; 0.9994 offsets the forward luma weights, which sum to 1.0006. Y 235 with
  // neutral chroma gives 0.9994 x 255 + 0.5 = 255.3, so white returns as 255.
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
    // Divides by n, not n - 1, so a single pixel gives deviation 0 rather than a division by zero.
    s.sd[std::size_t(c)] = std::sqrt(squares / n);
  }
  out = s;
  return true;
}

void match_channels(std::span<std::uint32_t> pixels, const ChannelStatistics& target,
                    const ChannelStatistics& source) {
  std::array<double, 3> scale{};
  for (std::size_t c = 0; c < 3; ++c) {
    // A flat channel would divide by zero. Its pixels all sit at the source mean, so with a scale
    // built on 1 they still land on the target mean.
    const double ss = source.sd[c] < 1e-5 ? 1.0 : source.sd[c];
    scale[c] = target.sd[c] / ss;
  }
  for (std::uint32_t& p : pixels) {
    int v[3];
    for (int c = 0; c < 3; ++c) {
      const std::size_t i = std::size_t(c);
      // With source mean 100 and deviation 20, target mean 120 and deviation 30, a value of 110
      // becomes 10 x 1.5 + 120 + 0.5 = 135.5, stored as 135.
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
    // The spread multiplies after the blend, so it acts even at weight 0. Own 20, toward 40,
    // weight 0.5 and spread 1.5 give 30 x 1.5 = 45.
    t.sd[c] = (own.sd[c] + w * (toward.sd[c] - own.sd[c])) * spread;
  }
  return t;
}

// Carries over the means and deviations only; the scheme's weights and spreads must be passed to
// transfer_target separately.
ChannelStatistics scheme_statistics(const UnderpaintingColorScheme& s) {
  ChannelStatistics t;
  t.mean = {s.yMean, s.cbMean, s.crMean};
  t.sd = {s.ySd, s.cbSd, s.crSd};
  return t;
}

// Each word multiplies its low half and adds its high half as the carry, wrapping at 32 bits. The
// added constants move even a zero seed: its first value is 0x43FD ^ 0x79B9 = 0x3A44. Any change
// here alters every seeded outline.
std::uint16_t UnderpaintRandom::Rand() {
  z_ = 36969u * (z_ & 0xFFFFu) + (z_ >> 16) + 214013u;
  w_ = 18000u * (w_ & 0xFFFFu) + (w_ >> 16) - 0x61C88647u;
  return std::uint16_t((z_ ^ w_) & 0xFFFFu);
}

float UnderpaintRandom::RandomFloat(float lo, float hi) {
  const float unit = float(Rand()) * (1.0f / 65535.0f);
  return lo + unit * (hi - lo);
}

// The flow's total time is 32 x amount, split so that one step never exceeds 1: amount 0.5 gives
// 16 steps of 1, amount 0.05 gives 4 steps of 0.4.
int smart_blur_steps(float amount) { return std::max(4, int(std::ceil(float(32.0f * amount)))); }

// The values 1, 3, 7 give 2, 3, 4: forward 3 - 1, central (7 - 1) / 2, backward 7 - 3.
void gradient_along(const float* in, float* out, int count, int stride) {
  if (count <= 1) {
    if (count == 1) out[0] = 0;
    return;
  }
  // Read ahead of the write so that in and out may be the same values.
  float previous = in[0];
  float current = in[0];
  for (int i = 0; i < count; ++i) {
    // The last position has no successor; reusing `current` avoids reading past the end.
    const float next = i + 1 < count ? in[std::size_t(i + 1) * std::size_t(stride)] : current;
    float g;
    if (i == 0) g = next - current;
    else if (i + 1 == count) g = current - previous;
    else g = (next - previous) * 0.5f;
    previous = current;
    current = next;
    out[std::size_t(i) * std::size_t(stride)] = g;
  }
}

void smart_blur(std::span<std::uint32_t> pixels, int width, int height, float amount,
                const std::function<void()>& step) {
  if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height)) return;
  const std::size_t n = std::size_t(width) * std::size_t(height);
  const int steps = smart_blur_steps(amount);
  const float dt = 32.0f * amount / float(steps);
  std::vector<float> l(n), gx(n), gy(n), dy(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t p = pixels[i];
    const float r = float(Channel(p, 0)) / 255.0f, g = float(Channel(p, 1)) / 255.0f,
                b = float(Channel(p, 2)) / 255.0f;
    // Luminance on a 0..219 scale without the usual offset of 16, kept in float so that small
    // steps are not lost to rounding.
    l[i] = 65.481f * r + 128.553f * g + 24.966f * b;
  }
  auto rows = [&](const std::vector<float>& in, std::vector<float>& out) {
    for (int y = 0; y < height; ++y)
      gradient_along(&in[std::size_t(y) * std::size_t(width)], &out[std::size_t(y) * std::size_t(width)],
                     width, 1);
  };
  auto columns = [&](const std::vector<float>& in, std::vector<float>& out) {
    for (int x = 0; x < width; ++x) gradient_along(&in[std::size_t(x)], &out[std::size_t(x)], height, width);
  };
  const auto report = [&] {
    if (step) step();
  };
  for (int s = 0;; ++s) {
    report();
    if (s >= steps) break;
    rows(l, gx);
    report();
    columns(l, gy);
    report();
    for (std::size_t i = 0; i < n; ++i) {
      const float m = gx[i] * gx[i] + gy[i] * gy[i];
      // Scales the gradient to about unit length, so strong edges push no harder than weak ones.
      // The 1e-6 keeps tiny gradients from blowing up, and a zero gradient stays zero.
      const float f = m > 0 ? 1.0f / (std::sqrt(m) + 1e-6f) : 1.0f;
      gx[i] *= f;
      gy[i] *= f;
    }
    report();
    // The divergence of the unit gradient: gx is replaced by its own row derivative, which
    // gradient_along allows. `l` changes only once both parts are ready.
    rows(gx, gx);
    report();
    columns(gy, dy);
    for (std::size_t i = 0; i < n; ++i) l[i] += dt * (gx[i] + dy[i]);
    report();
  }
  for (std::size_t i = 0; i < n; ++i) {
    // The pixels are still the input here, so the chroma comes from the unblurred colours and only
    // the luminance is replaced.
    const std::uint32_t p = pixels[i];
    const float r = float(Channel(p, 0)) / 255.0f, g = float(Channel(p, 1)) / 255.0f,
                b = float(Channel(p, 2)) / 255.0f;
    const float cr = float(112.0 * r - 93.786 * g - 18.214 * b);
    const float cb = float(-37.797 * r - 74.203 * g + 112.0 * b);
    const double yy = l[i] * 0.00456621;
    auto level = [](double v) { return std::clamp(double2int(v), 0, 255); };
    pixels[i] =
        Pack(p, level(255 * (yy + 0.00625893 * cr)), level(255 * (yy - 0.00153632 * cb - 0.00318811 * cr)),
             level(255 * (yy + 0.00791071 * cb)));
  }
  report();
}

int edge_inset(double amount, int width, int height) {
  return double2int(0.25 * amount * std::min(width, height));
}

int edge_feather(int inset) { return std::min(181, inset); }

std::vector<JagPoint> jag_points(double left, double top, double right, double bottom, double size,
                                 UnderpaintRandom& random) {
  const JagPoint corners[5] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
  // The unit direction across each side. With left < right and top < bottom, a positive u moves
  // the point into the rectangle.
  const JagPoint outward[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  std::vector<JagPoint> points;
  for (int side = 0; side < 4; ++side) {
    const JagPoint a = corners[side], b = corners[side + 1];
    points.push_back(a);
    // Drawn from the far end back, each placed before the one drawn after it: A to B in order.
    std::vector<JagPoint> between(10);
    // Each point takes one random number, so reversing this loop would give a different outline
    // for the same seed. On a side 110 long the points stand 10 apart before they are shifted.
    for (int i = 10; i >= 1; --i) {
      const double t = i / 11.0;
      const double u = random.RandomFloat(-0.5f, 0.5f);
      between[std::size_t(i - 1)] = {a.x + t * (b.x - a.x) + u * size * outward[side].x,
                                     a.y + t * (b.y - a.y) + u * size * outward[side].y};
    }
    points.insert(points.end(), between.begin(), between.end());
  }
  points.push_back(corners[4]);
  return points;
}
