// The stroke outliner: the two offset paths of each path with its joins and caps, as edges for the
// scan converter, as a selection path and as the stroke hit test; and the fill hit tests. Strokes
// are held against cairo's stroke extents and cairo_in_stroke.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ScopedRestore.h"
#include "picture/records/Frisket.h"
#include "picture/records/OffsetAffine2D.h"
#include "selection/paths/FrisketQueues.h"
#include "shape_fixture.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/ShapeOutline.h"
#include "shapes/ShapesState.h"
#include "text_outline/ScanConverter.h"

namespace {

using namespace shapetest;
using stroke_outline::pt_in_outline;
using stroke_outline::pt_in_shape;

// Tests the stroke outliner through its three outputs: edges sent to a scan converter, a selection
// path, and the hit test pt_in_outline. Most tests build an open or closed polyline, give it
// stroke settings and compare the result with offsets worked out by hand, or with cairo's stroke
// of the same polyline. The fill hit tests and the crossing count get tables of points. The last
// test refuses one allocation after another through shapes_state. cap_join packs two settings in
// one byte, the cap in the low four bits.
constexpr uint8_t kButt = 0, kRound = 1, kSquare = 2;
// The join sits in the high four bits, so cap | join gives the byte a shape stores; shifted down,
// the values are 0, 1 and 2.
constexpr uint8_t kMiter = 0x00, kRoundJoin = 0x10, kBevel = 0x20;

// Returns the shape it was given, so that a test can build it, stroke it and hand it to its owner
// in one expression.
shape* stroked(shape* s, double width, uint8_t cap_join, double limit = 10.0) {
  s->flags |= kCruiserStroked;
  s->stroke_width = px(width);
  s->cap_join = cap_join;
  s->miter_limit = px(limit);
  return s;
}

struct FrisketDeleter {
  void operator()(frisket* f) const { freefrisket(f); }
};
using FrisketPtr = std::unique_ptr<frisket, FrisketDeleter>;

std::vector<pt> points_of(frisket const* f) {
  std::vector<pt> out;
  // Runs to npoints inclusive, because the path stores its first point again after the last one; x
  // and y alternate in one flat array.
  for (int i = 0; i <= f->npoints; ++i) out.push_back({f->points[2 * i], f->points[2 * i + 1]});
  return out;
}

// A slack of 1 is 1/65536 pixel on each axis, room for a rounding step in the offset arithmetic.
bool has_point(std::vector<pt> const& pts, pt p, int32_t slack = 1) {
  return std::any_of(pts.begin(), pts.end(),
                     [&](pt q) { return std::abs(q.x - p.x) <= slack && std::abs(q.y - p.y) <= slack; });
}

// Collects the edges of a render walk.
class EdgeRecorder : public CScanConverterBase {
 public:
  struct Edge {
    int32_t x0, y0, x1, y1;
  };
  std::vector<Edge> edges;
  bool StartRender(bool, long, long) override { return true; }
  bool AddEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
    edges.push_back({x0, y0, x1, y1});
    return true;
  }
  bool AddEdge(float, float, float, float) override { return false; }
  bool Render(void*, ScanSpanProc) override { return false; }
};

class StrokeOutline : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(init_bez()); }
};

TEST(StrokeOutlineSteps, RoundPiecesFollowTheHalfWidth) {
  struct Case {
    double width, k;
    int steps;
  } const cases[] = {
      {0, stroke_outline::kFineStep, 8},       {0, stroke_outline::kCoarseStep, 8},
      {3, stroke_outline::kFineStep, 10},      {3, stroke_outline::kCoarseStep, 8},
      {100, stroke_outline::kFineStep, 62},    {100, stroke_outline::kCoarseStep, 31},
      {10000, stroke_outline::kFineStep, 100},
  };
  for (Case const& c : cases) {
    // The half width is taken in 16.16 first and then turned into pixels: width 3 gives 98304, or
    // 1.5. The table shows both limits, 8 steps even at width 0 and no more than 100 at width
    // 10000.
    double const half = double(px(c.width) / 2) / 65536.0;
    EXPECT_EQ(stroke_outline::arc_steps(half, c.k), c.steps) << "width " << c.width << " k " << c.k;
  }
}

