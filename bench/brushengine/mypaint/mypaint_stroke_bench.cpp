// The stroke benchmark's serpentine, side by side with libmypaint in the same run: Jotterine
// through the stroke entries with undo saving (stroke_bench.cpp), libmypaint through
// mypaint_brush_stroke_to on a 4096 x 4096 fixed tiled surface, the whole stroke inside one atomic
// operation so that its queued dabs render in the timed region. Each iteration paints both on
// fresh surfaces of the kind the case names (transparent, or opaque white), made untimed.
// libmypaint's spacing is set so that it lays as many dabs as Jotterine does (to one dab); the
// first iteration checks that both painted alike (pixels changed at 8 bits within 15 %). "ratio" is
// Jotterine's dabs per second over libmypaint's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../stroke_bench_path.h"
#include "../stroke_bench_setup.h"
#include "MyPaintPlainBrush.h"
#include "picture/model/Picture.h"

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-tiled-surface.h>
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSampleSeconds = 0.005;

void StrokeTo(MyPaintBrush* brush, MyPaintSurface* surface, const std::vector<StrokeBenchPoint>& samples) {
  mypaint_brush_reset(brush);
  mypaint_brush_new_stroke(brush);
  // The brush starts at the first sample rather than at the origin.
  mypaint_brush_set_state(brush, MYPAINT_BRUSH_STATE_X, float(samples[0].x));
  mypaint_brush_set_state(brush, MYPAINT_BRUSH_STATE_Y, float(samples[0].y));
  mypaint_brush_set_state(brush, MYPAINT_BRUSH_STATE_ACTUAL_X, float(samples[0].x));
  mypaint_brush_set_state(brush, MYPAINT_BRUSH_STATE_ACTUAL_Y, float(samples[0].y));
  mypaint_surface_begin_atomic(surface);
  for (const StrokeBenchPoint& s : samples)
    mypaint_brush_stroke_to(brush, surface, float(s.x), float(s.y), float(s.pressure), 0.0f, 0.0f,
                            kSampleSeconds);
  mypaint_surface_end_atomic(surface, nullptr);
}

long CountDabs(double radius, float hardness, double per_radius,
               const std::vector<StrokeBenchPoint>& samples) {
  MyPaintBrush* brush = mypaint_plain_brush(radius, hardness, per_radius);
  MyPaintCountingSurface counting(nullptr);
  StrokeTo(brush, &counting.base, samples);
  mypaint_brush_unref(brush);
  return counting.dabs;
}

// The dabs per actual radius at which libmypaint lays `want` dabs along the samples, or as near
// as it comes; `got` is its count there.
double MatchSpacing(double radius, float hardness, long want, const std::vector<StrokeBenchPoint>& samples,
                    long& got) {
  double lo = 0.5, hi = 32, best = 4;
  got = CountDabs(radius, hardness, best, samples);
  for (int step = 0; step < 40 && got != want; ++step) {
    const double mid = (lo + hi) / 2;
    const long n = CountDabs(radius, hardness, mid, samples);
    if (std::labs(n - want) < std::labs(got - want)) best = mid, got = n;
    (n < want ? lo : hi) = mid;
  }
  return best;
}

// Each 64 x 64 tile of the surface, 16-bit premultiplied RGBA, in turn.
template <class Each>
void ForEachTile(MyPaintFixedTiledSurface* fixed, bool readonly, Each each) {
  auto* tiled = reinterpret_cast<MyPaintTiledSurface*>(fixed);
  const int tiles = kStrokeSide / MYPAINT_TILE_SIZE;
  for (int ty = 0; ty < tiles; ++ty) {
    for (int tx = 0; tx < tiles; ++tx) {
      MyPaintTileRequest request;
      mypaint_tile_request_init(&request, 0, tx, ty, readonly);
      mypaint_tiled_surface_tile_request_start(tiled, &request);
      if (request.buffer) each(request.buffer);
      mypaint_tiled_surface_tile_request_end(tiled, &request);
    }
  }
}

constexpr int kTileValues = MYPAINT_TILE_SIZE * MYPAINT_TILE_SIZE * 4;
constexpr uint16_t kFix15One = 1 << 15;

// A new surface starts with every value 0xFFFF: it is cleared (transparent) or made opaque white.
MyPaintFixedTiledSurface* FreshSurface(SheetKind kind) {
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kStrokeSide, kStrokeSide);
  const uint16_t fill = kind == SheetKind::kOpaqueWhite ? kFix15One : 0;
  ForEachTile(fixed, false, [fill](uint16_t* px) { std::fill_n(px, kTileValues, fill); });
  return fixed;
}

