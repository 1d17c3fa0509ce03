// A CamelHair stroke (feature size 1, opacity 0.5) at radius 16 and 64: one step every quarter
// radius along a serpentine over a 4096 x 4096 document with undo, at resat 1 / bleed 0 and at
// 0.5 / 0.3, each step with its pick-up and wells. Items are bristle segments; "ns/bristle" is the
// time of one bristle's step. BM_CairoSegments strokes the same segments (recorded from the
// brush's bristle table) one by one as 1-pixel anti-aliased cairo lines of each bristle's colour
// and alpha into a 4096 x 4096 ARGB32 surface.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <map>
#include <memory>
#include <vector>

#include "BristleSteps.h"
#include "app/brushes/BrushEngineHooks.h"
#include "app/brushes/BrushEngineHost.h"
#include "app/base/ShellGlobals.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushes/BristleBrush.h"
#include "brushes/BrushInit.h"
#include "brushlibrary/BrushVariables.h"
#include "colour/CurrentColors.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "base/ResourceStore.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/RIP.h"

namespace {

// Document sets the engine up once, Choose writes the global brush definition and drawing targets
// and returns the selected brush, and Stroke drives that brush along a list of points inside one
// undo frame. BM_BristleStroke first makes an untimed stroke that leaves its segments in
// recorded(), then times strokes that record nothing. BM_CairoSegments reads those segments under
// the same key, so it depends on the other benchmark having run earlier in the same process.
constexpr int kSide = 4096;

// One bristle's travel in one step, in document pixels; colour is packed with red in bits 16 to
// 23, green in 8 to 15 and blue in the lowest byte.
struct Segment {
  float x0, y0, x1, y1;
  uint32_t colour;
  float alpha;
};

struct Document {
  Document() {
    RIP_init();
    load_colormix_tables();
    init_undo_vector(2);
    document = make_picture(kSide, kSide, TKVStringUTF8(), 0x00FFFFFF, false);
    canvas::main_buffer = document;
    InstallFlippers();  // the speckle pattern is read in host order, as start-up has it
    platform::CurrentResourceFileScope keep;
    application_rsrcid = platform::ResourceStore::Instance().OpenFile(
        std::string(JOT_BINARY_DIR) + "/resources/Jotterine.rsrc", platform::kResPermRead);
    InitBrushEngine();
    app::install_anti_aliased_line_hooks();  // the lines' mixes, as start-up installs them
    CBrushInit();
  }
  canvas* document = nullptr;
};

// Built on the first call, which Choose makes ahead of the timed loop, so the set-up costs no
// measured time and later benchmarks paint over the same document.
Document& doc() {
  static Document d;
  return d;
}

CBristleBrush* Choose(double radius, float resat, float bleed) {
  Document& d = doc();
  // Starting from a fresh definition keeps the settings of an earlier run from leaking in; it is
  // filled before select_brush_object so that the selection sees it.
  bdef = BrushDefinition{};
  bdef.dab_type = 5;
  bdef.radius = float(radius);
  bdef.min_radius_fraction = 1;
  bdef.feature_size = 1;
  bdef.opacity = 0.5f;
  bdef.resat = resat;
  bdef.bleed = bleed;
  bdef.radius_animator = bdef.angle_animator = bdef.opacity_animator = kAnimatorNone;
  bdef.resat_animator = bdef.bleed_animator = kAnimatorNone;
  fore_rgb_color = 0x00336699;
  main_drawing_buffer = d.document;
  main_drawing_picture = d.document;
  main_drawing_mask = nullptr;
  pBSR = &BSR;
  select_brush_object(5, fore_rgb_color);
  const CBrushGlobals* g = brush_globals();
  // The caller does not own the brush, and the unchecked cast relies on kind 5 being the bristle
  // brush.
  return g ? static_cast<CBristleBrush*>(g->currentBrush) : nullptr;
}

// One stroke with undo; `record` receives every bristle segment when given.
void Stroke(CBristleBrush& b, const std::vector<BrushSavePnt>& steps, std::vector<Segment>* record) {
  Document& d = doc();
  init_undo(d.document, false, 1, nullptr);
  main_drawing_undo = 1;
  b.SetUpStroke(d.document, d.document, nullptr);
  BrushSavePnt prev = steps[0], cur = steps[0];
  // The tracking states point at these two locals, so assigning prev and cur moves the pen for the
  // brush; at i = 0 both hold steps[0], a step of no length.
  BrushTrackingState ps{&prev}, cs{&cur};
  std::vector<std::pair<float, float>> before;
  for (size_t i = 0; i < steps.size(); ++i) {
    prev = cur;
    cur = steps[i];
    const TSpeckleDef& s = b.Speckles();
    // Start points are copied before PaintVector changes the table; the end points are read after
    // it.
    if (record) {
      before.resize(size_t(s.bristleCount));
      for (int k = 0; k < s.bristleCount; ++k) before[size_t(k)] = {s.bristles[k].prevX, s.bristles[k].prevY};
    }
    b.PaintVector(&ps, &cs, i == 0, false, false);
    // The first point has no travel to record, so N points give N - 1 segments a bristle: 101
    // points and 300 bristles record 30,000.
    if (record && i > 0)
      for (int k = 0; k < s.bristleCount; ++k) {
        const TBristlePoint& p = s.bristles[k];
        record->push_back(
            {before[size_t(k)].first, before[size_t(k)].second, p.x, p.y, p.color.v, bdef.opacity * p.load});
      }
  }
  CRect rest;
  b.EndStroke(rest);
  done_with_undo();
}

std::map<int64_t, std::vector<Segment>>& recorded() {
  static std::map<int64_t, std::vector<Segment>> r;
  return r;
}

void BM_BristleStroke(benchmark::State& state) {
  const double radius = double(state.range(0));
  const bool mixing = state.range(1) != 0;
  CBristleBrush* b = Choose(radius, mixing ? 0.5f : 1.0f, mixing ? 0.3f : 0.0f);
  if (!b || !b->Speckles().bristles) {
    state.SkipWithError("no bristle brush (is the resource file built?)");
    return;
  }
  const std::vector<BrushSavePnt> steps = BristleSteps(radius, kSide);
  // The key keeps the four cases apart: radius 16 gives 32 or 33 and radius 64 gives 128 or 129.
  // The reference stays valid because std::map does not move its entries.
  std::vector<Segment>& segments = recorded()[state.range(0) * 2 + state.range(1)];
  if (segments.empty()) Stroke(*b, steps, &segments);
  const int bristles = b->Speckles().bristleCount;
  for (auto _ : state) Stroke(*b, steps, nullptr);
  const double n_steps = double(steps.size() - 1) * double(state.iterations());
  state.SetItemsProcessed(int64_t(n_steps * bristles));
  state.counters["bristles/step"] = bristles;
  state.counters["steps/s"] = benchmark::Counter(n_steps, benchmark::Counter::kIsRate);
  // kIsRate divides by the seconds and kInvert turns the quotient over: 2,000 steps in 4 s give 2
  // / 4 = 0.5, shown as 2 ms.
  state.counters["ms/step"] =
      benchmark::Counter(n_steps / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["ns/bristle"] =
      benchmark::Counter(n_steps * bristles / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BristleStroke)
    ->ArgNames({"radius", "mixing"})
    ->ArgsProduct({{16, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_CairoSegments(benchmark::State& state) {
  const std::vector<Segment>& segments = recorded()[state.range(0) * 2 + state.range(1)];
  if (segments.empty()) {
    state.SkipWithError("run BM_BristleStroke first: the segments are recorded there");
    return;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, 1.0);
  for (auto _ : state)
    for (const Segment& s : segments) {
      // 0x336699 becomes 0.2, 0.4, 0.6. The source is set for each segment since colour and alpha
      // can differ, and cairo_stroke clears the path, so no line joins the one before.
      cairo_set_source_rgba(cr, ((s.colour >> 16) & 255) / 255.0, ((s.colour >> 8) & 255) / 255.0,
                            (s.colour & 255) / 255.0, s.alpha);
      cairo_move_to(cr, s.x0, s.y0);
      cairo_line_to(cr, s.x1, s.y1);
      cairo_stroke(cr);
    }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(int64_t(segments.size()) * int64_t(state.iterations()));
  state.counters["ns/segment"] =
      benchmark::Counter(double(segments.size()) * double(state.iterations()) / 1e9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CairoSegments)
    ->ArgNames({"radius", "mixing"})
    ->ArgsProduct({{16, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
