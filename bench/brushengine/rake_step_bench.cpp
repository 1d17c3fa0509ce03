// One step of a ten-bristle rake through the stroke entries on an opaque white layer: every
// bristle in contact walks one pixel and lays its dab (radius 4, the pen type's real store, tile
// walk, undo saving and opacity method). Items are steps. Compare with ten libmypaint dabs of
// the same radius in one atomic operation (media/baselines/mypaint_round_dab_bench.cpp).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "brushengine/Rake.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/UndoSave.h"
#include "strokes/StrokeUpdates.h"
#include "stroke_bench_setup.h"

namespace {

constexpr int32_t kOne = 0x10000;

BrushSavePnt At(double x, double y) {
  BrushSavePnt p;
  p.x = int32_t(std::lround(x * kOne));
  p.y = int32_t(std::lround(y * kOne));
  p.pressure = kOne;
  return p;
}

void BM_RakeStep10(benchmark::State& state) {
  // The bristle block is made by the engine's start-up, which the benchmark does not run.
  if (!init_bristles()) {
    state.SkipWithError("no bristle block");
    return;
  }
  layer* sheet = fresh_sheet(SheetKind::kOpaqueWhite);
  const bool chosen = choose_brush(4, 6, sheet, true, [] {
    bdef.stroke_type = 2;
    bdef.njitter = 10;
    bdef.bristle_scale = 2;
    bdef.contact_angle = float(std::numbers::pi);  // every bristle touches the paper
    bdef.turn = 0;
    bdef.advance = 0.25f;
    bdef.min_advance = 1;
  });
  if (!chosen) {
    state.SkipWithError("the pen type's store or the dab set is missing");
    return;
  }
  StrokeParams params;
  params.stroke_direc = &stroke_direc;
  StructuredCloneParams clone;
  constexpr int kSteps = 3000;
  int step = kSteps;
  bool started = false;
  BrushSavePnt point;
  for (auto _ : state) {
    if (step == kSteps) {
      state.PauseTiming();
      if (started) {
        BrushEngine_brush_draw_end();
        finish_batch_draw();
        done_with_undo();
      }
      reset_stroke_bookkeeping();
      point = At(100, 400);
      BrushEngine_brush_first_point(&point, params, clone, false);
      step = 0;
      started = true;
      state.ResumeTiming();
    }
    ++step;
    point = At(100 + step, 400 + 0.2 * step);
    BrushEngine_brush_next_point(&point, params, clone, false);
  }
  if (started) {
    BrushEngine_brush_draw_end();
    finish_batch_draw();
    done_with_undo();
  }
  // A rake that lays nothing would time only the walk's arithmetic.
  if (changed_pixels(sheet, sheet_fill(SheetKind::kOpaqueWhite)) == 0)
    state.SkipWithError("the rake laid nothing");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RakeStep10)->Unit(benchmark::kNanosecond);

}  // namespace
