// Redrawing the whole 1440 x 900 image area of a 4000 x 3000 document with one full-size layer,
// area averaging on, at 100 %, 50 %, 33 % and turned 30 degrees at 100 %; against cairo painting
// the document's and the layer's surfaces (the document as source, then the layer over it) into a
// 1440 x 900 surface through the same matrix, with the nearest filter at 100 % and turned and
// CAIRO_FILTER_GOOD zoomed out. `vs_cairo` is the redraw's time over cairo's at the same setting
// (run BM_Cairo first: the benchmarks run in the order they are listed).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/display/DrawPicture.h"
#include "picture/model/Picture.h"
#include "picture/display/TileRasterizer.h"
#include "platform/windows/Window.h"
#include "raster/RIP.h"

namespace {

constexpr short kDocWidth = 4000, kDocHeight = 3000;
constexpr int kViewWidth = 1440, kViewHeight = 900;

struct Setting {
  char const* name;
  int32_t zoom;  // 16.16
  double degrees;
  cairo_filter_t filter;
};
constexpr Setting kSettings[] = {
    {"100%", 0x10000, 0, CAIRO_FILTER_NEAREST},
    {"50%", 0x8000, 0, CAIRO_FILTER_GOOD},
    {"33%", 21627, 0, CAIRO_FILTER_GOOD},
    {"30deg", 0x10000, 30, CAIRO_FILTER_NEAREST},
};

// Document pixels opaque, the layer's a mix of opaque, part and fully transparent runs.
uint32_t document_pixel(int v, int h) { return uint32_t(h * 2654435761u ^ v * 40503u) & 0x00FFFFFF; }
uint32_t layer_pixel(int v, int h) {
  static uint32_t const transparency[] = {0x00, 0x00, 0x40, 0xFF, 0xFF, 0x80, 0x00, 0xC0};
  return transparency[(v / 7 + h / 13) & 7] << 24 | (uint32_t(v * 31 + h * 17) & 0x00FFFFFF);
}

struct Scene {
  canvas* doc = nullptr;
  layer* top = nullptr;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<TsryEditArea> area;
  // The same pixels for cairo, premultiplied.
  cairo_surface_t* doc_surface = nullptr;
  cairo_surface_t* layer_surface = nullptr;
  cairo_surface_t* target = nullptr;
};

// Fills a picture's colour plane and the matching cairo surface, rows in the order the compositor
// walks them (alternately down and up).
void fill(picture* p, cairo_surface_t* surface, uint32_t (*pixel)(int, int), unsigned pass) {
  std::vector<uint32_t> row(kDocWidth);
  auto* data = cairo_image_surface_get_data(surface);
  int const stride = cairo_image_surface_get_stride(surface);
  for (short step = 0; step < kDocHeight; ++step) {
    short const v = composite_pass_row(pass, step, kDocHeight);
    auto* out = reinterpret_cast<uint32_t*>(data + std::ptrdiff_t(v) * stride);
    for (int h = 0; h < kDocWidth; ++h) {
      uint32_t const px = row[h] = pixel(v, h);
      uint32_t const alpha = 255 - (px >> 24);
      auto premultiply = [&](int shift) { return ((px >> shift & 0xFF) * alpha + 127) / 255 << shift; };
      out[h] = alpha << 24 | premultiply(16) | premultiply(8) | premultiply(0);
    }
    RIP_pb_put(p->plane(kColourPlane), v, 0, kDocWidth, row.data());
  }
  cairo_surface_mark_dirty(surface);
}

Scene* scene() {
  static Scene* made = [] {
    if (!RIP_init() || !composite_init()) return static_cast<Scene*>(nullptr);
    auto* s = new Scene;
    s->doc = new canvas;
    s->doc->is_document = true;
    s->doc->height = kDocHeight;
    s->doc->width = kDocWidth;
    s->doc->bounds = {0, 0, kDocHeight, kDocWidth};
    make_picture_plane(s->doc, kColourPlane, 0, kTileDataColour);
    s->top = make_picture_scrap(kDocHeight, kDocWidth, 0);
    s->top->bounds = {0, 0, kDocHeight, kDocWidth};
    s->top->use_mask = 1;
    s->top->opacity = 65535;
    insqueue(s->doc->members.prev, s->top);
    s->doc_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDocWidth, kDocHeight);
    s->layer_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDocWidth, kDocHeight);
    s->target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewWidth, kViewHeight);
    fill(s->doc, s->doc_surface, document_pixel, 0);
    fill(s->top, s->layer_surface, layer_pixel, 1);
    s->window =
        std::make_unique<platform::Window>(1, platform::WindowLayer::Document, "bench",
                                           platform::Rect{0, 0, kViewWidth + 2, kViewHeight + 23}, true);
    s->area = std::make_unique<TsryEditArea>(*s->doc, s->window.get(), nullptr);
    s->doc->edit_area = s->area.get();
    s->doc->content_rect = Rect{0, 0, kViewHeight, kViewWidth};
    return s;
  }();
  return made;
}

