// The clone source's smoothing before smart strokes: the disc blur at radius 4 over a 3000 x 2000
// luminance plane (four passes) against libvips' integer convolution with the same disc as its
// mask, applied four times on one thread. Both start from the same fresh plane each run; the
// results are compared pixel for pixel once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#ifdef JOT_BENCH_VIPS
#include <vips/vips.h>
#endif

#include "autopaint/SmartStrokes.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000;
constexpr float kRadius = 4.0f;
constexpr int kPasses = 4;
// Ours rounds each pass's mean to the nearest level; libvips' integer convolution rounds it up
// (sum + scale) / scale, and the bias carries from pass to pass: up to two levels a pass apart.
constexpr int kRoundingDrift = 2 * kPasses;

const LumaPlane& SourcePlane() {
  static const LumaPlane plane = [] {
    LumaPlane p(kWidth, kHeight);
    std::mt19937 random(163);
    // Smooth areas with noise on them, as a photograph's luminance.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        p.luma[std::size_t(y) * kWidth + std::size_t(x)] =
            std::uint8_t(((x / 40 + y / 30) * 37 + int(random() % 24)) & 0xFF);
    return p;
  }();
  return plane;
}

// The last result of each side, for the comparison.
std::vector<std::uint8_t>& Ours() {
  static std::vector<std::uint8_t> v;
  return v;
}

void BM_LowPassRadius4(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    LumaPlane plane = SourcePlane();
    state.ResumeTiming();
    if (!low_pass(plane, kRadius)) return state.SkipWithError("the blur stopped");
    benchmark::DoNotOptimize(plane.luma.data());
    state.PauseTiming();
    Ours() = plane.luma;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_LowPassRadius4)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef JOT_BENCH_VIPS
void BM_LowPassBaselineVipsConv(benchmark::State& state) {
  if (VIPS_INIT("bench_autopaint")) return state.SkipWithError("libvips cannot start");
  vips_concurrency_set(1);
  vips_cache_set_max(0);  // every pass computed, none taken from an earlier one
  const std::vector<int> half = disc_half_widths(kRadius);
  const int side = int(half.size()), r = side / 2;
  VipsImage* mask = vips_image_new_matrix(side, side);
  int area = 0;
  for (int row = 0; row < side; ++row)
    for (int dx = -half[std::size_t(row)]; dx <= half[std::size_t(row)]; ++dx, ++area)
      *VIPS_MATRIX(mask, r + dx, row) = 1.0;
  vips_image_set_double(mask, "scale", double(area));
  vips_image_set_double(mask, "offset", 0.0);
  std::vector<std::uint8_t> result;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::uint8_t> bytes = SourcePlane().luma;
    state.ResumeTiming();
    VipsImage* image =
        vips_image_new_from_memory(bytes.data(), bytes.size(), kWidth, kHeight, 1, VIPS_FORMAT_UCHAR);
    for (int pass = 0; pass < kPasses && image; ++pass) {
      VipsImage* out = nullptr;
      if (vips_conv(image, &out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr)) {
        g_object_unref(image);
        g_object_unref(mask);
        return state.SkipWithError("vips_conv failed");
      }
      // Each pass made whole, as each of ours is.
      std::size_t size = 0;
      void* made = vips_image_write_to_memory(out, &size);
      g_object_unref(out);
      g_object_unref(image);
      result.assign(static_cast<std::uint8_t*>(made), static_cast<std::uint8_t*>(made) + size);
      g_free(made);
      image = vips_image_new_from_memory(result.data(), result.size(), kWidth, kHeight, 1, VIPS_FORMAT_UCHAR);
    }
    if (image) g_object_unref(image);
    benchmark::DoNotOptimize(result.data());
  }
  g_object_unref(mask);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  // The two agree away from the edges, where libvips extends the picture its own way.
  const std::vector<std::uint8_t>& ours = Ours();
  if (ours.size() != result.size()) return state.SkipWithError("run the blur first: nothing to compare");
  long differing = 0, compared = 0;
  const int margin = 2 * kPasses * r;
  for (int y = margin; y < kHeight - margin; ++y)
    for (int x = margin; x < kWidth - margin; ++x, ++compared) {
      const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
      if (std::abs(int(ours[i]) - int(result[i])) > kRoundingDrift) ++differing;
    }
  state.counters["differing"] = double(differing);
  if (std::getenv("JOT_BENCH_SHOW")) {
    for (int y = margin, shown = 0; y < kHeight - margin && shown < 5; ++y)
      for (int x = margin; x < kWidth - margin && shown < 5; ++x) {
        const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
        if (std::abs(int(ours[i]) - int(result[i])) > kRoundingDrift && ++shown)
          std::fprintf(stderr, "(%d,%d) ours %d vips %d\n", x, y, ours[i], result[i]);
      }
  }
  if (differing > compared / 1000) state.SkipWithError("the blurs disagree");
}
BENCHMARK(BM_LowPassBaselineVipsConv)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
