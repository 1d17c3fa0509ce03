// The stroke benchmark's dab centres laid by libmypaint on a 4096 x 4096 fixed tiled surface: the
// same radius, hardness 1.0 (hard) or 0.5 (soft, falling off as 1 - r^2), opaque 0.5, the whole
// stroke inside one atomic operation so that its queued dabs render in the timed region.
#include <benchmark/benchmark.h>

#include <numbers>

#include "../stroke_bench_path.h"

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

namespace {

void BM_StrokeMyPaint(benchmark::State& state) {
  const double radius = double(state.range(0));
  const float hardness = state.range(1) == 6 ? 1.0f : 0.5f;
  const std::vector<StrokeBenchPoint>& centres = recorded_centres(radius);
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kStrokeSide, kStrokeSide);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  for (auto _ : state) {
    mypaint_surface_begin_atomic(surface);
    for (const StrokeBenchPoint& c : centres)
      mypaint_surface_draw_dab(surface, float(c.x), float(c.y), float(radius), 0.2f, 0.4f, 0.6f, 0.5f,
                               hardness, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    mypaint_surface_end_atomic(surface, nullptr);
  }
  const double area = std::numbers::pi * radius * radius;
  state.SetItemsProcessed(int64_t(state.iterations() * centres.size()));
  state.SetBytesProcessed(int64_t(double(state.iterations()) * double(centres.size()) * area));
  state.counters["Mpx/s"] = benchmark::Counter(
      double(state.iterations()) * double(centres.size()) * area / 1e6, benchmark::Counter::kIsRate);
  mypaint_surface_unref(surface);
}
BENCHMARK(BM_StrokeMyPaint)
    ->ArgNames({"radius", "profile"})
    ->ArgsProduct({{4, 32, 128}, {6, 4}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