TEST_F(StrokeOutline, TwoPointLinesTakeTheirCaps) {
  // A horizontal line from (10, 10) to (20, 10), 3 pixels wide.
  struct Case {
    uint8_t cap;
    double left, right;
    int points;  // of the closed selection path
  } const cases[] = {
      {kButt, 10, 20, 4},
      {kSquare, 8.5, 21.5, 4},
      {kRound, 8.5, 21.5, 12},  // each end a half circle of 5 steps: 4 points between its offsets
  };
  for (Case const& c : cases) {
    std::unique_ptr<shape> s(stroked(polygon({{px(10), px(10)}, {px(20), px(10)}}, true), 3, c.cap));
    FrisketPtr f(outline_frisket(s.get()));
    ASSERT_TRUE(f) << int(c.cap);
    EXPECT_EQ(f->npoints, c.points) << int(c.cap);
    std::vector<pt> const pts = points_of(f.get());
    int32_t lo_x = INT32_MAX, hi_x = INT32_MIN, lo_y = INT32_MAX, hi_y = INT32_MIN;
    for (pt p : pts) {
      lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
      lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
    }
    EXPECT_EQ(lo_y, px(8.5));
    EXPECT_EQ(hi_y, px(11.5));
    if (c.cap == kRound) {
      // The arcs cut the corners of the half circles: every point lies on the band's edge.
      for (pt p : pts) {
        double const cx = p.x < px(15) ? 10 : 20;
        double const r = std::hypot(p.x / 65536.0 - cx, p.y / 65536.0 - 10);
        if (std::abs(p.x / 65536.0 - cx) > 1e-3) {
          EXPECT_NEAR(r, 1.5, 1e-4);
        }
      }
      // Five equal steps over a half circle put no point at its tip: the outermost lie 72 degrees
      // from the vertical, 1.5 x sin 72 = 1.43 pixels out from the centre. The extent therefore
      // stays within 8.5 and 21.5 without reaching them.
      EXPECT_GT(lo_x, px(8.5) - 2);
      EXPECT_LT(hi_x, px(21.5) + 2);
    } else {
      EXPECT_EQ(lo_x, px(c.left));
      EXPECT_EQ(hi_x, px(c.right));
    }
    EXPECT_EQ(pts.front(), pts.back()) << "the path closes";
    EXPECT_EQ(f->opacity, 65535);
    EXPECT_EQ(f->flags & 0x2802, 0x2802);
  }
}

