// CAALine::LineTo drawing 20,000 seeded random segments (ends anywhere on the picture) into a
// 3000 x 2000 picture at full strength, against cairo stroking each of the same segments one pixel
// wide, antialiased, on an ARGB32 surface of the same size. Both start every pass from a white
// picture, made untimed just before their own pass; the sides alternate so that both meet the same
// load on the machine. The pictures are checked against each other: the same ink overall, and
// nearly no pixel inked on one side that the other left blank. "ratio" is our time over cairo's,
// of wall-clock time summed over the passes; items are segments.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "TimedPass.h"
#include "raster/Picture.h"
#include "raster/math/Geometry.h"
#include "shapes/float/AALine.h"

namespace {

constexpr int kWidth = 3000, kHeight = 2000, kSegments = 20000;
constexpr uint32_t kWhite = 0x00FFFFFFu, kInk = 0x00204060u;

struct Segment {
  float x0, y0, x1, y1;
};

std::vector<Segment> Segments() {
  std::mt19937 random(137);
  std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight);
  std::vector<Segment> out(kSegments);
  for (Segment& s : out) s = {x(random), y(random), x(random), y(random)};
  return out;
}

// How far a pixel's green is from white: ink 0 (white) to 159 (the ink itself).
int Ink(uint32_t pixel) { return 255 - int((pixel >> 8) & 0xFF); }

void BM_AALineVsCairo(benchmark::State& state) {
  const std::vector<Segment> segments = Segments();
  const CRect whole(0, 0, kHeight, kWidth);
  CPicture picture(&whole);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  if (!picture.BaseAddress() || cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    state.SkipWithError("no memory for the pictures");
    return;
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  CRect clip = whole;
  CAALine line;
  line.SetContext(&picture, &clip);

  double ours = 0, theirs = 0;
  for (auto _ : state) {
    picture.Fill(CPixel{kWhite});
    ours += Seconds([&] {
      for (Segment const& s : segments) line.LineTo(s.x0, s.y0, s.x1, s.y1, 65536.0f, kInk);
    });

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_surface_flush(surface);
    cairo_set_source_rgb(cr, 0x20 / 255.0, 0x40 / 255.0, 0x60 / 255.0);
    theirs += Seconds([&] {
      // Our lines cover the pixel whose top-left corner a coordinate names; cairo's centre on the
      // coordinate: its segments move half a pixel across their run to cover the same pixels.
      for (Segment const& s : segments) {
        const bool flat = std::fabs(s.x1 - s.x0) > std::fabs(s.y1 - s.y0);
        const double dx = flat ? 0 : 0.5, dy = flat ? 0.5 : 0;
        cairo_move_to(cr, s.x0 + dx, s.y0 + dy);
        cairo_line_to(cr, s.x1 + dx, s.y1 + dy);
        cairo_stroke(cr);
      }
      cairo_surface_flush(surface);
    });
  }

  // The two pictures of the last pass: the same ink within 5 % overall, and at most 1 % of the
  // inked pixels dark on one side and blank on the other.
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  double inkOurs = 0, inkTheirs = 0;
  long inked = 0, oneSided = 0;
  for (short y = 0; y < kHeight; ++y) {
    const CPixel* row = picture.RowPointer(y);
    const auto* theirRow = reinterpret_cast<const uint32_t*>(data + long(y) * stride);
    for (int x = 0; x < kWidth; ++x) {
      const int a = Ink(row[x].v), b = Ink(theirRow[x]);
      inkOurs += a, inkTheirs += b;
      inked += a > 0 || b > 0;
      oneSided += (a >= 80 && b <= 4) || (b >= 80 && a <= 4);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  const double n = double(state.iterations());
  state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
  state.counters["ours_ms"] = ours * 1e3 / n;
  state.counters["cairo_ms"] = theirs * 1e3 / n;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0.0;
  state.counters["ink_ratio"] = inkTheirs > 0 ? inkOurs / inkTheirs : 0.0;
  state.counters["one_sided_pct"] = inked > 0 ? 100.0 * double(oneSided) / double(inked) : 0.0;
  if (inkTheirs <= 0 || std::fabs(inkOurs / inkTheirs - 1) > 0.05 || oneSided * 100 > inked)
    state.SkipWithError("the lines drawn differ from cairo's");
}

BENCHMARK(BM_AALineVsCairo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
