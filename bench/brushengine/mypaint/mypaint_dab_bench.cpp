// libmypaint's time for one dab of the same radius at opacity 0.5 on its fixed tiled surface,
// the dab drawn and its tiles processed (one atomic operation per dab).
#include <benchmark/benchmark.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

namespace {

void BM_MyPaintDab(benchmark::State& state) {
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(960, 960);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  const float radius = float(state.range(0));
  int i = 0;
  for (auto _ : state) {
    const float x = float(200 + (i & 511)), y = float(300 + ((i >> 3) & 255));
    mypaint_surface_begin_atomic(surface);
    mypaint_surface_draw_dab(surface, x, y, radius, 0.5f, 0.25f, 0.125f, 0.5f, 0.8f, 1.0f, 1.0f, 0.0f, 0.0f,
                             0.0f);
    mypaint_surface_end_atomic(surface, nullptr);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  mypaint_surface_unref(surface);
}
BENCHMARK(BM_MyPaintDab)->Arg(4)->Arg(32)->Arg(128)->Unit(benchmark::kNanosecond);

}  // namespace