TEST_F(StrokeOutline, RightAnglesTakeAMiterWithinTheLimitAndABevelBeyondIt) {
  // Along +x, then down +y: the right side of the path is the outer side of the corner.
  struct Case {
    uint8_t join;
    // The limit is compared with the tip's distance from the corner over the half width, here
    // sqrt(2) / 1 = 1.41421. That is 92681.9 in 16.16 and rounds to 92682, so a limit equal to it
    // still gives a miter and one step less gives a bevel.
    double limit;
    bool sharp_tip;  // (11, -1)
    bool bevel;      // (10, -1) and (11, 0) both: the plain offsets, where a bevel or an arc runs
  } const cases[] = {
      {kMiter, 7.0, true, false},
      {kMiter, 1.0, false, true},
      {kMiter, 92682 / 65536.0, true, false},  // r = round(sqrt(2) x 65536) is within
      {kMiter, 92681 / 65536.0, false, true},
      {kBevel, 7.0, false, true},
      {kRoundJoin, 7.0, false, true},
  };
  for (Case const& c : cases) {
    std::unique_ptr<shape> s(
        stroked(polygon({{0, 0}, {px(10), 0}, {px(10), px(10)}}, true), 2, uint8_t(kButt | c.join), c.limit));
    FrisketPtr f(outline_frisket(s.get()));
    ASSERT_TRUE(f);
    std::vector<pt> const pts = points_of(f.get());
    EXPECT_EQ(has_point(pts, {px(11), px(-1)}), c.sharp_tip) << int(c.join) << " " << c.limit;
    EXPECT_EQ(has_point(pts, {px(10), px(-1)}) && has_point(pts, {px(11), 0}), c.bevel)
        << int(c.join) << " " << c.limit;
    // On the inner side the offsets y = 1 and x = 9 cross at (9, 1) whatever the join, so this
    // point is expected in every row.
    EXPECT_TRUE(has_point(pts, {px(9), px(1)})) << "the inner corner meets at the miter point";
    if (c.join == kRoundJoin) {
      int on_arc = 0;
      // In this quadrant, right of and above the corner, the points of a round join lie on a
      // circle of radius 1, the half width, around (10, 0).
      for (pt p : pts)
        if (p.x > px(10) && p.y < 0) {
          ++on_arc;
          EXPECT_NEAR(std::hypot(p.x / 65536.0 - 10, p.y / 65536.0), 1.0, 1e-4);
        }
      EXPECT_GT(on_arc, 0);
    }
  }
}

TEST_F(StrokeOutline, ATurnBackAddsThePlainOffsetsAndNoJoin) {
  // At a full turn the offsets on each side are parallel, so no miter point exists. Even a limit
  // as generous as 100 must leave just the two offsets at the turn, (10, -1) and (10, 1).
  std::unique_ptr<shape> s(stroked(polygon({{0, 0}, {px(10), 0}, {px(5), 0}}, true), 2, kButt | kMiter, 100));
  FrisketPtr f(outline_frisket(s.get()));
  ASSERT_TRUE(f);
  for (pt p : points_of(f.get())) EXPECT_LE(p.x, px(10)) << "no miter spike past the turn";
  EXPECT_TRUE(has_point(points_of(f.get()), {px(10), px(-1)}));
  EXPECT_TRUE(has_point(points_of(f.get()), {px(10), px(1)}));
}

TEST_F(StrokeOutline, AZeroWidthStrokeCoincidesWithTheOutline) {
  std::unique_ptr<shape> s(stroked(rectangle(px(2), px(3), px(12), px(9)), 0, kRound | kRoundJoin));
  EdgeRecorder rec;
  COffsetAffine2D identity;
  OutlineSegments(s.get(), identity, Rect{0, 0, 20, 20}, &rec);
  ASSERT_FALSE(rec.edges.empty());
  for (auto const& e : rec.edges)
    for (pt p : {pt{e.x0, e.y0}, pt{e.x1, e.y1}}) {
      // With a half width of 0 both offset paths and the round joins fall onto the rectangle
      // itself, so each end of an edge must share a coordinate with one of its sides.
      bool const on_side = p.x == px(2) || p.x == px(12) || p.y == px(3) || p.y == px(9);
      EXPECT_TRUE(on_side) << p.x / 65536.0 << ", " << p.y / 65536.0;
    }
}

TEST_F(StrokeOutline, ASinglePointMakesNothing) {
  // Three equal anchors give no direction to offset from, so even round caps of width 4 make no
  // dot, and the hit test fails at the very point.
  std::unique_ptr<shape> s(stroked(polygon({{px(5), px(5)}, {px(5), px(5)}, {px(5), px(5)}}), 4, kRound));
  EdgeRecorder rec;
  OutlineSegments(s.get(), COffsetAffine2D{}, Rect{0, 0, 20, 20}, &rec);
  EXPECT_TRUE(rec.edges.empty());
  EXPECT_EQ(outline_frisket(s.get()), nullptr);
  int32_t const at[2] = {px(5), px(5)};
  EXPECT_FALSE(pt_in_outline(at, s.get()));
}

