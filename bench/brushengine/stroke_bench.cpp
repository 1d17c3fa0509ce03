// One long serpentine stroke of round dabs through the stroke entries, as the brush tool paints:
// spacing walk, output step, the pen type's store with the tile walk and undo saving, the tile
// procedure and the opacity method. Radius 4, 16 and 64, hard (profile 6) and soft (profile 4),
// opacity 0.5, advance 0.25, each stroke on a fresh 4096 x 4096 layer of the kind it names: a new
// (transparent) layer, or one filled opaque white. Items are dabs; bytes are pixels of the dabs
// (pi r^2 each), so "bytes_per_second" reads as pixels per second.
// mypaint/mypaint_stroke_bench.cpp lays the same samples with libmypaint beside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

#include "brushengine/core/BrushEngineState.h"
#include "PlainRoundVariant.h"
#include "app/brushes/BrushEngineHost.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/stores/PenTypes.h"
#include "brushengine/StrokeOutput.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "raster/tiles/PictureDatabase.h"
#include "picture/model/UndoSave.h"
#include "raster/colour/ColourMix.h"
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

uint32_t sheet_fill(SheetKind kind) { return kind == SheetKind::kOpaqueWhite ? 0x00FFFFFFu : 0xFF000000u; }
const char* sheet_name(SheetKind kind) {
  return kind == SheetKind::kOpaqueWhite ? "opaque white layer" : "transparent layer";
}

layer* fresh_sheet(SheetKind kind) {
  StrokeSurfaces& s = surfaces();
  discard_undo_stacks(s.document);
  if (s.sheet) {
    remqueue(s.sheet);
    dispose_picture_scrap(s.sheet);
  }
  s.sheet = make_picture_scrap(kStrokeSide, kStrokeSide, sheet_fill(kind));
  if (s.sheet) insqueue(s.document->members.prev, s.sheet);
  main_drawing_picture = s.sheet;
  return s.sheet;
}

size_t changed_pixels(picture* p, uint32_t fill) {
  std::vector<uint32_t> row(size_t(p->width));
  size_t changed = 0;
  for (int v = 0; v < p->height; ++v) {
    p->color_db->pb_get(v, 0, p->width, row.data());
    for (uint32_t w : row) changed += w != fill;
  }
  return changed;
}

std::vector<BrushSavePnt> stroke_points() {
  std::vector<BrushSavePnt> points;
  for (const StrokeBenchPoint& p : serpentine_points()) {
    BrushSavePnt b;
    b.x = int32_t(std::lround(p.x * kOne));
    b.y = int32_t(std::lround(p.y * kOne));
    b.pressure = int32_t(std::lround(p.pressure * kOne));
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
  recording->push_back({p[0] / 65536.0, p[1] / 65536.0, 0});
}

void BM_StrokeEngine(benchmark::State& state) {
  const double radius = double(state.range(0));
  const int profile = int(state.range(1));
  const auto kind = SheetKind(state.range(2));
  state.SetLabel(sheet_name(kind));
  // Counted first: recording the centres chooses a hard brush on the document of its own.
  const size_t dabs = recorded_centres(radius).size();
  if (!choose_brush(radius, profile, fresh_sheet(kind), true)) {
    state.SkipWithError("the pen type's store or the dab set is missing");
    return;
  }
  const std::vector<BrushSavePnt> points = stroke_points();
  paint_stroke(points);  // what a first stroke sets up once is no part of the figures
  for (auto _ : state) {
    state.PauseTiming();
    fresh_sheet(kind);
    state.ResumeTiming();
    paint_stroke(points);
  }
  if (changed_pixels(surfaces().sheet, sheet_fill(kind)) == 0)
    state.SkipWithError("the stroke painted nothing");
  const double area = std::numbers::pi * radius * radius;
  state.SetItemsProcessed(int64_t(state.iterations() * dabs));
  state.SetBytesProcessed(int64_t(double(state.iterations()) * double(dabs) * area));
  state.counters["Mpx/s"] =
      benchmark::Counter(double(state.iterations()) * double(dabs) * area / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StrokeEngine)
    ->ArgNames({"radius", "profile", "kind"})
    ->ArgsProduct({{4, 16, 64}, {6, 4}, {0, 1}})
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
