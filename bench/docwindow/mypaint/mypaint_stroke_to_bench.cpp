// libmypaint's brush along the throughput stroke, for comparison with the brush tool: the same
// samples through mypaint_brush_stroke_to on a 4000 x 3000 fixed tiled surface, the whole stroke
// inside one atomic operation. The brush is plain: radius_logarithmic ln r, hardness 1.0 (hard) or
// 0.5 (soft), opaque 0.5, 4 dabs per actual radius (the tool's advance 0.25), and no input mapped
// to any setting. Items are dabs; Mpx/s counts pi r^2 pixels a dab.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "../recorded_stroke.h"

extern "C" {
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

namespace {

// Counts the dabs the brush asks for and hands them on.
struct CountingSurface {
  MyPaintSurface base;
  MyPaintSurface* inner;
  long dabs;
};

int CountDab(MyPaintSurface* self, float x, float y, float radius, float r, float g, float b, float opaque,
             float hardness, float eraser, float aspect, float angle, float lock_alpha, float colorize) {
  auto* s = reinterpret_cast<CountingSurface*>(self);
  ++s->dabs;
  return mypaint_surface_draw_dab(s->inner, x, y, radius, r, g, b, opaque, hardness, eraser, aspect, angle,
                                  lock_alpha, colorize);
}

void GetColour(MyPaintSurface* self, float x, float y, float radius, float* r, float* g, float* b, float* a) {
  mypaint_surface_get_color(reinterpret_cast<CountingSurface*>(self)->inner, x, y, radius, r, g, b, a);
}

MyPaintBrush* PlainBrush(double radius, float hardness) {
  MyPaintBrush* brush = mypaint_brush_new();
  mypaint_brush_from_defaults(brush);
  for (int s = 0; s < MYPAINT_BRUSH_SETTINGS_COUNT; ++s)
    for (int i = 0; i < MYPAINT_BRUSH_INPUTS_COUNT; ++i)
      mypaint_brush_set_mapping_n(brush, MyPaintBrushSetting(s), MyPaintBrushInput(i), 0);
  auto set = [&](MyPaintBrushSetting s, double v) { mypaint_brush_set_base_value(brush, s, float(v)); };
  set(MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, std::log(radius));
  set(MYPAINT_BRUSH_SETTING_HARDNESS, hardness);
  set(MYPAINT_BRUSH_SETTING_OPAQUE, 0.5);
  set(MYPAINT_BRUSH_SETTING_OPAQUE_MULTIPLY, 1.0);   // by default pressure drives it; here it is constant
  set(MYPAINT_BRUSH_SETTING_OPAQUE_LINEARIZE, 0.0);  // each dab at 0.5, as the tool lays them
  set(MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS, 0.0);
  set(MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS, 4.0);
  set(MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0);
  set(MYPAINT_BRUSH_SETTING_COLOR_H, 0.58);
  set(MYPAINT_BRUSH_SETTING_COLOR_S, 0.67);
  set(MYPAINT_BRUSH_SETTING_COLOR_V, 0.6);
  return brush;
}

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
  MyPaintBrush* brush = PlainBrush(radius, hardness);

  CountingSurface counting{};
  counting.base.draw_dab = CountDab;
  counting.base.get_color = GetColour;
  counting.inner = surface;
  counting.base.begin_atomic = [](MyPaintSurface* self) {
    mypaint_surface_begin_atomic(reinterpret_cast<CountingSurface*>(self)->inner);
  };
  counting.base.end_atomic = [](MyPaintSurface* self, MyPaintRectangle* roi) {
    mypaint_surface_end_atomic(reinterpret_cast<CountingSurface*>(self)->inner, roi);
  };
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
