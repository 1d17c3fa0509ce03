// libmypaint's time per dab on a 4096 x 4096 fixed tiled surface at radius 4, 32 and 128, hardness
// 1.0 and 0.5 (whose fall-off is the Rounded profile's 1 - r^2), opaque 0.5: the yardstick for a
// one-step build_brush of the same radius in dab_build_bench.cpp.
#include <benchmark/benchmark.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

namespace {

void BM_MyPaintDabHardness(benchmark::State& state) {
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(4096, 4096);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  const float radius = float(state.range(0)), hardness = float(state.range(1)) / 100.0f;
  int i = 0;
  for (auto _ : state) {
    const float x = float(300 + (i * 37 & 2047)), y = float(300 + (i * 53 & 2047));
    mypaint_surface_begin_atomic(surface);
    mypaint_surface_draw_dab(surface, x, y, radius, 0.5f, 0.25f, 0.125f, 0.5f, hardness, 1.0f, 1.0f, 0.0f,
                             0.0f, 0.0f);
    mypaint_surface_end_atomic(surface, nullptr);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  mypaint_surface_unref(surface);
}
BENCHMARK(BM_MyPaintDabHardness)
    ->ArgNames({"radius", "hardness%"})
    ->ArgsProduct({{4, 32, 128}, {100, 50}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
