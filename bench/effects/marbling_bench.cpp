// Marbling and Quick Warp on a 3000 x 2000 noise picture, each against a plain loop written here
// over the same noise held in a flat array with the same bilinear sample: marbleize at quality 2
// with three wavy steps against the same mapping computing sin and log for every step of every
// pixel (no tables); Quick Warp's swirl against the same mapping and sample.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "effects/esoterica/Marbling.h"
#include "effects/surface/QuickWarp.h"
#include "NoiseDocument.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

// The Rects below and Bilinear take their extents from these two, and the plain loops divide by
// them to turn a pixel position into a fraction of the picture.
constexpr int kWidth = 3000, kHeight = 2000;

std::vector<uint32_t> Noise() { return benchdoc::Noise(kWidth, kHeight, 61); }

// A document of the noise, made current.
struct Document : benchdoc::NoiseDocument {
  Document() : NoiseDocument(kWidth, kHeight, 61) {}
};

// Spacing and wavelength are fractions of the picture's side, because PlainStep works on
// coordinates in 0..1. Pull and waviness are multiples of the spacing, and phase counts whole
// waves.
struct Step {
  bool horizontal;
  float spacing, offset, pull, waviness, wavelength, phase;
};
// Both marbling benchmarks read this table. The recipe is filled from first to last and the plain
// loop undoes it from last to first, so the order of the entries matters.
constexpr Step kSteps[3] = {{true, 0.2f, 0.1f, 0.8f, 0.5f, 0.4f, 0.1f},
                            {false, 0.15f, 0.3f, -0.6f, 0.4f, 0.3f, 0.2f},
                            {true, 0.1f, 0.5f, 0.4f, 0.7f, 0.5f, 0.3f}};

// The same bilinear sample as the picture's (pixel centres at whole + 0.5, 15-bit weights),
// clamped into the flat array.
uint32_t Bilinear(const std::vector<uint32_t>& img, long x, long y) {
  // Moves the position back half a pixel, then limits it so that the neighbour to the right and
  // the one below still exist. For a size of 3000 the top value is 2998 whole plus a fraction of
  // 0xFFFF, so the index plus one is at most 2999.
  auto pair = [](long v, int size) {
    return std::max<long>(0, std::min(v - 0x8000, (long(size) << 16) - 0x10001));
  };
  const long px = pair(x, kWidth), py = pair(y, kHeight);
  const int ix = int(px >> 16), iy = int(py >> 16);
  // Halving the 16-bit fraction gives weights 0..32767, so the far neighbour never gets the full
  // weight and the products in lerp fit an int.
  const int fx = int((px & 0xFFFF) >> 1), fy = int((py & 0xFFFF) >> 1);
  const uint32_t* a = &img[size_t(iy) * kWidth + size_t(ix)];
  const uint32_t* b = a + kWidth;
  uint32_t out = 0;
  for (int s = 0; s <= 16; s += 8) {
    auto c = [s](uint32_t v) { return int((v >> s) & 0xFF); };
    // The shift rounds down for a falling pair too: from 10 to 9 with a weight of 1 gives 10 + (-1
    // >> 15) = 9.
    auto lerp = [](int p, int q, int t) { return p + (((q - p) * t) >> 15); };
    out |= uint32_t(lerp(lerp(c(a[0]), c(b[0]), fy), lerp(c(a[1]), c(b[1]), fy), fx) & 0xFF) << s;
  }
  // The top byte is left zero here; the swirl loop puts in its own.
  return out;
}

// One step undone with its transcendental work done on the spot.
void PlainStep(const Step& s, double* along, double* across) {
  const double a = *along, b = *across;
  const double pull = double(s.pull) * s.spacing, amp = double(s.waviness) * s.spacing;
  const double w = amp * std::sin(6.2831855 * (a / s.wavelength - s.phase));
  // Distance across from the step's first wavy line. With spacing 0.2 and offset 0.1 that line
  // runs at 0.18 plus the wave.
  const double d = b - s.spacing * (1.0 - s.offset) - w;
  const double u = d / s.spacing;
  // Taking the floor keeps the fraction in 0..1 on both sides of the line: u = -0.25 gives 0.75.
  const double f = u - std::floor(u);
  // The fraction snaps to the middle of one of 1024 cells, so the sine never reaches zero and the
  // log stays finite. In cell 0 the log is about -6.48, and halfway between two lines it is almost
  // 0, so the pull is strongest at the lines.
  double out = a + pull * std::log(std::sin(3.14159265358979 * (std::floor(f * 1024) + 0.5) / 1024));
  // The log is never positive, so a positive pull can only lower the position. Below 0.02 it is
  // squeezed towards the edge instead of cut off: 0.02 stays 0.02, 0 becomes 0.01 and -1 becomes
  // about 0.0004.
  if (s.pull > 0 && out < 0.02) out = 0.02 / (2 - 50 * out);
  // The mirror case for a negative pull, which can only raise the position: 1.0 becomes 0.99.
  if (s.pull <= 0 && out > 0.98) out = 1 - 0.02 / (2 - 50 * (1 - out));
  // The new position must be final before the next statement, which takes off the wave at the old
  // position and adds the wave at this one.
  out = std::clamp(out, 0.0, 1.0);
  *along = out;
  *across = std::clamp(b - w + amp * std::sin(6.2831855 * (out / s.wavelength - s.phase)), 0.0, 1.0);
}

