// The bezier form of selection paths: flattening (held against exact de Casteljau points), the
// point-inside test and bounds that read the form, the cleaning of an outline and the spline fit,
// and the fit's failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "ScopedRestore.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "shape_fixture.h"
#include "shapes/FrisketBezier.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapesState.h"

namespace {

using shapetest::px;

struct FrisketDeleter {
  void operator()(frisket* f) const { freefrisket(f); }
};
using FrisketPtr = std::unique_ptr<frisket, FrisketDeleter>;

// A point in pixels. px() turns it into the 16.16 fixed point that the frisket stores, and
// dividing by 65536 turns it back.
struct P {
  double x, y;
};

// One record of the form: an anchor, the control point leaving it, and the control point arriving
// at the next anchor. The curve's end is the anchor of the following record.
struct Seg {
  P anchor, c1, c2;
  uint32_t kind = kBezierSegment;
};

// Builds a path that exists only as bezier records. No outline is made, so f->points stays null
// until bezier_to_frisket succeeds.
FrisketPtr form(std::vector<Seg> const& segs, bool closed = true) {
  FrisketPtr f(new frisket);
  f->nbez = int16_t(segs.size());
  f->bez = static_cast<uint8_t*>(std::malloc(kBezierRecordBytes * segs.size()));
  for (size_t i = 0; i < segs.size(); ++i) {
    uint8_t* rec = f->bez + kBezierRecordBytes * i;
    // After the four bytes of the kind come six 32-bit words: anchor, first and second control
    // point, x before y. They are copied with memcpy because the records live in a plain byte
    // buffer.
    int32_t const w[6] = {px(segs[i].anchor.x), px(segs[i].anchor.y), px(segs[i].c1.x),
                          px(segs[i].c1.y),     px(segs[i].c2.x),     px(segs[i].c2.y)};
    std::memcpy(rec, &segs[i].kind, 4);
    std::memcpy(rec + 4, w, sizeof w);
  }
  f->flags = uint16_t(kFrisketControlPoints | (closed ? kFrisketBezierClosed : 0));
  return f;
}

// A straight-sided form: each record's control points on its ends.
std::vector<Seg> lines(std::vector<P> const& pts) {
  std::vector<Seg> out;
  for (size_t i = 0; i < pts.size(); ++i) out.push_back({pts[i], pts[i], pts[(i + 1) % pts.size()]});
  return out;
}

// Builds the opposite kind of path, a polygon without bezier records, which is what the cleaning
// and the fit take as input.
FrisketPtr outline(std::vector<P> const& pts) {
  FrisketPtr f(new frisket);
  f->npoints = int16_t(pts.size());
  // Eight bytes hold one x, y pair. There is room for one pair more than npoints counts, and the
  // loop below fills it with the first point again to close the outline.
  f->points = static_cast<int32_t*>(std::malloc(8 * (pts.size() + 1)));
  for (size_t i = 0; i <= pts.size(); ++i) {
    f->points[2 * i] = px(pts[i % pts.size()].x);
    f->points[2 * i + 1] = px(pts[i % pts.size()].y);
  }
  frisket_bounds(f.get());
  return f;
}

P anchor_of(frisket const* f, int i) {
  int32_t a[2];
  std::memcpy(a, f->bez + kBezierRecordBytes * size_t(i) + kBezierAnchorAt, 8);
  return {a[0] / 65536.0, a[1] / 65536.0};
}

class FrisketBezier : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(init_bez());
    // Cleared before each test because it is a global, and the fit tests read it to tell success
    // from failure. loss_ puts back the earlier value afterwards.
    bezier_data_loss = false;
  }
  ScopedRestore<bool> loss_{bezier_data_loss};
};

P de_casteljau(P const* p, double t) {
  P q[4] = {p[0], p[1], p[2], p[3]};
  // Each round replaces neighbouring points by the point at t between them, until one is left.
  // Working upwards in place is sound because q[k + 1] still has its old value when q[k] is
  // written. With t 0.5, the values 0, 0, 8, 8 become 0, 4, 8, then 2, 6, then 4.
  for (int n = 3; n > 0; --n)
    for (int k = 0; k < n; ++k)
      q[k] = {q[k].x + t * (q[k + 1].x - q[k].x), q[k].y + t * (q[k + 1].y - q[k].y)};
  return q[0];
}

