// One zoom step of the document window: zoom_window and the redraw of a 1440 x 900 view that follows,
// on a 4000 x 3000 document with three full-size layers (one at 50 % opacity, one multiplying), at
// 111 %, 50 %, 25 %, 400 % and turned 30 degrees at 100 %. Against cairo painting the same image,
// composited once before the timing, into a 1440 x 900 surface through the same matrix
// (nearest from 100 % up, CAIRO_FILTER_GOOD below). `vs_cairo` is the zoom step's time over
// cairo's at the same setting (BM_CairoZoomStep runs first: benchmarks run in the order listed).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <vector>

#include "bench_app.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"

namespace {

constexpr int kMultiply = 11;  // the composite method that multiplies
constexpr int kViewWidth = 1440, kViewHeight = 900;

struct Setting {
  const char* name;
  int32_t zoom;  // 16.16
  double degrees;
  cairo_filter_t filter;
};
constexpr Setting kSettings[] = {
    {"111%", 0x10000 * 10 / 9, 0, CAIRO_FILTER_NEAREST},
    {"50%", 0x8000, 0, CAIRO_FILTER_GOOD},
    {"25%", 0x4000, 0, CAIRO_FILTER_GOOD},
    {"400%", 0x40000, 0, CAIRO_FILTER_NEAREST},
    {"30deg", 0x10000, 30, CAIRO_FILTER_NEAREST},
};

uint32_t paper(int v, int h) { return uint32_t(h * 2654435761u ^ v * 40503u) & 0x00FFFFFF; }
// Layer pixels: the top byte is transparency (0 opaque).
uint32_t washes(int v, int h) {
  static const uint32_t transparency[] = {0x00, 0x20, 0x40, 0xFF, 0xFF, 0x80, 0x00, 0xC0};
  return transparency[(v / 7 + h / 13) & 7] << 24 | (uint32_t(v * 31 + h * 17) & 0x00FFFFFF);
}
uint32_t glaze(int v, int h) { return uint32_t((v / 40 + h / 40) & 1 ? 0x00 : 0x60) << 24 | 0x00C08040; }
uint32_t shade(int v, int h) {
  return (uint32_t(v * 255 / 3000) << 16 | uint32_t(h * 255 / 4000) << 8 | 0xC0);
}

struct Scene {
  canvas* doc = nullptr;
  int viewWidth = 0, viewHeight = 0;
  cairo_surface_t* composed = nullptr;  // the document as it shows, made once
  cairo_surface_t* target = nullptr;
};

// Fills a picture's colour plane and a premultiplied cairo copy of the same pixels.
cairo_surface_t* fill(picture* p, int width, int height, uint32_t (*pixel)(int, int)) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  auto* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<uint32_t> row(static_cast<std::size_t>(width));
  for (int v = 0; v < height; ++v) {
    auto* out = reinterpret_cast<uint32_t*>(data + std::ptrdiff_t(v) * stride);
    for (int h = 0; h < width; ++h) {
      const uint32_t px = row[std::size_t(h)] = pixel(v, h);
      const uint32_t alpha = 255 - (px >> 24);
      auto premultiply = [&](int shift) { return ((px >> shift & 0xFF) * alpha + 127) / 255 << shift; };
      out[h] = alpha << 24 | premultiply(16) | premultiply(8) | premultiply(0);
    }
    RIP_pb_put(p->plane(kColourPlane), short(v), 0, short(width), row.data());
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

layer* addLayer(canvas* doc) {
  layer* l = make_picture_scrap(doc->height, doc->width, 0);
  l->bounds = {0, 0, doc->height, doc->width};
  l->use_mask = 1;
  l->opacity = 65535;
  insqueue(doc->members.prev, l);
  return l;
}

Scene* scene() {
  static Scene* made = [] {
    BenchApp* app = BenchApp::instance();
    if (!app) return static_cast<Scene*>(nullptr);
    if (!app->sizeView(kViewWidth, kViewHeight)) {
      std::fprintf(stderr, "bench: the document's view cannot be made %d x %d\n", kViewWidth, kViewHeight);
      return static_cast<Scene*>(nullptr);
    }
    auto* s = new Scene;
    s->doc = app->document();
    canvas* doc = s->doc;
    const int w = doc->width, h = doc->height;
    s->viewWidth = doc->content_rect.right - doc->content_rect.left;
    s->viewHeight = doc->content_rect.bottom - doc->content_rect.top;
    cairo_surface_t* base = fill(doc, w, h, paper);
    cairo_surface_t* first = fill(addLayer(doc), w, h, washes);
    layer* half = addLayer(doc);
    half->opacity = 32768;
    cairo_surface_t* second = fill(half, w, h, glaze);
    layer* multiplying = addLayer(doc);
    multiplying->layer_composite_method = kMultiply;
    cairo_surface_t* third = fill(multiplying, w, h, shade);
    // Composited once, outside the timing.
    s->composed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s->composed);
    cairo_set_source_surface(cr, base, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, first, 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, second, 0, 0);
    cairo_paint_with_alpha(cr, 0.5);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_set_source_surface(cr, third, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    for (cairo_surface_t* surface : {base, first, second, third}) cairo_surface_destroy(surface);
    s->target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s->viewWidth, s->viewHeight);
    return s;
  }();
  return made;
}

// The view at the setting's zoom about the document's centre, turned as the setting says.
void zoomTo(Scene& s, int32_t zoom) {
  const DocPoint centre{s.doc->width / 2, s.doc->height / 2};
  zoom_window(zoom, s.doc->edit_area, &centre);
}

std::map<int, double> cairoSeconds;

// Each iteration starts from a view a step away (untimed) and times the step to the setting.
template <typename Prepare, typename Run>
double timePerIteration(benchmark::State& state, Prepare&& prepare, Run&& run) {
  prepare();
  run();  // warm: tiles in memory, buffers made
  double seconds = 0;
  for (auto _ : state) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    run();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds / double(state.iterations());
}

void BM_CairoZoomStep(benchmark::State& state) {
  Scene* s = scene();
  if (!s) return state.SkipWithError("the program did not start");
  const Setting& setting = kSettings[state.range(0)];
  set_page_rotation(s->doc, setting.degrees * std::numbers::pi / 180);
  zoomTo(*s, setting.zoom);
  // Window to picture, as the view has it after the step.
  const COffsetAffine2D& w2p = s->doc->transforms.window_to_picture;
  int32_t origin[2] = {0, 0}, ex[2] = {0x10000, 0}, ey[2] = {0, 0x10000};
  w2p.Transform(origin);
  w2p.VecTransform(ex);
  w2p.VecTransform(ey);
  cairo_matrix_t m;
  cairo_matrix_init(&m, ex[0] / 65536.0, ex[1] / 65536.0, ey[0] / 65536.0, ey[1] / 65536.0,
                    origin[0] / 65536.0, origin[1] / 65536.0);
  const double seconds = timePerIteration(
      state, [] {},
      [&] {
        cairo_t* cr = cairo_create(s->target);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s->composed);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, setting.filter);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        cairo_pattern_destroy(pattern);
        cairo_destroy(cr);
        cairo_surface_flush(s->target);
      });
  cairoSeconds[int(state.range(0))] = seconds;
  state.SetLabel(setting.name);
  state.counters["MP/s"] = double(s->viewWidth) * s->viewHeight / seconds / 1e6;
}

void BM_ZoomStep(benchmark::State& state) {
  Scene* s = scene();
  if (!s) return state.SkipWithError("the program did not start");
  const Setting& setting = kSettings[state.range(0)];
  set_page_rotation(s->doc, setting.degrees * std::numbers::pi / 180);
  const int32_t away = int32_t(std::lround(setting.zoom * 0.9));
  const double seconds = timePerIteration(
      state, [&] { zoomTo(*s, away); },
      [&] {
        zoomTo(*s, setting.zoom);
        update_canvas(*s->doc->edit_area);
      });
  set_page_rotation(s->doc, 0);
  state.SetLabel(setting.name);
  state.counters["MP/s"] = double(s->viewWidth) * s->viewHeight / seconds / 1e6;
  if (cairoSeconds.count(int(state.range(0))))
    state.counters["vs_cairo"] = seconds / cairoSeconds[int(state.range(0))];
}

BENCHMARK(BM_CairoZoomStep)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStep)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
