// Filling a 4000 x 3000 area with a gradient of points: ramp_scan row by row into a picture-sized
// buffer, against cairo painting an ARGB32 surface of that size with a gradient of the same stops
// (linear against cairo's linear, radial against cairo's radial). Each side fills the whole area
// once per iteration; the results are checked against each other before timing.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "materials/gradients/Gradient.h"
#include "materials/gradients/RampScan.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// One colour stop shared by both sides: position runs from 0 to 1 along the ramp, colour is
// 0xRRGGBB with the top byte zero.
struct Stop {
  double position;
  uint32_t colour;
};
constexpr Stop kStops[] = {{0.0, 0x2B1055}, {0.3, 0xD53A5C}, {0.7, 0xF28C38}, {1.0, 0xFFE29A}};

// Installs the stops as the current gradient and sets the area it fills. ramp_scan is handed no
// gradient, so this has to run before RampFill, and again whenever the type changes.
void MakeGradient(int16_t type) {
  GradientRecord r;
  r.kind = kGradientPoints;
  r.type = type;
  // Positions become 16.16 fixed point, rounded to nearest: 0.3 * 65536 = 19660.8 is stored as
  // 19661.
  for (const Stop& s : kStops) r.points.push_back({0, int32_t(std::lround(s.position * 65536)), s.colour, 0});
  // One transition for each pair of neighbouring points, so four stops give three.
  for (size_t i = 0; i + 1 < std::size(kStops); ++i)
    r.transitions.push_back({kTransitionStraight, kMixRgb, 32768});
  r.count = int16_t(r.points.size());
  set_current_gradient(gradient_record_bytes(r), "bench");
  test_update_ramp();
  // The rectangle goes top, left, bottom, right, hence height before width. The centre (2000,
  // 1500) is the one CairoPattern uses for its radial gradient.
  set_ramp_fill_area(Rect{0, 0, kHeight, kWidth}, kWidth / 2, kHeight / 2);
  rectextents();
}

void RampFill(std::vector<uint32_t>& image) {
  for (short y = 0; y < kHeight; ++y) ramp_scan(image.data() + size_t(y) * kWidth, 0, y, kWidth);
}

cairo_pattern_t* CairoPattern(int16_t type) {
  cairo_pattern_t* p = nullptr;
  if (type == kRampLinear) {
    p = cairo_pattern_create_linear(0, 0, kWidth, 0);
  } else {
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    // The radius is the distance from centre to corner, hypot(2000, 1500) = 2500, so the last stop
    // lands exactly on the corners.
    p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::hypot(cx, cy));
  }
  for (const Stop& s : kStops)
    cairo_pattern_add_color_stop_rgb(p, s.position, ((s.colour >> 16) & 255) / 255.0,
                                     ((s.colour >> 8) & 255) / 255.0, (s.colour & 255) / 255.0);
  return p;
}

void CairoFill(cairo_surface_t* surface, cairo_pattern_t* pattern) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source(cr, pattern);
  // SOURCE replaces what the previous fill left instead of blending with it.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Pending drawing must be finished before SameFill reads the surface's memory directly.
  cairo_surface_flush(surface);
}

// Both sides give the same colours, within the rounding of their tables.
bool SameFill(int16_t type) {
  MakeGradient(type);
  std::vector<uint32_t> ours(size_t(kWidth) * kHeight);
  RampFill(ours);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_pattern_t* pattern = CairoPattern(type);
  CairoFill(surface, pattern);
  const auto* theirs = reinterpret_cast<const uint8_t*>(cairo_image_surface_get_data(surface));
  const int stride = cairo_image_surface_get_stride(surface);
  int worst = 0;
  // Compares a sparse grid, 31 rows by 45 columns or 1395 pixels, so a difference confined to
  // other pixels goes unnoticed.
  for (int y = 0; y < kHeight; y += 97)
    for (int x = 0; x < kWidth; x += 89) {
      uint32_t c;
      // The stride is in bytes and may exceed the row's pixels, so the offset is built in bytes
      // and the pixel copied out.
      std::memcpy(&c, theirs + size_t(y) * stride + size_t(x) * 4, 4);
      const uint32_t o = ours[size_t(y) * kWidth + x];
      // Only the three colour channels count; cairo's top byte holds alpha, 255 for these opaque
      // stops.
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int(c >> shift & 255) - int(o >> shift & 255)));
    }
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(surface);
  return worst <= 6;
}

void BM_RampScan(benchmark::State& state, int16_t type) {
  if (!SameFill(type)) {
    state.SkipWithError("the two fills differ");
    return;
  }
  MakeGradient(type);
  std::vector<uint32_t> image(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    RampFill(image);
    // Together with the clobber below, this keeps the compiler from dropping stores to a buffer
    // nobody reads.
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
  }
}

void BM_Cairo(benchmark::State& state, int16_t type) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_pattern_t* pattern = CairoPattern(type);
  // Surface and pattern are made once outside the loop, so the time covers the context and the
  // paint, not the allocation.
  for (auto _ : state) {
    CairoFill(surface, pattern);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(surface);
}

BENCHMARK_CAPTURE(BM_RampScan, linear, kRampLinear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cairo, linear, kRampLinear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RampScan, radial, kRampRadial)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cairo, radial, kRampRadial)->Unit(benchmark::kMillisecond);

}  // namespace
