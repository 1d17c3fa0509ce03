// A ribbon of 400 segments (half-widths from 6 to 30 and back, the cubic profile, a colour running
// along it) through CMappedStroke::RenderLine onto a 3000 x 2000 layer over a document with undo,
// against cairo stroking the same polyline at the mean width with round joins into an ARGB32
// surface of that size. "ns/segment" is the time of one segment.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/brushes/BrushEngineHost.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushes/MappedStroke.h"
#include "brushlibrary/BrushVariables.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/Queue.h"
#include "raster/RIP.h"

namespace {

// Path and Layered are each built once, on first use. BM_MappedRibbon feeds the path to a new
// CMappedStroke every iteration, segment by segment, inside an undo frame opened on the document
// while the paint goes to the layer. BM_CairoRibbon walks the same points as one path with one
// width and one colour, so its figure covers no undo, taper or gradient.
constexpr short kWidth = 3000, kHeight = 2000;
constexpr int kSegments = 400;

struct RibbonPoint {
  float x, y, w;
};

// A serpentine across the layer whose half-width swells from 6 to 30 and back three times.
const std::vector<RibbonPoint>& Path() {
  static const std::vector<RibbonPoint> path = [] {
    std::vector<RibbonPoint> p;
    // The bound is inclusive because 400 segments need 401 points.
    for (int i = 0; i <= kSegments; ++i) {
      const double t = double(i) / kSegments;
      // x runs from 150 to 2850 and y from 300 to 1700, so even the widest half-width of 30 stays
      // inside the layer.
      p.push_back({float(150 + 2700 * t), float(1000 + 700 * std::sin(t * 6.2831853 * 8)),
                   float(18 - 12 * std::cos(t * 6.2831853 * 3))});
    }
    return p;
  }();
  return path;
}

struct Layered {
  Layered() {
    RIP_init();
    load_colormix_tables();
    init_undo_vector(2);
    // Height comes before width here, the reverse of the cairo call below.
    document = make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    canvas::main_buffer = document;
    InitBrushEngine();
    sheet = make_picture_scrap(kHeight, kWidth, 0xFF000000u);
    insqueue(document->members.prev, sheet);
  }
  canvas* document = nullptr;
  layer* sheet = nullptr;
};

Layered& layered() {
  static Layered l;
  return l;
}

void BM_MappedRibbon(benchmark::State& state) {
  Layered& l = layered();
  bdef = BrushDefinition{};
  bdef.profile = 2;
  bdef.brush_source = 0;
  main_drawing_buffer = l.document;
  main_drawing_picture = l.sheet;
  main_drawing_mask = nullptr;
  pBSR = &BSR;
  const std::vector<RibbonPoint>& path = Path();
  for (auto _ : state) {
    init_undo(l.document, false, 1, nullptr);
    main_drawing_undo = 1;
    // The pointer owns the stroke, which is freed at the end of the iteration, after the undo
    // frame is closed.
    std::unique_ptr<CMappedStroke> s(CMappedStroke::Create(l.sheet, l.document, nullptr, CPixel{0}));
    CRect r;
    for (int i = 0; i < kSegments; ++i) {
      const RibbonPoint &a = path[size_t(i)], &b = path[size_t(i) + 1];
      // The ramp runs from red to blue: segment 200 starts at 255 x 200 / 400 = 127, that is red
      // 128 and blue 127. c1 equals the next segment's c0, so neighbours meet in one colour.
      const uint32_t c0 = uint32_t(255 * i / kSegments), c1 = uint32_t(255 * (i + 1) / kSegments);
      s->RenderLine({a.x, a.y}, {b.x, b.y}, a.w, b.w, 0.8f, 0.8f, CPixel{(255 - c0) << 16 | c0},
                    CPixel{(255 - c1) << 16 | c1}, r);
    }
    // Called while the undo frame is still open, so anything it paints falls into the same frame.
    s->RenderLineEnd(r);
    done_with_undo();
  }
  state.SetItemsProcessed(int64_t(kSegments) * int64_t(state.iterations()));
  state.counters["ns/segment"] =
      benchmark::Counter(double(kSegments) * double(state.iterations()) / 1e9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MappedRibbon)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CairoRibbon(benchmark::State& state) {
  const std::vector<RibbonPoint>& path = Path();
  double mean = 0;
  // w is a half-width, hence the doubling; the mean comes to about 35.9 pixels.
  for (const RibbonPoint& p : path) mean += 2 * p.w;
  mean /= double(path.size());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, mean);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.5, 0.0, 0.5, 0.8);
  for (auto _ : state) {
    cairo_move_to(cr, path[0].x, path[0].y);
    for (size_t i = 1; i < path.size(); ++i) cairo_line_to(cr, path[i].x, path[i].y);
    // cairo_stroke clears the path, so each iteration has to lay it out again.
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(int64_t(kSegments) * int64_t(state.iterations()));
  state.counters["ns/segment"] =
      benchmark::Counter(double(kSegments) * double(state.iterations()) / 1e9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CairoRibbon)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