// The picture's centre at the view's centre, zoomed and turned.
void set_view(Scene& s, Setting const& setting) {
  canvas& doc = *s.doc;
  doc.zoom = setting.zoom;
  doc.picture_center[0] = (kDocWidth / 2) << 16;
  doc.picture_center[1] = (kDocHeight / 2) << 16;
  doc.window_center[0] = (kViewWidth / 2) << 16;
  doc.window_center[1] = (kViewHeight / 2) << 16;
  double const r = setting.degrees * M_PI / 180;
  int32_t const c = int32_t(std::lround(std::cos(r) * 65536)), n = int32_t(std::lround(std::sin(r) * 65536));
  int32_t const matrix[4] = {c, -n, n, c};
  std::copy(matrix, matrix + 4, doc.rotation_matrix);
  doc.init_view_transforms();
}

std::map<int, double> cairo_seconds;

template <typename F>
double time_per_iteration(benchmark::State& state, F&& run) {
  run();  // warm: tiles in memory, buffers made
  double seconds = 0;
  for (auto _ : state) {
    auto const start = std::chrono::steady_clock::now();
    run();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds / double(state.iterations());
}

void BM_Cairo(benchmark::State& state) {
  Scene* s = scene();
  if (!s) return state.SkipWithError("raster engine did not start");
  Setting const& setting = kSettings[state.range(0)];
  set_view(*s, setting);
  // Window to picture, as the view has it.
  COffsetAffine2D const& w2p = s->doc->transforms.window_to_picture;
  int32_t origin[2] = {0, 0}, ex[2] = {0x10000, 0}, ey[2] = {0, 0x10000};
  w2p.Transform(origin);
  w2p.VecTransform(ex);
  w2p.VecTransform(ey);
  cairo_matrix_t m;
  cairo_matrix_init(&m, ex[0] / 65536.0, ex[1] / 65536.0, ey[0] / 65536.0, ey[1] / 65536.0,
                    origin[0] / 65536.0, origin[1] / 65536.0);
  double const seconds = time_per_iteration(state, [&] {
    cairo_t* cr = cairo_create(s->target);
    for (cairo_surface_t* source : {s->doc_surface, s->layer_surface}) {
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
      cairo_pattern_set_matrix(pattern, &m);
      cairo_pattern_set_filter(pattern, setting.filter);
      cairo_set_operator(cr, source == s->doc_surface ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
      cairo_set_source(cr, pattern);
      cairo_paint(cr);
      cairo_pattern_destroy(pattern);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s->target);
  });
  cairo_seconds[int(state.range(0))] = seconds;
  state.SetLabel(setting.name);
  state.counters["MP/s"] = kViewWidth * kViewHeight / seconds / 1e6;
}

void BM_Redraw(benchmark::State& state) {
  Scene* s = scene();
  if (!s) return state.SkipWithError("raster engine did not start");
  Setting const& setting = kSettings[state.range(0)];
  set_view(*s, setting);
  rasterizer_settings().area_averaging = true;
  double const seconds = time_per_iteration(state, [&] { draw_picture(*s->area, nullptr, nullptr); });
  state.SetLabel(setting.name);
  state.counters["MP/s"] = kViewWidth * kViewHeight / seconds / 1e6;
  if (cairo_seconds.count(int(state.range(0))))
    state.counters["vs_cairo"] = seconds / cairo_seconds[int(state.range(0))];
}

BENCHMARK(BM_Cairo)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