TEST_F(StrokeOutline, RenderEdgesAreMovedByTheTransformAndTheRectangle) {
  std::unique_ptr<shape> s(stroked(polygon({{px(10), px(10)}, {px(20), px(10)}}, true), 2, kButt));
  EdgeRecorder rec;
  COffsetAffine2D doubled;
  doubled.Init(px(2), 0, 0, px(2), 0, 0, 0, 0);
  // Rect lists top before left, so 5 comes off y and 15 off x, after the doubling. The transform
  // scales the stroke's width too: its y range of 9 to 11 becomes 18 to 22 and then 13 to 17.
  OutlineSegments(s.get(), doubled, Rect{5, 15, 100, 100}, &rec);
  int32_t lo_x = INT32_MAX, hi_x = INT32_MIN, lo_y = INT32_MAX, hi_y = INT32_MIN;
  for (auto const& e : rec.edges)
    for (pt p : {pt{e.x0, e.y0}, pt{e.x1, e.y1}}) {
      lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
      lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
    }
  EXPECT_EQ(lo_x, px(2 * 10 - 15));
  EXPECT_EQ(hi_x, px(2 * 20 - 15));
  EXPECT_EQ(lo_y, px(2 * 9 - 5));
  EXPECT_EQ(hi_y, px(2 * 11 - 5));
  // The edges form closed loops: every end point is met once as a start and once as an end.
  int64_t balance = 0;
  for (auto const& e : rec.edges) balance += int64_t(e.x1) - e.x0 + int64_t(e.y1) - e.y0;
  EXPECT_EQ(balance, 0);
}

TEST(StrokeCrossings, TheLowerEndAndPointsOnTheEdgeCountNoCrossing) {
  // The edge from b to a; the ray from p runs towards +x.
  struct Case {
    char const* what;
    pt p, a, b;
    int crossing;
  } const cases[] = {
      {"left of an upward edge", {px(5), px(5)}, {px(10), 0}, {px(10), px(10)}, 1},
      {"left of a downward edge", {px(5), px(5)}, {px(10), px(10)}, {px(10), 0}, -1},
      {"right of the edge", {px(15), px(5)}, {px(10), 0}, {px(10), px(10)}, 0},
      {"at the larger y", {px(5), px(10)}, {px(10), 0}, {px(10), px(10)}, 1},
      {"at the smaller y", {px(5), 0}, {px(10), 0}, {px(10), px(10)}, 0},
      {"below both ends", {px(5), px(11)}, {px(10), 0}, {px(10), px(10)}, 0},
      {"a horizontal edge", {px(5), px(5)}, {px(10), px(5)}, {px(20), px(5)}, 0},
      {"on a slanted edge", {px(5), px(5)}, {0, 0}, {px(10), px(10)}, 0},
      {"left of a slanted edge", {px(4), px(5)}, {0, 0}, {px(10), px(10)}, 1},
      {"right of a slanted edge", {px(6), px(5)}, {0, 0}, {px(10), px(10)}, 0},
      {"far, left of a long edge", {px(-300), px(250)}, {0, 0}, {px(10), px(500)}, 1},
      {"far, right of a long edge", {px(300), px(250)}, {0, 0}, {px(10), px(500)}, 0},
  };
  // An edge takes in its larger y and leaves out its smaller one, so a ray through an anchor where
  // two edges meet going the same way counts once, not twice. The sign gives the edge's direction,
  // which lets a winding number be summed. In the far rows a product of two coordinate differences
  // passes 32 bits: 300 x 65536 alone is about 19.7 million.
  for (Case const& c : cases) {
    int32_t const p[2] = {c.p.x, c.p.y}, a[2] = {c.a.x, c.a.y}, b[2] = {c.b.x, c.b.y};
    EXPECT_EQ(stroke_outline::findcrossing(p, a, b), c.crossing) << c.what;
  }
}

