// One long serpentine stroke of round dabs through the stroke entries, as the brush tool paints:
// spacing walk, output step, the pen type's store with the tile walk and undo saving, the tile
// procedure and the opacity method. Radius 4, 32 and 128, hard (profile 6) and soft (profile 4),
// opacity 0.5, advance 0.25, on a 4096 x 4096 transparent layer and on a document's colour plane.
// Items are dabs; bytes are pixels of the dabs (pi r^2 each), so "bytes_per_second" reads as
// pixels per second. mypaint/mypaint_stroke_bench.cpp lays the same centres with libmypaint.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

#include "brushengine/core/BrushEngineState.h"
#include "PlainRoundVariant.h"
#include "app/BrushEngineHost.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/stores/PenTypes.h"
#include "brushengine/StrokeOutput.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/ColourMix.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "strokes/StrokeUpdates.h"
#include "stroke_bench_path.h"
#include "stroke_bench_setup.h"

namespace {
constexpr int32_t kOne = 0x10000;
}  // namespace

StrokeSurfaces::StrokeSurfaces() {
  RIP_init();
  load_colormix_tables();
  init_undo_vector(2);
  document = make_picture(kStrokeSide, kStrokeSide, TKVStringUTF8(), 0x00FFFFFF, false);
  canvas::main_buffer = document;  // undo saves into the current document's frames
  sheet = make_picture_scrap(kStrokeSide, kStrokeSide, 0xFF000000);
  insqueue(document->members.prev, sheet);
  InitBrushEngine();
}

StrokeSurfaces& surfaces() {
  static StrokeSurfaces s;
  return s;
}

std::vector<BrushSavePnt> stroke_points() {
  std::vector<BrushSavePnt> points;
  for (const StrokeBenchPoint& p : serpentine_points()) {
    BrushSavePnt b;
    b.x = int32_t(std::lround(p.x * kOne));
    b.y = int32_t(std::lround(p.y * kOne));
    b.pressure = kOne;
    points.push_back(b);
  }
  return points;
}

bool choose_brush(double radius, int profile, picture* target, bool on_layer,
                  const std::function<void()>& adjust) {
  bdef = plain_round_variant(radius, profile);
  main_drawing_buffer = surfaces().document;
  main_drawing_picture = target;
  main_drawing_mask = nullptr;
  BSR.layer_alpha_write = on_layer ? 1 : 0;
  BSR.cur_color = 0x00336699;
  if (adjust) adjust();
  set_pen_type();
  if (build_brush(nullptr, nullptr) != kBuildDone) return false;
  return active_storeproc() != nullptr;
}

void paint_stroke(const std::vector<BrushSavePnt>& points) {
  std::vector<BrushSavePnt> run = points;
  StrokeParams params;
  params.stroke_direc = &stroke_direc;
  StructuredCloneParams clone;
  reset_stroke_bookkeeping();
  BrushEngine_brush_first_point(&run[0], params, clone, false);
  for (size_t i = 1; i < run.size(); ++i) BrushEngine_brush_next_point(&run[i], params, clone, false);
  BrushEngine_brush_draw_end();
  finish_batch_draw();
  done_with_undo();
}

namespace {

std::vector<StrokeBenchPoint>* recording = nullptr;
void RecordCentre(void*, Point, void* pos, void*, BrushStateRec*) {
  const long* p = static_cast<long*>(pos);
  recording->push_back({p[0] / 65536.0, p[1] / 65536.0});
}

void BM_StrokeEngine(benchmark::State& state) {
  const double radius = double(state.range(0));
  const int profile = int(state.range(1));
  const bool on_layer = state.range(2) != 0;
  StrokeSurfaces& s = surfaces();
  picture* target = on_layer ? static_cast<picture*>(s.sheet) : s.document;
  if (!choose_brush(radius, profile, target, on_layer)) {
    state.SkipWithError("the pen type's store or the dab set is missing");
    return;
  }
  const std::vector<BrushSavePnt> points = stroke_points();
  const size_t dabs = recorded_centres(radius).size();
  for (auto _ : state) paint_stroke(points);
  const double area = std::numbers::pi * radius * radius;
  state.SetItemsProcessed(int64_t(state.iterations() * dabs));
  state.SetBytesProcessed(int64_t(double(state.iterations()) * double(dabs) * area));
  state.counters["Mpx/s"] =
      benchmark::Counter(double(state.iterations()) * double(dabs) * area / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StrokeEngine)
    ->ArgNames({"radius", "profile", "layer"})
    ->ArgsProduct({{4, 32, 128}, {6, 4}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

const std::vector<StrokeBenchPoint>& recorded_centres(double radius) {
  static std::map<double, std::vector<StrokeBenchPoint>> cache;
  if (auto found = cache.find(radius); found != cache.end()) return found->second;
  std::vector<StrokeBenchPoint>& centres = cache[radius];
  choose_brush(radius, 6, surfaces().document, false);
  recording = &centres;
  set_storeproc(RecordCentre);
  const bool was = main_drawing_undo;
  paint_stroke(stroke_points());
  main_drawing_undo = was;
  recording = nullptr;
  set_pen_type();
  return centres;
}
