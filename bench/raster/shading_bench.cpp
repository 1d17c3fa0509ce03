// Impasto shading of one composited row of 4096 pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "outside/lumivane/Depth.h"
#include "outside/lumivane/Emap.h"
#include "outside/lumivane/Shading.h"

namespace {

// Times Lumivane::apply_impasto on synthetic relief built once before the loop, and reports
// throughput in pixels.
constexpr int kRow = 4096;

void BM_ImpastoShadeRow(benchmark::State& state) {
  CEmap light;
  std::vector<uint32_t> depth(kRow), above(kRow), colour(kRow), work(kRow);
  for (int i = 0; i < kRow; ++i) {
    // Brush-stroke-like relief: ridges of a few hundred height units.
    const double h = 600.0 * std::sin(i * 0.05) + 250.0 * std::sin(i * 0.31);
    // The sines sum to at most 850 either way, so adding 4000 keeps the offset positive, between
    // 3150 and 4850, before the unsigned conversion.
    depth[i] = Lumivane::kFreshDepthRow + uint32_t(int32_t(h) + 4000);
    // Nine tenths of the relief, so the rows differ: h = 500 gives 4450 against 4500.
    above[i] = Lumivane::kFreshDepthRow + uint32_t(int32_t(h * 0.9) + 4000);
    colour[i] = 0x00000000u | uint32_t((i * 7) & 0xFF) << 16 | uint32_t((i * 3) & 0xFF) << 8 | 0x80u;
  }
  for (auto _ : state) {
    // Each pass starts from the same colours; this copy is part of the measured time.
    work = colour;
    Lumivane::apply_impasto(&light, work.data(), depth.data(), above.data(), kRow);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRow);
  state.SetLabel("items = pixels shaded");
}

BENCHMARK(BM_ImpastoShadeRow);

}  // namespace