TEST_F(StrokeOutline, FillTestsCloseOpenPathsAndHonourTheRule) {
  // A triangle left open: its fill is closed by a line back to the first anchor.
  std::unique_ptr<shape> open_triangle(polygon({{0, 0}, {px(20), 0}, {px(20), px(20)}}, true));
  // A figure of eight crossing itself: its middle is covered twice the same way.
  std::unique_ptr<shape> bow(polygon({{0, 0}, {px(20), px(20)}, {px(20), 0}, {0, px(20)}}));
  std::unique_ptr<shape> loops(polygon({{0, 0},
                                        {px(30), 0},
                                        {px(30), px(30)},
                                        {0, px(30)},
                                        {0, 0},
                                        {px(30), 0},
                                        {px(30), px(30)},
                                        {0, px(30)}}));
  struct Case {
    char const* what;
    shape* s;
    double x, y;
    bool even_odd;
    bool inside;
  } const cases[] = {
      {"inside the closed-off triangle", open_triangle.get(), 15, 5, false, true},
      {"beyond its closing line", open_triangle.get(), 5, 15, false, false},
      {"in a lobe of the bow", bow.get(), 3, 10, false, true},
      {"between the lobes", bow.get(), 10, 3, false, false},
      {"outside the bow", bow.get(), 25, 10, false, false},
      {"twice around, non-zero", loops.get(), 15, 15, false, true},
      {"twice around, even-odd", loops.get(), 15, 15, true, false},
  };
  // The bow's sides cross at (10, 10), which makes a left and a right lobe; (3, 10) lies in the
  // left one and (10, 3) above the crossing, in neither.
  for (Case const& c : cases) {
    // Rows share shapes, so the flag is written both ways each time. The square of loops is traced
    // twice: a winding of 2 is inside under the non-zero rule and outside under even-odd, as 2 is
    // even.
    c.s->flags = c.even_odd ? (c.s->flags | kShapeEvenOdd) : (c.s->flags & ~kShapeEvenOdd);
    int32_t const p[2] = {px(c.x), px(c.y)};
    EXPECT_EQ(pt_in_shape(p, c.s), c.inside) << c.what;
    EXPECT_EQ(stroke_outline::pt_in_shape_select(p, c.s), c.inside) << c.what;
  }
}

TEST_F(StrokeOutline, AHoleIsOutsideTheFillAndItsEdgeIsOnTheStroke) {
  shape* hole = rectangle(px(20), px(20), px(80), px(80));
  std::unique_ptr<shape> s(stroked(rectangle(0, 0, px(100), px(100)), 4, kButt | kMiter));
  insqueue(s->subshapes.prev, hole);
  // The hole is linked in first, so that the call finds it under its parent. Both rectangles wind
  // alike as built, which would give a winding of 2 in the hole; opposite directions bring it to
  // 0, outside under the non-zero rule.
  orient_shape(s.get(), 1);
  struct Case {
    double x, y;
    bool fill, stroke;
  } const cases[] = {
      {10, 50, true, false}, {50, 50, false, false}, {1, 50, true, true},
      {21, 50, false, true}, {19, 50, true, true},   {150, 50, false, false},
  };
  // Half the width is 2, so the band around the hole's edge at x = 20 runs from 18 to 22: 19 is on
  // both the fill and the stroke, 21 on the stroke alone.
  for (Case const& c : cases) {
    int32_t const p[2] = {px(c.x), px(c.y)};
    EXPECT_EQ(pt_in_shape(p, s.get()), c.fill) << c.x << ", " << c.y;
    EXPECT_EQ(pt_in_outline(p, s.get()), c.stroke) << c.x << ", " << c.y;
  }
}

