// The brush ghost while the pointer hovers: one step of the outline ghost (drawn at the new point,
// erased at the old one, both rectangles shown) for a round brush of radius 10 and 150 at 100 %
// and 200 %, and one redraw of the ring ghost at a tilt change. Against cairo doing the same
// job its own way: the clean rectangle painted back where the ghost was, the same ellipse
// stroked one pixel wide onto a copy of the window's surface and that rectangle painted back
// where it goes, each rectangle shown. Before each cairo step, untimed, the copy is made clean again
// where the last ellipse went, so that every step strokes onto a fresh copy of the window. Times
// are of the step alone (manual time). `vs_cairo` is the ghost's time over cairo's at the same
// setting (the cairo benchmarks run first: benchmarks run in the order listed).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "base/Clock.h"
#include "bench_app.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushghost/BrushGhost.h"
#include "docwindow/brushghost/EnhancedBrushGhost.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/Documents.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

struct Setting {
  const char* name;
  float radius;
  int32_t zoom;  // 16.16
};
constexpr Setting kSettings[] = {
    {"r10 100%", 10, 0x10000},
    {"r10 200%", 10, 0x20000},
    {"r150 100%", 150, 0x10000},
    {"r150 200%", 150, 0x20000},
};
constexpr int kRing = 4;  // the ring's setting in the result table
// Two window points the pointer moves between.
constexpr WinPoint kFrom{500, 400}, kTo{506, 403};

std::map<int, double> cairoSeconds;

template <typename Prepare, typename Run>
double timePerIteration(benchmark::State& state, Prepare&& prepare, Run&& run) {
  prepare();
  run();  // warm
  double seconds = 0;
  for (auto _ : state) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    run();
    const double step = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(step);
    seconds += step;
  }
  return seconds / double(state.iterations());
}

// The current brush as it was, given back when the benchmark ends: the other benchmarks of this
// program paint with the library's variant.
struct KeepBrush {
  BrushDefinition saved = bdef;
  ~KeepBrush() { bdef = saved; }
};

BenchApp* prepared(Setting const& s) {
  BenchApp* app = BenchApp::instance();
  if (!app) return nullptr;
  app->actualPixels();
  DocPoint const centre{app->document()->width / 2, app->document()->height / 2};
  zoom_window(s.zoom, app->area(), &centre);
  app->redraw();
  TsryEditArea::SetCurrent(app->area());
  // A hard round dab (profile 6), whatever the library's current variant is: its ghost is the
  // outline of a disc of the brush's radius, the ellipse cairo strokes.
  bdef.dab_type = 0;
  bdef.profile = 6;
  bdef.radius = s.radius;
  bdef.thinness = 1;
  bdef.max_x_squeeze = bdef.max_y_squeeze = bdef.min_x_squeeze = bdef.min_y_squeeze = 1;
  return app;
}

// Cairo's ghost: the window surface and a copy of it; each step paints the clean rectangle back
// where the ellipse was, strokes the ellipse at the new point onto the copy and paints that
// rectangle back, showing both rectangles.
struct CairoGhost {
  platform::Window& window;
  platform::Backend& backend;
  double radius;
  cairo_surface_t* clean;
  cairo_surface_t* copy;
  platform::Point origin;

