// The serpentine stroke (soft, profile 4, opacity 0.5) painted by the methods beside plain
// pen_opacity: an offset cloner and a rotating cloner (pen type 11, clone types 1 and 2) reading a
// separate source layer, pen_mask into a mask channel, vp_pen raising the depth plane beside the
// colour, and the pixel well (resat 0.5, bleed 0.5). All paint the document's colour plane (or its
// mask channel). Each reports dabs/s and Mpx/s and, as "dabs_ratio" and "Mpx_ratio", both against
// plain pen_opacity at the same radius in the same run: the plain stroke is registered first for
// each radius and leaves its rate behind (measured on the spot when a filter left it out).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "brushengine/core/BrushEngineState.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/PenProcedures.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "raster/tiles/PictureDatabase.h"
#include "stroke_bench_path.h"
#include "stroke_bench_setup.h"

namespace {

constexpr int kSoft = 4;
constexpr uint16_t kDrawColourAndDepth = 3;
constexpr int kFirstRow = 64;  // the serpentine's first row runs along it

enum Method : int { kPlain, kOffsetClone, kAffineClone, kMaskUser, kDepth, kPixelWell, kMethods };
constexpr const char* kMethodNames[kMethods] = {"pen_opacity", "offset_clone", "affine_clone",
                                                "pen_mask",    "vp_pen",       "pixel_well"};

// A source unlike the destination, so the cloners' reads are real reads: a smooth gradient.
picture* CloneSource() {
  static picture* source = [] {
    layer* s = make_picture_scrap(kStrokeSide, kStrokeSide, 0xFF000000);
    std::vector<uint32_t> row(kStrokeSide);
    for (int v = 0; v < kStrokeSide; ++v) {
      for (int h = 0; h < kStrokeSide; ++h)
        row[size_t(h)] =
            0xFF000000u | uint32_t(h >> 4) << 16 | uint32_t(v >> 4) << 8 | uint32_t((h + v) >> 5);
      s->color_db->pb_put(v, 0, kStrokeSide, row.data());
    }
    return static_cast<picture*>(s);
  }();
  return source;
}

// A mask channel of the document, selected, with its own packed plane.
struct MaskChannel {
  MaskChannel() {
    canvas* doc = surfaces().document;
    picture_database::new_database(channel.database, doc, packed_mask_width(kStrokeSide), kStrokeSide, 0,
                                   kTileDataColour, false, 0, 0);
    entry.type = mask_type::kMaskUser;
    entry.mask = &channel;
  }
  user_mask channel;
  mask_entry entry;
};
MaskChannel& mask_channel() {
  static MaskChannel m;
  return m;
}

// Pairs of (source, destination) points as the clone commands leave them, and the mapping.
void SetClonePoints(int pairs, const short (*points)[4]) {
  clone_max = short(pairs);
  clone_cnt = short(pairs);
  clone_awaiting = 0;
  for (int i = 0; i < pairs; ++i) {
    clone_org_h[i] = points[i][0];
    clone_org_v[i] = points[i][1];
    clone_dest_h[i] = points[i][2];
    clone_dest_v[i] = points[i][3];
  }
  refigure_clone_mapping();
}

// The variant and the surfaces of a method; undone by the next choice.
bool ChooseMethod(Method method, double radius) {
  canvas* doc = surfaces().document;
  doc->selected_mask = nullptr;
  clone_source = nullptr;
  auto adjust = [method, doc] {
    switch (method) {
      case kPlain:
      case kMethods:
        break;
      case kOffsetClone: {
        static constexpr short kOffset[1][4] = {{96, 64, 128, 96}};  // source 32 up and left
        bdef.pen_type = 11;
        bdef.clone_type = 1;
        clone_source = CloneSource();
        SetClonePoints(1, kOffset);
        break;
      }
      case kAffineClone: {
        // A turn of about 1.5 degrees about the top-left, scale 1.
        static constexpr short kTurn[2][4] = {{100, 100, 100, 100}, {3996, 200, 3996, 100}};
        bdef.pen_type = 11;
        bdef.clone_type = 2;
        clone_source = CloneSource();
        SetClonePoints(2, kTurn);
        break;
      }
      case kMaskUser:
        doc->selected_mask = &mask_channel().entry;
        main_drawing_mask = &mask_channel().entry;
        break;
      case kDepth:
        bdef.z_drawing_type = 1;
        bdef.z_drawing_mask = kDrawColourAndDepth;
        bdef.depth = 0.5f;
        break;
      case kPixelWell:
        bdef.behavior_flags |= kTwoDimensionalWell;
        bdef.resat = 0.5f;
        bdef.bleed = 0.5f;
        break;
    }
  };
  if (method == kDepth && !doc->depth_db.valid() && !make_picture_plane(doc, kDepthPlane, 0, kTileDataColour))
    return false;
  return choose_brush(radius, kSoft, doc, false, adjust);
}

// The planes a method paints, as (database, row width) pairs.
std::vector<std::pair<IPictureDatabase*, int>> PaintedPlanes(Method method) {
  canvas* doc = surfaces().document;
  if (method == kMaskUser) return {{mask_channel().channel.database, packed_mask_width(kStrokeSide)}};
  std::vector<std::pair<IPictureDatabase*, int>> planes{{doc->color_db, kStrokeSide}};
  if (method == kDepth) planes.push_back({doc->depth_db, kStrokeSide});
  return planes;
}

// A timing of a stroke that paints nothing (a refused plane, a missing procedure) would read as a
// fast one: blank the first row of each plane the method paints, lay one stroke and require every
// one of them changed, and require the procedures the method is about.
bool PaintsItsPlanes(Method method, const std::vector<BrushSavePnt>& points) {
  if (method == kPixelWell && !use_pixel_well()) return false;
  if (method == kAffineClone && !warpproc) return false;
  const auto planes = PaintedPlanes(method);
  std::vector<std::vector<uint32_t>> blank;
  for (const auto& [plane, width] : planes) {
    if (!plane) return false;
    blank.emplace_back(size_t(width), plane == surfaces().document->color_db ? 0x00FFFFFFu : 0u);
    plane->pb_put(kFirstRow, 0, width, blank.back().data());
  }
  paint_stroke(points);
  for (size_t i = 0; i < planes.size(); ++i) {
    std::vector<uint32_t> row(blank[i].size());
    planes[i].first->pb_get(kFirstRow, 0, planes[i].second, row.data());
    if (row == blank[i]) return false;
  }
  return true;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Dabs per second of plain pen_opacity at each radius, as this run measured them.
std::map<int, double>& plain_rates() {
  static std::map<int, double> rates;
  return rates;
}

double PlainRate(int radius, const std::vector<BrushSavePnt>& points, size_t dabs) {
  if (auto found = plain_rates().find(radius); found != plain_rates().end()) return found->second;
  if (!ChooseMethod(kPlain, radius)) return 0;
  constexpr int kStrokes = 3;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kStrokes; ++i) paint_stroke(points);
  const double rate = double(kStrokes * dabs) / Seconds(std::chrono::steady_clock::now() - start);
  plain_rates()[radius] = rate;
  return rate;
}

void BM_StrokeMethod(benchmark::State& state) {
  const int radius = int(state.range(0));
  const auto method = Method(state.range(1));
  state.SetLabel(kMethodNames[method]);
  const std::vector<BrushSavePnt> points = stroke_points();
  const size_t dabs = recorded_centres(radius).size();
  const double plain = method == kPlain ? 0 : PlainRate(radius, points, dabs);
  if (!ChooseMethod(method, radius)) {
    state.SkipWithError("the method's surfaces, store or dab set are missing");
    return;
  }
  if (!PaintsItsPlanes(method, points)) {
    state.SkipWithError("the stroke left a plane it paints as it was");
    return;
  }
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    paint_stroke(points);
    spent += std::chrono::steady_clock::now() - start;
  }
  const double area = std::numbers::pi * radius * radius;
  const double laid = double(state.iterations()) * double(dabs);
  state.SetItemsProcessed(int64_t(laid));
  state.counters["Mpx/s"] = benchmark::Counter(laid * area / 1e6, benchmark::Counter::kIsRate);
  const double rate = laid / Seconds(spent);
  if (method == kPlain) plain_rates()[radius] = rate;
  // Every method lays the same dabs, so the pixel ratio equals the dab ratio.
  const double ratio = method == kPlain ? 1.0 : plain > 0 ? rate / plain : 0.0;
  state.counters["dabs_ratio"] = ratio;
  state.counters["Mpx_ratio"] = ratio;
  // Leave the document as the other stroke benchmarks expect it.
  surfaces().document->selected_mask = nullptr;
  main_drawing_mask = nullptr;
  clone_source = nullptr;
}
// Radius by radius, plain first: each ratio compares strokes timed close together on a shared machine.
void MethodsByRadius(benchmark::internal::Benchmark* b) {
  for (int radius : {4, 32, 128})
    for (int method = kPlain; method < kMethods; ++method) b->Args({radius, method});
}
BENCHMARK(BM_StrokeMethod)
    ->ArgNames({"radius", "method"})
    ->Apply(MethodsByRadius)
    ->Unit(benchmark::kMillisecond);

}  // namespace