// cairo's stroke of the same polyline, for comparison.
struct CairoStroke {
  // The surface can be tiny because cairo_in_stroke works from the path and ignores the surface's
  // size. It is declared before cr, whose initializer uses it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(surface);
  CairoStroke(std::vector<pt> const& pts, bool closed, double width, uint8_t cap_join, double limit) {
    // With no current point yet, the first cairo_line_to acts as a move, so the path needs no
    // separate start.
    for (pt p : pts) cairo_line_to(cr, p.x / 65536.0, p.y / 65536.0);
    if (closed) cairo_close_path(cr);
    cairo_set_line_width(cr, width);
    static cairo_line_cap_t const caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    cairo_set_line_cap(cr, caps[cap_join & 0xF]);
    int const join = cap_join >> 4;
    cairo_set_line_join(cr, join == 1   ? CAIRO_LINE_JOIN_ROUND
                            : join == 2 ? CAIRO_LINE_JOIN_BEVEL
                                        : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, limit);
  }
  ~CairoStroke() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  bool in(double x, double y) { return cairo_in_stroke(cr, x, y); }
};

TEST_F(StrokeOutline, StrokesAgreeWithCairo) {
  struct Case {
    char const* what;
    std::vector<pt> pts;
    bool closed;
    double width;
    uint8_t cap_join;
  } const cases[] = {
      {"zigzag, miter, butt",
       {{px(10), px(40)}, {px(30), px(10)}, {px(50), px(40)}, {px(70), px(12)}},
       false,
       6,
       kButt | kMiter},
      {"zigzag, bevel, square",
       {{px(10), px(40)}, {px(30), px(10)}, {px(50), px(40)}, {px(70), px(12)}},
       false,
       6,
       kSquare | kBevel},
      {"pentagon, round",
       {{px(40), px(5)}, {px(75), px(30)}, {px(60), px(70)}, {px(20), px(70)}, {px(5), px(30)}},
       true,
       8,
       kButt | kRoundJoin},
      {"open hook, round caps",
       {{px(10), px(10)}, {px(60), px(15)}, {px(40), px(60)}},
       false,
       10,
       kRound | kMiter},
  };
  for (Case const& c : cases) {
    auto* s = new shape;
    size_t const n = c.pts.size();
    // Both control points lie on the segment's ends, which makes it straight; the remainder joins
    // the last point to the first.
    for (size_t i = 0; i < n; ++i) s->points.push_back(record(c.pts[i], c.pts[i], c.pts[(i + 1) % n]));
    std::unique_ptr<shape> held(stroked(finish(s, !c.closed), c.width, c.cap_join, 10));
    CairoStroke cairo(c.pts, c.closed, c.width, c.cap_join, 10);
    int compared = 0, differ = 0;
    for (double y = 0.25; y < 80; y += 0.75)
      for (double x = 0.25; x < 80; x += 0.75) {
        // Points near the band's edge are left out: round pieces are polygons here.
        bool const expected = cairo.in(x, y);
        // Probes 0.6 off on both axes, about 0.85 away diagonally, must all agree with the middle;
        // otherwise the point is too close to the edge for a polygon and a true arc to be
        // compared, and is skipped.
        bool near_edge = false;
        for (double dx : {-0.6, 0.6})
          for (double dy : {-0.6, 0.6}) near_edge = near_edge || cairo.in(x + dx, y + dy) != expected;
        if (near_edge) continue;
        int32_t const p[2] = {px(x), px(y)};
        ++compared;
        if (pt_in_outline(p, held.get()) != expected) {
          ++differ;
          ADD_FAILURE() << c.what << ": (" << x << ", " << y << ") cairo says " << expected;
          if (differ > 5) break;
        }
      }
    // The grid has 107 x 107 samples; this makes sure that the skipping has not left the
    // comparison with next to nothing.
    EXPECT_GT(compared, 1000) << c.what;
    // The selection path of the stroke spans cairo's stroke extents.
    FrisketPtr f(outline_frisket(held.get()));
    ASSERT_TRUE(f) << c.what;
    double x1, y1, x2, y2;
    cairo_stroke_extents(cairo.cr, &x1, &y1, &x2, &y2);
    int32_t lo_x = INT32_MAX, hi_x = INT32_MIN, lo_y = INT32_MAX, hi_y = INT32_MIN;
    for (frisket* part : {f.get()}) {
      for (pt p : points_of(part)) {
        lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
        lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
      }
    }
    double const slack = 0.25;  // a polygon's corners inside a circle
    EXPECT_NEAR(lo_x / 65536.0, x1, slack) << c.what;
    EXPECT_NEAR(lo_y / 65536.0, y1, slack) << c.what;
    EXPECT_NEAR(hi_x / 65536.0, x2, slack) << c.what;
    EXPECT_NEAR(hi_y / 65536.0, y2, slack) << c.what;
  }
}

