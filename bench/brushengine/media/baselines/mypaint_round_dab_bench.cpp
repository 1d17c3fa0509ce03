// libmypaint's round dab on its fixed tiled surface of 1024 x 1024, drawn and its tiles processed
// (one atomic operation per dab), at the radii the media benchmarks compare with: 8, 20 and 32;
// and ten of them in one atomic operation, as a ten-bristle rake step lays ten dabs.
#include <benchmark/benchmark.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

namespace {

void BM_MyPaintRoundDab(benchmark::State& state) {
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(1024, 1024);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  const float radius = float(state.range(0));
  const int dabs = int(state.range(1));
  int i = 0;
  for (auto _ : state) {
    mypaint_surface_begin_atomic(surface);
    for (int k = 0; k < dabs; ++k, ++i) {
      const float x = float(200 + (i & 511)), y = float(300 + ((i >> 3) & 255));
      mypaint_surface_draw_dab(surface, x, y, radius, 0.5f, 0.25f, 0.125f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                               0.0f);
    }
    mypaint_surface_end_atomic(surface, nullptr);
  }
  state.SetItemsProcessed(state.iterations());
  mypaint_surface_unref(surface);
}
BENCHMARK(BM_MyPaintRoundDab)
    ->Args({8, 1})
    ->Args({20, 1})
    ->Args({32, 1})
    ->Args({4, 10})
    ->Unit(benchmark::kNanosecond);

}  // namespace
