// libmypaint's brush along the throughput stroke, for comparison with the brush tool: the same
// samples through mypaint_brush_stroke_to on a 4000 x 3000 fixed tiled surface, the whole stroke
// inside one atomic operation. The brush is plain: radius_logarithmic ln r, hardness 1.0 (hard) or
// 0.5 (soft), opaque 0.5, 4 dabs per actual radius (the tool's advance 0.25), and no input mapped
// to any setting. Items are dabs; Mpx/s counts pi r^2 pixels a dab.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "../recorded_stroke.h"
#include "MyPaintPlainBrush.h"

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
}

namespace {

// The stroke from its first sample: the brush starts there rather than at the origin.
void Stroke(MyPaintBrush* brush, MyPaintSurface* surface) {
  std::vector<StrokeSample> const& samples = document_serpentine();
  mypaint_brush_reset(brush);
  mypaint_brush_new_stroke(brush);
  mypaint_brush_set_state(brush, MYPAINT_BRUSH_STATE_X, float(samples[0].x));
  mypaint_brush_set_state(brush, MYPAINT_BRUSH_STATE_Y, float(samples[0].y));
  mypaint_brush_set_state(brush, MYPAINT_BRUSH_STATE_ACTUAL_X, float(samples[0].x));
  mypaint_brush_set_state(brush, MYPAINT_BRUSH_STATE_ACTUAL_Y, float(samples[0].y));
  mypaint_surface_begin_atomic(surface);
  for (StrokeSample const& s : samples)
    mypaint_brush_stroke_to(brush, surface, float(s.x), float(s.y), s.pressure, 0.0f, 0.0f, kSampleInterval);
  mypaint_surface_end_atomic(surface, nullptr);
}

void BM_ToolStrokeMyPaint(benchmark::State& state) {
  double const radius = double(state.range(0));
  float const hardness = state.range(1) == 6 ? 1.0f : 0.5f;
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kDocWidth, kDocHeight);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  MyPaintBrush* brush = mypaint_plain_brush(radius, hardness);

  MyPaintCountingSurface counting(surface);
  Stroke(brush, &counting.base);
  long const dabs = counting.dabs;
  if (dabs == 0) {
    state.SkipWithError("libmypaint laid no dab");
  } else {
    for (auto _ : state) Stroke(brush, surface);
    double const area = std::numbers::pi * radius * radius;
    state.SetItemsProcessed(int64_t(state.iterations() * dabs));
    state.counters["dabs"] = double(dabs);
    state.counters["Mpx/s"] = benchmark::Counter(double(state.iterations()) * double(dabs) * area / 1e6,
                                                 benchmark::Counter::kIsRate);
  }
  mypaint_brush_unref(brush);
  mypaint_surface_unref(surface);
}
BENCHMARK(BM_ToolStrokeMyPaint)
    ->ArgNames({"radius", "profile"})
    ->ArgsProduct({{8, 64}, {6, 4}})
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