TEST_F(StrokeOutline, AClosedStrokeMakesARingWhoseHoleIsTheInnerOffset) {
  // Half the width is 2, so the outer path runs from 8 to 52 in x, and the inner one, from 12 to
  // 48, hangs in its holes.
  std::unique_ptr<shape> s(stroked(rectangle(px(10), px(10), px(50), px(40)), 4, kButt | kMiter));
  s->name = std::string("Ring");
  FrisketPtr f(outline_frisket(s.get()));
  ASSERT_TRUE(f);
  // Asserted before next is used: the next of an empty ring is its own head, which is no frisket.
  ASSERT_FALSE(emptyqueue(&f->holes));
  auto* inner = static_cast<frisket*>(f->holes.next);
  EXPECT_EQ(inner->flags & 0x2800, 0x2800);
  EXPECT_EQ(f->bounds.min_a, px(8));
  EXPECT_EQ(f->bounds.max_a, px(52));
  // The name is stored with its length in the first byte, so the text starts one byte further on
  // and is read with an explicit length.
  EXPECT_EQ(f->name[0], 4);
  EXPECT_EQ(std::string(reinterpret_cast<char const*>(f->name + 1), 4), "Ring");
}

// Fails the allocation numbered `deny_at` of the shape engine's stores.
int denied_calls = 0, deny_at = 0;
// Counts first and then compares, so the calls are numbered from 1 and a deny_at of 0 refuses
// none.
bool deny_nth(std::size_t) { return ++denied_calls == deny_at; }

TEST_F(StrokeOutline, OutOfMemoryAnywhereMakesNoPathAndLeaksNothing) {
  // Puts shapes_state back at the end of the test, so that deny_nth does not stay in place for
  // later ones.
  ScopedRestore<ShapesState> restore(shapes_state);
  std::unique_ptr<shape> closed(stroked(rectangle(px(10), px(10), px(50), px(40)), 4, kButt | kMiter));
  // Thirty-odd points each side make the buffers grow once.
  auto* long_line = new shape;
  for (int i = 0; i < 70; ++i)
    long_line->points.push_back(record({px(i), px(i % 2)}, {px(i), px(i % 2)}, {px(i + 1), px((i + 1) % 2)}));
  std::unique_ptr<shape> open(stroked(finish(long_line, true), 2, kButt | kMiter));
  for (shape* s : {closed.get(), open.get()}) {
    shapes_state.deny_memory = deny_nth;
    int total = 0;
    denied_calls = 0, deny_at = 0;
    // With nothing refused, this run counts the allocations an outline takes; the loop below then
    // repeats it once for each and refuses that one. Each refusal has to give null, as no
    // allocation is treated as optional.
    FrisketPtr whole(outline_frisket(s));
    ASSERT_TRUE(whole);
    total = denied_calls;
    ASSERT_GT(total, 2);
    for (int n = 1; n <= total; ++n) {
      denied_calls = 0, deny_at = n;
      FrisketPtr f(outline_frisket(s));
      EXPECT_EQ(f, nullptr) << "allocation " << n << " of " << total;
    }
  }
}

}  // namespace