// Pixels whose 8-bit form (what a screen shows, and what Jotterine keeps) differs from the blank.
size_t ChangedPixels(MyPaintFixedTiledSurface* fixed, SheetKind kind) {
  const uint16_t blank = kind == SheetKind::kOpaqueWhite ? 255 : 0;
  const auto eight_bit = [](uint16_t v) { return uint16_t((uint32_t(v) * 255 + (1 << 14)) >> 15); };
  size_t changed = 0;
  ForEachTile(fixed, true, [&](uint16_t* px) {
    for (int i = 0; i < kTileValues; i += 4) {
      bool differs = false;
      for (int c = 0; c < 4; ++c) differs |= eight_bit(px[i + c]) != blank;
      changed += differs;
    }
  });
  return changed;
}

void BM_StrokeAgainstMyPaint(benchmark::State& state) {
  const double radius = double(state.range(0));
  const int profile = int(state.range(1));
  const auto kind = SheetKind(state.range(2));
  const float hardness = profile == 6 ? 1.0f : 0.5f;
  state.SetLabel(sheet_name(kind));
  // Counted first: recording the centres chooses a hard brush on the document of its own.
  const long dabs = long(recorded_centres(radius).size());
  if (!choose_brush(radius, profile, fresh_sheet(kind), true)) {
    state.SkipWithError("the pen type's store or the dab set is missing");
    return;
  }
  const std::vector<BrushSavePnt> points = stroke_points();
  const std::vector<StrokeBenchPoint> samples = serpentine_points();
  long mypaint_dabs = 0;
  const double per_radius = MatchSpacing(radius, hardness, dabs, samples, mypaint_dabs);
  if (std::labs(mypaint_dabs - dabs) > 1) {
    state.SkipWithError(
        ("libmypaint lays " + std::to_string(mypaint_dabs) + " dabs, Jotterine " + std::to_string(dabs))
            .c_str());
    return;
  }
  MyPaintBrush* brush = mypaint_plain_brush(radius, hardness, per_radius);
  // One stroke each first, untimed: what a first stroke sets up once is no part of the figures.
  fresh_sheet(kind);
  paint_stroke(points);
  {
    MyPaintFixedTiledSurface* fixed = FreshSurface(kind);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    StrokeTo(brush, surface, samples);
    mypaint_surface_unref(surface);
  }
  double jot_s = 0, mypaint_s = 0, changed_ratio = 0;
  bool first = true;
  for (auto _ : state) {
    fresh_sheet(kind);
    const auto t0 = Clock::now();
    paint_stroke(points);
    const auto t1 = Clock::now();
    MyPaintFixedTiledSurface* fixed = FreshSurface(kind);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    const auto t2 = Clock::now();
    StrokeTo(brush, surface, samples);
    const auto t3 = Clock::now();
    const double jot = std::chrono::duration<double>(t1 - t0).count();
    const double mypaint = std::chrono::duration<double>(t3 - t2).count();
    jot_s += jot;
    mypaint_s += mypaint;
    state.SetIterationTime(jot + mypaint);
    if (first) {
      const size_t ours = changed_pixels(surfaces().sheet, sheet_fill(kind));
      const size_t theirs = ChangedPixels(fixed, kind);
      changed_ratio = theirs ? double(ours) / double(theirs) : 0;
      first = false;
    }
    mypaint_surface_unref(surface);
  }
  mypaint_brush_unref(brush);
  const double n = double(state.iterations());
  state.counters["dabs"] = double(dabs);
  state.counters["mypaint_dabs"] = double(mypaint_dabs);
  state.counters["jot_dabs_per_s"] = n * double(dabs) / jot_s;
  state.counters["mypaint_dabs_per_s"] = n * double(mypaint_dabs) / mypaint_s;
  state.counters["ratio"] = (double(dabs) / jot_s) / (double(mypaint_dabs) / mypaint_s);
  state.counters["changed_px_ratio"] = changed_ratio;
  if (changed_ratio < 1 / 1.15 || changed_ratio > 1.15)
    state.SkipWithError(("the two strokes changed pixel counts more than 15 % apart (ratio " +
                         std::to_string(changed_ratio) + ")")
                            .c_str());
}
// Radius by radius, each case both engines in one run so that the ratio is of the same moments.
BENCHMARK(BM_StrokeAgainstMyPaint)
    ->ArgNames({"radius", "profile", "kind"})
    ->ArgsProduct({{4, 16, 64}, {6, 4}, {0, 1}})
    ->UseManualTime()
    ->MinTime(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
