// The cone airbrush and the spatter brush over a 3000 x 2000 document with undo: 500 cone dabs
// (height 60, spread 0.5, the pen tilted 0.6, cubic profile) along a path, and 20,000 soft
// particles (feature size 6) sprayed in 100 steps of 200. BM_CairoConeFootprints and
// BM_CairoParticles paint the same footprints (the dabs' ellipses, the particles' circles, taken
// from the brushes' own runs) with a radial gradient of the same profile into an ARGB32 surface of
// the document's size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/brushes/BrushEngineHooks.h"
#include "app/brushes/BrushEngineHost.h"
#include "app/base/ShellGlobals.h"
#include "brushengine/StrokeOutputHooks.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushes/PureAirbrush.h"
#include "brushes/SpatterBrush.h"
#include "brushlibrary/BrushVariables.h"
#include "colour/CurrentColors.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"
#include "raster/RIP.h"

namespace {

// Each of the two brushes paints whole strokes into one shared document, and cairo then fills the
// footprints those strokes gave. All of it runs through state kept between benchmarks: the single
// document, the global brush definition that Settings rewrites, and two static footprint lists. A
// brush benchmark fills its list once, before its timed loop, and the cairo benchmark registered
// after it reads that list, so the pairs must stay in this order and a filter must keep both
// halves.
constexpr int kWidth = 3000, kHeight = 2000;
constexpr int kDabs = 500;
constexpr int kSprayStepCount = 100, kParticlesPerStep = 200;
constexpr float kTilt = 0.6f, kQuarterTurn = 1.5707964f;
constexpr float kParticleRadius = 6;
constexpr long kSeed = 4242;

// Centre and half-axes in document pixels; a particle's circle has rx equal to ry.
struct Footprint {
  double cx, cy, rx, ry;
};

// There is no destructor: the one static instance keeps the canvas and the brush globals until the
// process ends.
struct Document {
  Document() {
    RIP_init();
    load_colormix_tables();
    init_undo_vector(2);
    document = make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    canvas::main_buffer = document;
    InitBrushEngine();
    app::install_brush_objects();
    globals.Init();
  }
  canvas* document = nullptr;
  CBrushGlobals globals;
};

Document& doc() {
  static Document d;
  return d;
}

// Starts from a default definition so that nothing carries over from the benchmark before. Fields
// a benchmark sets for itself must therefore be set after this call.
void Settings(float radius, float spread, int32_t profile) {
  Document& d = doc();
  bdef = BrushDefinition{};
  bdef.radius = radius;
  bdef.min_radius_fraction = 1;
  bdef.spread = spread;
  bdef.profile = profile;
  bdef.opacity = 0.5f;
  bdef.radius_animator = bdef.opacity_animator = bdef.flow_animator = kAnimatorNone;
  bdef.jitter_animator = bdef.feature_size_animator = kAnimatorNone;
  fore_rgb_color = 0x00336699;
  main_drawing_buffer = d.document;
  main_drawing_picture = d.document;
  main_drawing_mask = nullptr;
  pBSR = &BSR;
}

BrushSavePnt Point(float x, float y) {
  BrushSavePnt p{};
  // Positions and pressure are 16.16 fixed point, so 0x10000 is full pressure.
  p.x = int32_t(x * 65536), p.y = int32_t(y * 65536), p.pressure = 0x10000;
  // Tilt is stored as a fraction of a quarter turn: 0.6 / 1.5708 is about 0.382, which becomes
  // 25032.
  p.tilt = int32_t(kTilt / kQuarterTurn * 65536);
  return p;
}

// A path across the document, `count` points.
std::vector<BrushSavePnt> Path(int count) {
  std::vector<BrushSavePnt> path;
  for (int i = 0; i < count; ++i) {
    // Needs a count of at least 2, since one point would divide by zero.
    const float t = float(i) / float(count - 1);
    // x runs from 150 to 2850 while y makes one full sine wave about 1000, between 300 and 1700,
    // which keeps the path's points inside the canvas.
    path.push_back(Point(150 + t * (kWidth - 300), kHeight / 2 + 700 * std::sin(t * 6.2831855f)));
  }
  return path;
}

// One stroke with undo along the path.
void Stroke(CBrush& b, const std::vector<BrushSavePnt>& path) {
  Document& d = doc();
  init_undo(d.document, false, 1, nullptr);
  main_drawing_undo = 1;
  b.SetUpStroke(d.document, d.document, nullptr);
  BrushSavePnt prev = path[0], cur = path[0];
  // The tracking states point at these two locals, so assigning prev and cur in the loop is what
  // moves the pen.
  BrushTrackingState ps{&prev}, cs{&cur};
  for (size_t i = 0; i < path.size(); ++i) {
    // At the first point prev and cur are both path[0], and the flag i == 0 marks the stroke's
    // start.
    prev = cur;
    cur = path[i];
    b.PaintVector(&ps, &cs, i == 0, false, false);
  }
  CRect rest;
  b.EndStroke(rest);
  done_with_undo();
}

// The cubic profile as cairo gradient stops from the centre (ρ = 0) out, τ = 1 - ρ.
void ProfileStops(cairo_pattern_t* g, double r, double gr, double b, double opacity, bool cone) {
  constexpr int kStops = 12;
  // Inclusive, giving 13 stops, so both the centre and the rim have one of their own.
  for (int i = 0; i <= kStops; ++i) {
    const double rho = double(i) / kStops;
    const double tau = 1 - rho;
    // The two forms are the same cubic, one written in τ and one in ρ: at ρ = 0.5 both give 0.5,
    // so an opacity of 0.5 leaves an alpha of 0.25 there and 0 at the rim.
    const double density = cone ? tau * tau * (3 - 2 * tau) : 1 - 3 * rho * rho + 2 * rho * rho * rho;
    cairo_pattern_add_color_stop_rgba(g, rho, r, gr, b, density * opacity);
  }
}

void PaintFootprints(const std::vector<Footprint>& footprints, bool cone, benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // A unit circle about the origin; each footprint's translate and scale stretch it into that
  // ellipse.
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  ProfileStops(g, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 0.5, cone);
  for (auto _ : state)
    for (const Footprint& f : footprints) {
      // Without the save and restore, each footprint's transform would pile onto the one before.
      cairo_save(cr);
      cairo_translate(cr, f.cx, f.cy);
      cairo_scale(cr, f.rx, f.ry);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      // Must follow the scale: cairo fixes a pattern to the user space in force when it is set as
      // the source.
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  cairo_surface_flush(surface);
  cairo_pattern_destroy(g);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(int64_t(footprints.size()) * int64_t(state.iterations()));
}

std::vector<Footprint>& cone_footprints() {
  static std::vector<Footprint> f;
  return f;
}
std::vector<Footprint>& particle_footprints() {
  static std::vector<Footprint> f;
  return f;
}

void BM_ConeAirbrushDabs(benchmark::State& state) {
  Document& d = doc();
  Settings(60, 0.5f, 2);
  std::unique_ptr<CBrush> b(CPureAirbrush::Create(4, &d.globals));
  // 500 dabs: a dab a step after the first point.
  const std::vector<BrushSavePnt> path = Path(kDabs + 1);
  // Recorded once and outside the timing. The last path point is left out, giving 500 nozzle
  // positions for 500 dabs; a position whose cone yields no bounds adds no footprint.
  if (cone_footprints().empty())
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      // The height and the angle below repeat the radius and spread given to Settings, so change
      // them together.
      CPoint3D nozzle(float(path[i].x) / 65536, float(path[i].y) / 65536, 60);
      // A unit vector pointing down at the canvas, leaning 0.6 radians towards negative x.
      CVector3D axis(-std::sin(kTilt), 0, -std::cos(kTilt));
      float x0, y0, x1, y1;
      if (CPureAirbrush::ComputeConeIntersectionBounds(nozzle, std::cos(0.5f), axis, x0, y0, x1, y1))
        cone_footprints().push_back({(x0 + x1) / 2.0, (y0 + y1) / 2.0, (x1 - x0) / 2.0, (y1 - y0) / 2.0});
    }
  for (auto _ : state) Stroke(*b, path);
  state.SetItemsProcessed(int64_t(kDabs) * int64_t(state.iterations()));
  // An inverted rate is time over count, and counting in millions makes it microseconds: 1,500
  // dabs in 0.03 s is 0.0015 / 0.03 = 0.05, inverted to 20 us.
  state.counters["us/dab"] = benchmark::Counter(double(kDabs) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConeAirbrushDabs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CairoConeFootprints(benchmark::State& state) {
  if (cone_footprints().empty()) {
    state.SkipWithError("run BM_ConeAirbrushDabs first: the footprints are taken there");
    return;
  }
  PaintFootprints(cone_footprints(), true, state);
  state.counters["us/dab"] =
      benchmark::Counter(double(cone_footprints().size()) * double(state.iterations()) / 1e6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CairoConeFootprints)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SpatterParticles(benchmark::State& state) {
  Document& d = doc();
  Settings(40, 0.5f, 6);
  bdef.flow = kParticlesPerStep;
  bdef.min_flow = 1;
  bdef.feature_size = kParticleRadius;
  const std::vector<BrushSavePnt> path = Path(kSprayStepCount + 1);
  if (particle_footprints().empty()) {
    // The same spray laid as ink hands over every landing point: the draws are those of the
    // soft particles.
    StrokeOutputHooks kept = stroke_output_hooks();
    // Static, so that the hook's lambda can reach it without a capture.
    static std::vector<Footprint>* into = nullptr;
    into = &particle_footprints();
    stroke_output_hooks().liquid_ink_particle = [](picture*, float x, float y, float r, uint32_t, float,
                                                   Rect& changed) {
      into->push_back({x, y, r, r});
      changed = Rect{0, 0, 0, 0};
      return false;
    };
    // The document's kind and the hooks are changed for this one recording stroke and put back
    // before the timed loop, which paints into the same document.
    const uint16_t kind = d.document->kind;
    d.document->kind = kCruiserLiquidInk;
    std::unique_ptr<CBrush> ink(CSpatterBrush::Create(13, &d.globals));
    // The same seed as in the timed loop, so the recorded landing points match the particles
    // painted there.
    d.globals.random->SetSeed(kSeed);
    Stroke(*ink, path);
    d.document->kind = kind;
    stroke_output_hooks() = kept;
  }
  std::unique_ptr<CBrush> b(CSpatterBrush::Create(2, &d.globals));
  for (auto _ : state) {
    // Reseeded for each stroke, so every iteration sprays the same particles.
    d.globals.random->SetSeed(kSeed);
    Stroke(*b, path);
  }
  // The nominal count, 20,000 a stroke; the "particles" counter shows how many landing points were
  // really recorded.
  const double n = double(kSprayStepCount) * kParticlesPerStep * double(state.iterations());
  state.SetItemsProcessed(int64_t(n));
  state.counters["particles"] = double(particle_footprints().size());
  state.counters["ns/particle"] =
      benchmark::Counter(n / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpatterParticles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CairoParticles(benchmark::State& state) {
  if (particle_footprints().empty()) {
    state.SkipWithError("run BM_SpatterParticles first: the landing points are taken there");
    return;
  }
  PaintFootprints(particle_footprints(), false, state);
  state.counters["ns/particle"] =
      benchmark::Counter(double(particle_footprints().size()) * double(state.iterations()) / 1e9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CairoParticles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
