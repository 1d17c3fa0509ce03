// The mask defocus against a separable running-sum box blur of the same radius, both on a
// 4096 x 4096 mask, timed in the same run. Radius 1 leaves a defocused mask unchanged, so it is
// not measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "raster/math/Geometry.h"
#include "raster/Mask8.h"

namespace {

constexpr int kSide = 4096;

void fill_pattern(unsigned char* p, size_t n) {
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    p[i] = (unsigned char)(x >> 24);
  }
}

// A box blur of radius r along rows then columns (values outside count as 0), with running sums:
// each pixel costs one addition and one subtraction whatever the radius, the fair baseline.
void running_sum_box_blur(std::vector<unsigned char>& m, std::vector<unsigned char>& tmp, int r) {
  const int w = kSide, h = kSide;
  const unsigned taps = unsigned(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    const unsigned char* in = &m[size_t(y) * w];
    unsigned char* out = &tmp[size_t(y) * w];
    unsigned sum = 0;
    for (int x = 0; x < r && x < w; ++x) sum += in[x];
    for (int x = 0; x < w; ++x) {
      if (x + r < w) sum += in[x + r];
      out[x] = (unsigned char)(sum / taps);
      if (x - r >= 0) sum -= in[x - r];
    }
  }
  std::vector<unsigned> acc(w, 0u);
  for (int y = 0; y < r && y < h; ++y) {
    const unsigned char* in = &tmp[size_t(y) * w];
    for (int x = 0; x < w; ++x) acc[x] += in[x];
  }
  for (int y = 0; y < h; ++y) {
    if (y + r < h) {
      const unsigned char* in = &tmp[size_t(y + r) * w];
      for (int x = 0; x < w; ++x) acc[x] += in[x];
    }
    unsigned char* out = &m[size_t(y) * w];
    for (int x = 0; x < w; ++x) out[x] = (unsigned char)(acc[x] / taps);
    if (y - r >= 0) {
      const unsigned char* in = &tmp[size_t(y - r) * w];
      for (int x = 0; x < w; ++x) acc[x] -= in[x];
    }
  }
}

void BM_MaskDefocusVersusRunningSumBoxBlur(benchmark::State& state) {
  const int radius = int(state.range(0));
  CRect whole(0, 0, kSide, kSide);
  CMask8 mask(&whole);
  if (!mask.BaseAddress()) {
    state.SkipWithError("no memory for the mask");
    return;
  }
  fill_pattern(mask.BaseAddress(), size_t(kSide) * kSide);
  std::vector<unsigned char> plain(size_t(kSide) * kSide), tmp(size_t(kSide) * kSide);
  fill_pattern(plain.data(), plain.size());

  double mask_seconds = 0, plain_seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    mask.Defocus(radius << 16);
    auto t1 = std::chrono::steady_clock::now();
    running_sum_box_blur(plain, tmp, radius);
    auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(mask.BaseAddress()[kSide * 7 + 3]);
    benchmark::DoNotOptimize(plain[kSide * 7 + 3]);
    const double m = std::chrono::duration<double>(t1 - t0).count();
    const double p = std::chrono::duration<double>(t2 - t1).count();
    mask_seconds += m;
    plain_seconds += p;
    state.SetIterationTime(m);
  }
  const double n = double(state.iterations());
  state.counters["mask_ms"] = 1000.0 * mask_seconds / n;
  state.counters["box_ms"] = 1000.0 * plain_seconds / n;
  state.counters["box_over_mask"] = mask_seconds > 0 ? plain_seconds / mask_seconds : 0.0;
}

BENCHMARK(BM_MaskDefocusVersusRunningSumBoxBlur)
    ->Arg(8)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