  CairoGhost(platform::Window& w, platform::Backend& b, double r)
      : window(w), backend(b), radius(r), origin(platform::contentOrigin(w)) {
    clean = cairo_surface_create_similar_image(w.surface().cairoSurface(), CAIRO_FORMAT_ARGB32,
                                               w.surface().width(), w.surface().height());
    copy = cairo_surface_create_similar_image(clean, CAIRO_FORMAT_ARGB32, w.surface().width(),
                                              w.surface().height());
    for (cairo_surface_t* s : {clean, copy}) {
      cairo_t* cr = cairo_create(s);
      cairo_set_source_surface(cr, w.surface().cairoSurface(), 0, 0);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
  }
  ~CairoGhost() {
    cairo_surface_destroy(clean);
    cairo_surface_destroy(copy);
  }
  platform::Rect rectAt(WinPoint p) const {
    const int half = int(radius) + 2;
    return platform::Rect{origin.x + p.x - half, origin.y + p.y - half, 2 * half + 1, 2 * half + 1};
  }
  void paintBack(cairo_surface_t* from, platform::Rect r) {
    cairo_t* cr = cairo_create(window.surface().cairoSurface());
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    cairo_destroy(cr);
    platform::Rect const b = window.bounds();
    backend.present(platform::Rect{b.x + r.x, b.y + r.y, r.width, r.height});
  }
  // Untimed between steps: the copy clean again where the last ellipse was stroked.
  void freshCopy(WinPoint at) {
    platform::Rect const r = rectAt(at);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, clean, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  void step(WinPoint from, WinPoint to) {
    paintBack(clean, rectAt(from));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, origin.x + to.x + 0.5, origin.y + to.y + 0.5, radius, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_destroy(cr);
    paintBack(copy, rectAt(to));
  }
};

// Pixels of the window's surface that differ from `before` (a count; the checks use it).
long changed(platform::Window& w, std::vector<std::uint32_t> const& before) {
  platform::Surface& s = w.surface();
  long n = 0;
  std::size_t i = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.row(y)[x] != before[i++];
  return n;
}

// Pixels that differ from `before` outside the surface rectangle `r`.
long changedOutside(platform::Window& w, std::vector<std::uint32_t> const& before, platform::Rect r) {
  platform::Surface& s = w.surface();
  long n = 0;
  std::size_t i = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x, ++i)
      if (x < r.x || x >= r.x + r.width || y < r.y || y >= r.y + r.height) n += s.row(y)[x] != before[i];
  return n;
}

// The surface rectangle the outline ghost covers where it was last drawn.
platform::Rect ghostRect(platform::Window& w, CBrushGhost const& ghost) {
  Rect const r = ghost.drawnRect();
  platform::Point const origin = platform::contentOrigin(w);
  return platform::Rect{origin.x + r.left, origin.y + r.top, r.right - r.left, r.bottom - r.top};
}

std::vector<std::uint32_t> snapshot(platform::Window& w) {
  platform::Surface& s = w.surface();
  std::vector<std::uint32_t> all;
  for (int y = 0; y < s.height(); ++y) all.insert(all.end(), s.row(y), s.row(y) + s.width());
  return all;
}

void BM_CairoHoverStep(benchmark::State& state) {
  Setting const& setting = kSettings[state.range(0)];
  KeepBrush const keep;
  BenchApp* app = prepared(setting);
  if (!app) return state.SkipWithError("the program did not start");
  platform::Window& window = *app->area()->GetWindow();
  const auto before = snapshot(window);
  CairoGhost ghost(window, app->backend(), setting.radius * setting.zoom / 65536.0);
  bool there = false;
  const double seconds = timePerIteration(
      state, [&] { ghost.freshCopy(there ? kTo : kFrom); },
      [&] {
        ghost.step(there ? kTo : kFrom, there ? kFrom : kTo);
        there = !there;
      });
  // The ellipse shows at the last point only: the one before it was painted out.
  const WinPoint last = there ? kTo : kFrom;
  if (changed(window, before) == 0 || changedOutside(window, before, ghost.rectAt(last)) != 0)
    state.SkipWithError("cairo drew nothing, or left a trace");
  ghost.paintBack(ghost.clean, ghost.rectAt(kFrom));
  ghost.paintBack(ghost.clean, ghost.rectAt(kTo));
  cairoSeconds[int(state.range(0))] = seconds;
  state.SetLabel(setting.name);
}

void BM_GhostHoverStep(benchmark::State& state) {
  Setting const& setting = kSettings[state.range(0)];
  KeepBrush const keep;
  BenchApp* app = prepared(setting);
  if (!app) return state.SkipWithError("the program did not start");
  platform::Window& window = *app->area()->GetWindow();
  const auto before = snapshot(window);
  CMacBrushGhost ghost(app->area());
  bool there = false;
  const double seconds = timePerIteration(
      state, [] {},
      [&] {
        ghost.draw(there ? kFrom : kTo, false);
        there = !there;
      });
  const long shown = changed(window, before);
  const long outside = changedOutside(window, before, ghostRect(window, ghost));
  ghost.erase();
  if (shown == 0 || outside != 0 || changed(window, before) != 0)
    state.SkipWithError(("the ghost left a trace or drew nothing: shown " + std::to_string(shown) +
                         ", outside its rectangle " + std::to_string(outside) + ", after erasing " +
                         std::to_string(changed(window, before)))
                            .c_str());
  state.SetLabel(setting.name);
  if (cairoSeconds.count(int(state.range(0))))
    state.counters["vs_cairo"] = seconds / cairoSeconds[int(state.range(0))];
}

void BM_CairoRingRedraw(benchmark::State& state) {
  KeepBrush const keep;
  BenchApp* app = prepared(kSettings[0]);
  if (!app) return state.SkipWithError("the program did not start");
  platform::Window& window = *app->area()->GetWindow();
  const auto before = snapshot(window);
  CairoGhost ghost(window, app->backend(), 12.5);
  const double seconds = timePerIteration(
      state, [&] { ghost.freshCopy(kFrom); }, [&] { ghost.step(kFrom, kFrom); });
  if (changed(window, before) == 0 || changedOutside(window, before, ghost.rectAt(kFrom)) != 0)
    state.SkipWithError("cairo drew nothing, or left a trace");
  ghost.paintBack(ghost.clean, ghost.rectAt(kFrom));
  cairoSeconds[kRing] = seconds;
  state.SetLabel("ring r10 100%");
}

void BM_RingRedrawAtTiltChange(benchmark::State& state) {
  KeepBrush const keep;
  BenchApp* app = prepared(kSettings[0]);
  if (!app) return state.SkipWithError("the program did not start");
  platform::FakeClock clock(1000);
  platform::ClockOverride useClock(clock);
  CMacEnhancedBrushGhost ring(app->area());
  if (!ring.draw(kFrom, false)) return state.SkipWithError("no ring window");
  const long first = ring.drawings();
  bool tilted = false;
  const double seconds = timePerIteration(
      state, [&] { clock.advance(17); },
      [&] {
        tilted = !tilted;
        ring.setBrushMetrics({tilted ? 0.5f : 0.25f, 0.25f, 0, 0});
      });
  if (ring.drawings() - first != long(state.iterations()) + 1)
    state.SkipWithError("a tilt change was not drawn");
  ring.invalidate();
  state.SetLabel("ring r10 100%");
  if (cairoSeconds.count(kRing)) state.counters["vs_cairo"] = seconds / cairoSeconds[kRing];
}

BENCHMARK(BM_CairoHoverStep)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GhostHoverStep)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoRingRedraw)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingRedrawAtTiltChange)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
