// render_shape of a closed wavy star of 400 curved segments across 2000 x 2000 with one hole, its
// fill and its stroke (12 pixels wide, round joins, and again with miter joins), against cairo
// filling and stroking the same curves with default antialiasing on an ARGB32 surface.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "picture/model/Shape.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/ShapeRender.h"
#include "text_outline/OutlineState.h"
#include "text_outline/ScanConverter.h"

namespace {

// Times one outline through two renderers, with the curves computed once as doubles and held in a
// shared scene. For render_shape they are converted to fixed-point shapes, the hole linked under
// the star; for cairo they are replayed as path calls on every pass. Width, miter limit and joins
// are set to the same values on both sides, and each benchmark function only picks fill or stroke
// and a join.
constexpr short kSide = 2000;
constexpr int kSegments = 400;

struct Cubic {
  double x0, y0, x1, y1, x2, y2;  // anchor, control after it, control before the next anchor
};

// The star's segments: anchors alternately at radius 950 and 700, each curve leaving and entering
// along the circle's tangent, so the outline waves.
std::vector<Cubic> Star(double cx, double cy, double outer, double inner, int n) {
  std::vector<Cubic> out;
  // A handle is 0.4 of the angle between anchors, later scaled by the radius: with n = 400 the
  // step is about 0.0157 radians, so at radius 950 the control point sits about 6 pixels from its
  // anchor.
  double const step = 2 * M_PI / n, handle = 0.4 * step;
  for (int i = 0; i < n; ++i) {
    double const a = step * i, b = step * (i + 1);
    // The radii alternate by index, so n must be even for the outline to close: with n = 400 the
    // last curve starts at the inner radius and ends at the outer one, where the first began.
    double const r0 = i % 2 ? inner : outer, r1 = (i + 1) % 2 ? inner : outer;
    double const x0 = cx + r0 * std::cos(a), y0 = cy + r0 * std::sin(a);
    double const x3 = cx + r1 * std::cos(b), y3 = cy + r1 * std::sin(b);
    // The tangent at angle a is (-sin a, cos a). The first control goes forward along it from the
    // start and the second goes back along it from the end, so neighbouring curves share a
    // direction at their common anchor.
    out.push_back({x0, y0, x0 - r0 * handle * std::sin(a), y0 + r0 * handle * std::cos(a),
                   x3 + r1 * handle * std::sin(b), y3 - r1 * handle * std::cos(b)});
  }
  return out;
}

shape* ShapeOf(std::vector<Cubic> const& segs) {
  auto* s = new shape;
  // Pixels to 16.16 fixed point, rounded to the nearest unit: 1.5 becomes 98304.
  auto fx = [](double v) { return int32_t(std::lround(v * 65536)); };
  for (Cubic const& c : segs) {
    control_point p;
    p.flags = kSegmentBezier | kCornerPoint;
    p.anchor[0] = fx(c.x0), p.anchor[1] = fx(c.y0);
    p.wing1[0] = fx(c.x1), p.wing1[1] = fx(c.y1);
    p.wing2[0] = fx(c.x2), p.wing2[1] = fx(c.y2);
    s->points.push_back(p);
  }
  s->point_count = short(segs.size());
  // A copy of the first point closes the outline, so the last segment finds its end anchor one
  // place past it. point_count leaves the copy out: 400 counted, 401 stored.
  s->points.push_back(s->points.front());
  return s;
}

// Members initialise in declaration order, so star must stay above s, which is built from it. The
// global the_scan_converter only borrows the pointer that converter owns, and the scene therefore
// has to outlive all rendering.
struct Scene {
  std::vector<Cubic> star = Star(kSide / 2.0, kSide / 2.0, 950, 700, kSegments);
  std::vector<Cubic> hole = Star(kSide / 2.0, kSide / 2.0, 300, 300, 8);
  std::unique_ptr<CScanConverter> converter{CScanConverter::Create()};
  std::unique_ptr<shape> s{ShapeOf(star)};
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSide) * kSide, 0x00FFFFFF);
  Scene() {
    if (!converter || !init_bez() || !init_render_shape()) std::abort();
    the_scan_converter = converter.get();
    // The hole is linked in before the shape is oriented and its bounds are computed, so both
    // calls are given the complete shape.
    insqueue(s->subshapes.prev, ShapeOf(hole));
    orient_shape(s.get(), 1);
    s->flags |= kCruiserFilled | kCruiserStroked;
    s->fill_color = 0x00336699;
    s->stroke_color = 0x00993311;
    s->stroke_width = 12 << 16;
    s->miter_limit = 10 << 16;
    recompute_shape_bounds(s.get());
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Render(benchmark::State& state, bool stroke, uint8_t join) {
  Scene& scene = TheScene();
  // The join code sits in the high four bits, so 1 is stored as 0x10 and the low four bits become
  // zero. The scene is shared, so each run sets its own join and then recomputes the bounds, as a
  // stroke's reach can depend on its join.
  scene.s->cap_join = uint8_t(join << 4);
  recompute_shape_bounds(scene.s.get());
  Rect src{0, 0, kSide, kSide};
  for (auto _ : state) {
    shape_render::render_shape(scene.s.get(), &src, 1, scene.pixels.data(), kSide, kSide, &src, stroke, false,
                               false);
    benchmark::DoNotOptimize(scene.pixels.data());
  }
  if (scene.pixels[size_t(kSide / 2) * kSide + 200] == 0x00FFFFFF) state.SkipWithError("nothing was drawn");
}

void BM_RenderShapeFill(benchmark::State& state) { Render(state, false, 0); }
void BM_RenderShapeStrokeRound(benchmark::State& state) { Render(state, true, 1); }
void BM_RenderShapeStrokeMiter(benchmark::State& state) { Render(state, true, 0); }
BENCHMARK(BM_RenderShapeFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderShapeStrokeRound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderShapeStrokeMiter)->Unit(benchmark::kMillisecond);

void Path(cairo_t* cr, std::vector<Cubic> const& segs) {
  cairo_move_to(cr, segs[0].x0, segs[0].y0);
  for (size_t i = 0; i < segs.size(); ++i) {
    Cubic const& c = segs[i];
    // The end of each curve is the next segment's anchor; the modulo brings the last curve back to
    // segs[0].
    Cubic const& next = segs[(i + 1) % segs.size()];
    cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, next.x0, next.y0);
  }
  cairo_close_path(cr);
}

void Cairo(benchmark::State& state, bool stroke, cairo_line_join_t join) {
  Scene& scene = TheScene();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_line_width(cr, 12);
  cairo_set_line_join(cr, join);
  cairo_set_miter_limit(cr, 10);
  // The same colour as the scene's fill, 0x00336699: 0x33 is 51, and 51 / 255 = 0.2.
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
  for (auto _ : state) {
    cairo_new_path(cr);
    Path(cr, scene.star);
    Path(cr, scene.hole);
    if (stroke) cairo_stroke(cr);
    else cairo_fill(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void BM_CairoFill(benchmark::State& state) { Cairo(state, false, CAIRO_LINE_JOIN_MITER); }
void BM_CairoStrokeRound(benchmark::State& state) { Cairo(state, true, CAIRO_LINE_JOIN_ROUND); }
void BM_CairoStrokeMiter(benchmark::State& state) { Cairo(state, true, CAIRO_LINE_JOIN_MITER); }
BENCHMARK(BM_CairoFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoStrokeRound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoStrokeMiter)->Unit(benchmark::kMillisecond);

}  // namespace