// The distance to the nearest of 20001 samples. It can be slightly larger than the true distance
// but not smaller, beyond rounding, so the limits tested with it err on the strict side.
double distance_to_curve(P const* c, P p) {
  double best = 1e9;
  for (int k = 0; k <= 20000; ++k) {
    P const q = de_casteljau(c, k / 20000.0);
    best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
  }
  return best;
}

TEST_F(FrisketBezier, FlatteningFollowsTheExactCurveWithinAQuarterPixel) {
  // A closed form of one curve and the straight line back.
  P const curve[4] = {{10, 10}, {40, -20}, {80, 60}, {100, 20}};
  FrisketPtr f = form({{curve[0], curve[1], curve[2]}, {curve[3], curve[3], curve[0]}});
  ASSERT_TRUE(bezier_to_frisket(f.get()));
  EXPECT_EQ(f->flags & (kFrisketControlPoints | kFrisketRepresentative | kFrisketBusy), 0);
  ASSERT_GT(f->npoints, 8);
  // The pair at index npoints is the closing copy, which must equal the first point.
  EXPECT_EQ(f->points[0], f->points[2 * f->npoints]);
  EXPECT_EQ(f->points[1], f->points[2 * f->npoints + 1]);
  int on_curve = 0;
  for (int i = 0; i < f->npoints; ++i) {
    P const a{f->points[2 * i] / 65536.0, f->points[2 * i + 1] / 65536.0};
    P const b{f->points[2 * i + 2] / 65536.0, f->points[2 * i + 3] / 65536.0};
    // Only chords of the curve are measured. This line and the next pass over the straight side
    // back to (10, 10), including a chord that starts at the curve's end, (100, 20).
    if (a.x >= 100 - 1e-9 && b.x <= 10 + 1e-9) continue;  // the closing line
    if (std::abs(a.x - 100) < 1e-9 && std::abs(a.y - 20) < 1e-9) continue;
    ++on_curve;
    EXPECT_LT(distance_to_curve(curve, a), 1.0 / 64) << "point " << i;
    // The points should lie on the curve itself, within 1/64 pixel, while the middle of a chord
    // may stray by up to the quarter pixel that flattening allows.
    P const mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_LE(distance_to_curve(curve, mid), 0.25) << "chord " << i;
  }
  EXPECT_GT(on_curve, 8);
}

TEST_F(FrisketBezier, WithoutWorkAreasOrMemoryTheOutlineStays) {
  FrisketPtr f = form(lines({{0, 0}, {10, 0}, {10, 10}}));
  ScopedRestore<ShapesState> state(shapes_state);
  // Refuses every request, so the flattening fails at its first allocation. The whole state is
  // restored when the test ends.
  shapes_state.deny_memory = [](std::size_t) { return true; };
  EXPECT_FALSE(bezier_to_frisket(f.get()));
  EXPECT_EQ(f->points, nullptr);
  EXPECT_EQ(f->flags & kFrisketBusy, 0) << "the busy bit is given back";
  EXPECT_NE(f->flags & kFrisketControlPoints, 0);
}