void BM_Marbleize(benchmark::State& state) {
  Document d;
  queue recipe;
  initqueue(&recipe);
  for (const Step& s : kSteps) {
    marble_settings m;
    m.horizontal = s.horizontal;
    m.spacing = s.spacing;
    m.offset = s.offset;
    m.pull = s.pull;
    m.waviness = s.waviness;
    m.wavelength = s.wavelength;
    m.phase = s.phase;
    insqueue(recipe.prev, new_marble_step(m));
  }
  // Rect lists top, left, bottom, right, so the height comes before the width.
  Rect r{0, 0, kHeight, kWidth};
  for (auto _ : state) benchmark::DoNotOptimize(marbleize(d.doc, d.doc, &r, &recipe, 2, false));
  // The steps are shared by all iterations, so they are freed only after the loop.
  free_marble_steps(&recipe);
}
BENCHMARK(BM_Marbleize)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlainMarbling(benchmark::State& state) {
  const std::vector<uint32_t> img = Noise();
  std::vector<uint32_t> out(img.size());
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        double u = double(x) / kWidth, v = double(y) / kHeight;
        // Each output pixel is traced back to its source, so the last step is undone first.
        for (int i = 2; i >= 0; --i) {
          // A vertical step swaps the two coordinates, so PlainStep needs no notion of direction.
          if (kSteps[i].horizontal) PlainStep(kSteps[i], &u, &v);
          else PlainStep(kSteps[i], &v, &u);
        }
        out[size_t(y) * kWidth + size_t(x)] =
            Bilinear(img, long(kWidth * u * 65536.0 + 0.5), long(kHeight * v * 65536.0 + 0.5));
      }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PlainMarbling)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QuickWarpSwirl(benchmark::State& state) {
  Document d;
  // This is a reference to shared state, so the settings made here stay in force after the
  // benchmark ends.
  QuickWarpState& s = quick_warp_state();
  s.refl_functype = kWarpSwirl;
  set_refl_pow(2.0);
  s.refl_angle_factor = 3.0;
  for (auto _ : state) benchmark::DoNotOptimize(warp_target(d.doc, true));
}
BENCHMARK(BM_QuickWarpSwirl)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlainSwirl(benchmark::State& state) {
  const std::vector<uint32_t> img = Noise();
  std::vector<uint32_t> out(img.size());
  // Must equal refl_angle_factor in BM_QuickWarpSwirl, or the two loops turn by different angles.
  const double a = 3.0;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Each side is scaled to -1..1 on its own, so the unit circle tested below is an ellipse
        // touching the picture's edges.
        double X = 2.0 * x / kWidth - 1, Y = 2.0 * y / kHeight - 1;
        const double dd = X * X + Y * Y;
        if (dd < 1) {
          // The share of the turn falls smoothly from 1 at the centre to 0 at the rim. At r = 0.5
          // it is 1 - 0.75 + 0.25 = 0.5, a turn of 1.5 radians.
          const double r = std::sqrt(dd), f = 1 - 3 * dd + 2 * r * dd;
          const double c = std::cos(f * a), sn = std::sin(f * a);
          // Held apart because the next line still needs the old X.
          const double nx = X * c - Y * sn;
          Y = X * sn + Y * c;
          X = nx;
        }
        // The top byte comes from the pixel's own place and only the colour from the warped one.
        out[size_t(y) * kWidth + size_t(x)] =
            (img[size_t(y) * kWidth + size_t(x)] & 0xFF000000u) |
            Bilinear(img, long(kWidth * 65536.0 * (X + 1) * 0.5), long(kHeight * 65536.0 * (Y + 1) * 0.5));
      }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PlainSwirl)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
