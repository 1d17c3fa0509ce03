// Drawing a selection path of 2000 points (a star of 1000 spikes) into the selection mask of a
// 4000 x 3000 document, against cairo filling the same path with antialiasing on an A8 surface of
// that size.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BareDocument.h"
#include "picture/model/Canvas.h"
#include "picture/records/Frisket.h"
#include "raster/RIP.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketRendering.h"

namespace {

// Both benchmarks draw the same star: one has render_frisket put it into a document's mask, the
// other has cairo fill it on a bare alpha surface. Its corners are computed before either timed
// loop, and the document with its frisket is built once and shared by later runs. Cairo's loop
// builds its path again on each pass, inside the timing, because cairo_fill consumes the path.
constexpr short kWidth = 4000, kRows = 3000;
constexpr int kSpikes = 1000;

// The star's corners in pixels: spikes out to 1450, valleys in to 600, about the centre.
std::vector<std::pair<double, double>> Star() {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 2 * kSpikes; ++i) {
    // Even i gives a spike, odd i a valley: i = 0 lands on (3450, 1500), i = 1 lies 600 from the
    // centre. With 1500 rows on either side of the centre, the spikes stay 50 pixels inside the
    // picture.
    double const a = M_PI * i / kSpikes, r = (i % 2 ? 600.0 : 1450.0);
    pts.push_back({kWidth / 2.0 + r * std::cos(a), kRows / 2.0 + r * std::sin(a)});
  }
  return pts;
}

struct Document {
  canvas* doc = nullptr;
  frisket* star = nullptr;
  Document() {
    doc = MakeBareDocument(kRows, kWidth, 0xFF000000);
    auto const pts = Star();
    star = new frisket;
    star->flags = kFrisketRendered;
    star->npoints = int16_t(pts.size());
    // Eight bytes hold one x, y pair in 16.16 fixed point. The extra pair repeats the first corner
    // through the modulo below, so npoints says 2000 while 2001 are stored.
    star->points = static_cast<int32_t*>(std::malloc(8 * (pts.size() + 1)));
    for (std::size_t i = 0; i <= pts.size(); ++i) {
      star->points[2 * i] = int32_t(pts[i % pts.size()].first * 65536);
      star->points[2 * i + 1] = int32_t(pts[i % pts.size()].second * 65536);
    }
    frisket_bounds(star);
  }
};

Document& TheDocument() {
  static Document d;
  return d;
}

void BM_RenderFrisket(benchmark::State& state) {
  Document& d = TheDocument();
  Rect changed{};
  for (auto _ : state) {
    render_frisket(d.doc, d.star, false, &changed);
    benchmark::DoNotOptimize(changed);
  }
  if (changed.bottom - changed.top < 2000) state.SkipWithError("the star was not drawn");
}
BENCHMARK(BM_RenderFrisket)->Unit(benchmark::kMillisecond);

void BM_CairoFill(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kRows);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  auto const pts = Star();
  for (auto _ : state) {
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFill)->Unit(benchmark::kMillisecond);

}  // namespace