TEST_F(FrisketBezier, PointsInsideAClosedFormAndNotInItsHoles) {
  FrisketPtr f = form(lines({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
  FrisketPtr open = form(lines({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), false);
  // release() gives up the unique_ptr's ownership, because once linked into f's queue the hole
  // belongs to f.
  frisket* hole = form(lines({{40, 40}, {60, 40}, {60, 60}, {40, 60}})).release();
  insqueue(f->holes.prev, hole);
  FrisketPtr group(new frisket);
  // The group has no segments of its own. Its members hang on the same holes queue that carries
  // the holes of an ordinary path, and the group value tells the two uses apart.
  group->group = 1;
  frisket* member = form(lines({{200, 0}, {300, 0}, {300, 100}, {200, 100}})).release();
  insqueue(group->holes.prev, member);
  struct Case {
    char const* what;
    frisket* f;
    P p;
    bool inside;
  } const cases[] = {
      {"in the ring", f.get(), {20, 50}, true},
      {"in the hole", f.get(), {50, 50}, false},
      {"outside", f.get(), {150, 50}, false},
      {"on the top edge", f.get(), {50, 0}, false},
      {"an open form", open.get(), {20, 50}, false},
      {"a group's member", group.get(), {250, 50}, true},
      {"beside the group", group.get(), {150, 50}, false},
  };
  // At (50, 50) the right sides of both the ring and the hole lie to the right, so the hole takes
  // the point away again. At (50, 0) the sides only begin, and their smaller y does not count, so
  // the top edge is outside.
  for (Case const& c : cases) {
    int32_t const p[2] = {px(c.p.x), px(c.p.y)};
    EXPECT_EQ(point_inside_bezier(c.f, p), c.inside) << c.what;
  }
}

TEST(BezierCrossings, TheLowerEndNeverCounts) {
  struct Case {
    char const* what;
    P p, a, b;
    // The sign is positive when b has the larger y and negative when a has. Counting only the end
    // with the larger y keeps a shared corner from counting twice: where edges 0 to 10 and 10 to
    // 20 meet, a point at y 10 crosses the first and not the second.
    int crossing;
  } const cases[] = {
      {"left of an edge from b down to a", {5, 5}, {10, 0}, {10, 10}, 1},
      {"left of an edge from b up to a", {5, 5}, {10, 10}, {10, 0}, -1},
      {"at its larger y", {5, 10}, {10, 0}, {10, 10}, 1},
      {"at its smaller y", {5, 0}, {10, 0}, {10, 10}, 0},
      {"right of it", {15, 5}, {10, 0}, {10, 10}, 0},
      {"horizontal", {5, 5}, {0, 5}, {10, 5}, 0},
      {"on a slanted edge", {5, 5}, {0, 0}, {10, 10}, 0},
  };
  for (Case const& c : cases) {
    int32_t const p[2] = {px(c.p.x), px(c.p.y)}, a[2] = {px(c.a.x), px(c.a.y)}, b[2] = {px(c.b.x), px(c.b.y)};
    EXPECT_EQ(bezier_path::findcrossing(p, a, b), c.crossing) << c.what;
  }
}

TEST_F(FrisketBezier, BoundsAreTheControlPolygons) {
  std::vector<Seg> const segs = {{{0, 0}, {50, -30}, {90, 10}}, {{100, 0}, {120, 40}, {-10, 80}}};
  FrisketPtr closed = form(segs), open = form(segs, false);
  Bounds b;
  bezier_frisket_bounds(closed.get(), &b);
  EXPECT_EQ(b.min_a, px(-10));
  EXPECT_EQ(b.max_a, px(120));
  EXPECT_EQ(b.min_b, px(-30));
  EXPECT_EQ(b.max_b, px(80));
  // b still holds the closed form's bounds, so a result of 100 also shows that the call starts
  // afresh and does not widen what it finds. The second record's control points, with their 120
  // and 80, drop out.
  bezier_frisket_bounds(open.get(), &b);
  EXPECT_EQ(b.max_a, px(100)) << "the last record of an open form adds its anchor only";
  EXPECT_EQ(b.max_b, px(10));
}

TEST_F(FrisketBezier, CleaningRemovesNearPointsAndCollinearOnes) {
  struct Case {
    char const* what;
    std::vector<P> in;
    // The near twin is 4096 units, or 1/16 pixel, away in both x and y and is removed. The next
    // case is 4097 units away in x and half a pixel in y, and all five points stay. The counts
    // leave out the closing copy.
    int remaining;
  } const cases[] = {
      {"a square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 4},
      {"a near twin", {{0, 0}, {10, 0}, {10 + 4096 / 65536.0, 4096 / 65536.0}, {10, 10}, {0, 10}}, 4},
      {"not quite near", {{0, 0}, {10, 0}, {10 + 4097 / 65536.0, 0.5}, {10, 10}, {0, 10}}, 5},
      {"midpoints of sides", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}, 4},
  };
  for (Case const& c : cases) {
    FrisketPtr f = outline(c.in);
    remove_coincident_points(f.get());
    EXPECT_EQ(f->npoints, c.remaining) << c.what;
    EXPECT_EQ(f->points[0], f->points[2 * f->npoints]) << c.what;
  }
}

TEST_F(FrisketBezier, ARectangleFitsToFourLinesThroughItsCorners) {
  FrisketPtr f = outline({{10, 10}, {90, 10}, {90, 50}, {10, 50}});
  frisket_to_bezier(f.get(), nullptr, false);
  ASSERT_EQ(f->nbez, 4);
  EXPECT_FALSE(bezier_data_loss);
  std::vector<P> const corners = {{10, 10}, {90, 10}, {90, 50}, {10, 50}};
  for (int i = 0; i < 4; ++i) {
    P const a = anchor_of(f.get(), i);
    EXPECT_NEAR(a.x, corners[size_t(i)].x, 1e-4);
    EXPECT_NEAR(a.y, corners[size_t(i)].y, 1e-4);
  }
  EXPECT_NE(f->flags & kFrisketControlPoints, 0);
  EXPECT_NE(f->flags & kFrisketBezierClosed, 0);
  // The form draws the same rectangle again.
  ASSERT_TRUE(bezier_to_frisket(f.get()));
  int32_t const in[2] = {px(50), px(30)}, out[2] = {px(95), px(30)};
  EXPECT_TRUE(pt_in_frisket(in, f.get()));
  EXPECT_FALSE(pt_in_frisket(out, f.get()));
}

TEST_F(FrisketBezier, ACircleIsCutAtItsExtremes) {
  std::vector<P> pts;
  int const n = 64;
  for (int k = 0; k < n; ++k) {
    // The half step keeps every point off the extremes, so the fit cannot simply pick one that
    // lies there. The nearest points are half a step, about 2.5 pixels, to either side.
    double const a = 2 * std::numbers::pi * (k + 0.5) / n;
    pts.push_back({100 + 50 * std::cos(a), 100 + 50 * std::sin(a)});
  }
  FrisketPtr f = outline(pts);
  frisket_to_bezier(f.get(), nullptr, false);
  ASSERT_GE(f->nbez, 4);
  // An anchor at (or beside) each horizontal and vertical extreme.
  for (P extreme : std::vector<P>{{150, 100}, {100, 150}, {50, 100}, {100, 50}}) {
    double best = 1e9;
    for (int i = 0; i < f->nbez; ++i) {
      P const a = anchor_of(f.get(), i);
      best = std::min(best, std::hypot(a.x - extreme.x, a.y - extreme.y));
    }
    // The limit is one step between outline points, 2 * pi * 50 / 64 or about 4.9 pixels, plus a
    // little for rounding.
    EXPECT_LT(best, 2 * std::numbers::pi * 50 / n + 0.01) << extreme.x << ", " << extreme.y;
  }
  // The fitted form stays on the circle.
  ASSERT_TRUE(bezier_to_frisket(f.get()));
  for (int i = 0; i < f->npoints; ++i)
    EXPECT_NEAR(std::hypot(f->points[2 * i] / 65536.0 - 100, f->points[2 * i + 1] / 65536.0 - 100), 50, 1.6);
}

int fit_calls = 0, fit_deny_at = 0;
// Refuses exactly one request, the one numbered fit_deny_at. The count is raised before it is
// compared and so starts at 1, which makes a fit_deny_at of 0 refuse none.
bool deny_fit(std::size_t) { return ++fit_calls == fit_deny_at; }

TEST_F(FrisketBezier, AFitThatRunsOutOfMemoryKeepsTheOutlineAndSaysSo) {
  ScopedRestore<ShapesState> state(shapes_state);
  std::vector<P> pts;
  for (int k = 0; k < 40; ++k) {
    double const a = 2 * std::numbers::pi * k / 40;
    pts.push_back({100 + 50 * std::cos(a), 100 + 30 * std::sin(3 * a) + 20 * std::sin(a)});
  }
  fit_calls = 0, fit_deny_at = 0;
  shapes_state.deny_memory = deny_fit;
  {
    FrisketPtr f = outline(pts);
    frisket_to_bezier(f.get(), nullptr, false);
    ASSERT_GT(f->nbez, 2);
  }
  // The first fit, with nothing refused, tells how many requests a whole fit makes. The loop then
  // repeats it, refusing each of them in turn.
  int const total = fit_calls;
  for (int n = 1; n <= total; ++n) {
    FrisketPtr f = outline(pts);
    fit_calls = 0, fit_deny_at = n;
    // Cleared in each round, or a true left over from the round before would satisfy the check
    // below.
    bezier_data_loss = false;
    frisket_to_bezier(f.get(), nullptr, false);
    EXPECT_TRUE(bezier_data_loss) << "allocation " << n;
    EXPECT_EQ(f->nbez, 0) << "no form with a gap in it, allocation " << n;
    EXPECT_EQ(f->bez, nullptr);
    EXPECT_EQ(f->flags & kFrisketControlPoints, 0) << "the outline still stands for the path";
    ASSERT_NE(f->points, nullptr);
    EXPECT_GE(f->npoints, 3);
  }
}

}  // namespace
