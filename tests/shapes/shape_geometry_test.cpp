// A shape's geometry: the flattening of one segment, the walker's stops and its point lock, and the
// bounds of outlines, strokes, caps and miter tips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"
#include "shape_fixture.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeProcs.h"

namespace {

using namespace shapetest;

// Bounds in pixels, in the order left, top, right, bottom that fixed_bounds uses. Rect has another
// order: its fourth value is the right edge, but its first is the top.
struct box {
  double left, top, right, bottom;
};

box fixed_box_of(shape const* s) {
  return {s->fixed_bounds[0] / 65536.0, s->fixed_bounds[1] / 65536.0, s->fixed_bounds[2] / 65536.0,
          s->fixed_bounds[3] / 65536.0};
}

// bezeval_t leaves its points in the globals bezarray and bezcount, so each call overwrites the
// last result. A point's t runs from 0 to 0x10000, which is 1.0 in 16.16.
TEST(ShapeBezier, StraightSegmentsGiveTheirEndsAndCurvesAreSplit) {
  int32_t const p0[2] = {0, 0}, p3[2] = {px(10), px(0)};
  bezeval_t(p0, p0, p3, p3, px(1));
  ASSERT_EQ(bezcount, 2);
  EXPECT_EQ(bezarray[1].x, px(10));
  EXPECT_EQ(bezarray[1].t, 0x10000);

  struct Case {
    char const* what;
    int32_t p1[2], p2[2], p3[2];
  };
  // The loop has a chord of length zero, so flatness cannot be judged by the chord alone. In the
  // last row the curve is straight by geometry, yet it is split: only wings that lie on their own
  // ends take the two-point path tested above.
  Case const cases[] = {
      {"a bulge", {0, px(-100)}, {px(100), px(-100)}, {px(100), 0}},
      {"a loop whose ends meet", {px(50), px(50)}, {px(-50), px(50)}, {0, 0}},
      {"wings on the chord still split once", {px(1), 0}, {px(2), 0}, {px(3), 0}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    bezeval_t(p0, c.p1, c.p2, c.p3, px(1));
    // These two stop the test on failure, because the lines below index bezarray with bezcount.
    ASSERT_GE(bezcount, 3);
    ASSERT_LE(bezcount, kBezMaxPoints);
    EXPECT_EQ(bezarray[0].x, 0);
    EXPECT_EQ(bezarray[bezcount - 1].x, c.p3[0]);
    EXPECT_EQ(bezarray[bezcount - 1].t, 0x10000);
    // Strictly rising t means that no split point is stored twice.
    for (int k = 1; k < bezcount; ++k) EXPECT_GT(bezarray[k].t, bezarray[k - 1].t) << k;
  }
}

// lock_shape returns true only to the caller that took the lock, and each caller passes its own
// answer to unlock_shape. The inner user passes false, so the outer one keeps its lock until its
// own release.
TEST(ShapeLock, NestedUsersLeaveTheLockToTheOutermost) {
  shape s;
  bool const outer = lock_shape(&s);
  EXPECT_TRUE(outer);
  bool const inner = lock_shape(&s);
  EXPECT_FALSE(inner) << "a locked shape";
  unlock_shape(&s, inner);
  EXPECT_TRUE(s.flags & kShapePointsLocked) << "unlock_shape(false) keeps the lock";
  unlock_shape(&s, outer);
  EXPECT_FALSE(s.flags & kShapePointsLocked);
}

// The walk under test stops at the segment of record 2.
short stop_at_record_2(int32_t*, control_point* segment) {
  // rectangle() lists its corners as (10, 0), (10, 10), (20, 10), (20, 0), so (20, 10) is the
  // anchor of record 2, counting from 0.
  return segment->anchor[0] == px(20) && segment->anchor[1] == px(10) ? 1 : 0;
}

TEST(ShapeProcs, AStopReportsTheRecordAndTheWalkReleasesOnlyItsOwnLock) {
  std::unique_ptr<shape> s(rectangle(px(10), px(0), px(20), px(10)));
  struct Case {
    char const* what;
    short mode;
    bool held;  // the lock is held by an outer user
    short result;
    uint16_t cpoint;
  };
  short const points = kProcsOutlinePoints | kProcsDocumentPoints;
  Case const cases[] = {
      {"stop", short(points | kProcsStopOnResult), false, 1, 2},
      {"stop, inverted", short(points | kProcsStopOnResult | kProcsInvert), false, 0, 2},
      {"results ignored without the stop bit", points, false, 0, 0xffff},
      {"inside an outer lock", short(points | kProcsStopOnResult), true, 1, 2},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // When the row holds no outer lock, lock_shape is not called and outer is false, so the
    // unlock_shape at the end of the loop changes nothing.
    bool const outer = c.held && lock_shape(s.get());
    shape_procs procs;
    std_shape_procs(&procs, c.mode);
    procs.np = stop_at_record_2;
    EXPECT_EQ(process_shape(s.get(), &procs), c.result);
    // 0xffff says that the walk met no stop. The returned result cannot say so: the inverted row
    // stops at record 2 and still returns 0, just like the row that ignores results.
    EXPECT_EQ(return_cpoint, c.cpoint);
    if (c.cpoint != 0xffff) {
      EXPECT_EQ(return_shape, s.get());
      EXPECT_EQ(return_t, 0x10000) << "a straight segment's second point is its end";
    }
    // Still locked after the walk if an outer user holds the lock, and free if the walk took it
    // itself.
    EXPECT_EQ((s->flags & kShapePointsLocked) != 0, c.held);
    unlock_shape(s.get(), outer);
  }
}

// The point callback is a plain function without a context argument, so it collects into this
// global. Clear it before each walk.
std::vector<bez_point> visited;
// p carries x, y and t. Returning 0 never asks the walk to stop.
short note_point(int32_t* p, control_point*) {
  visited.push_back({p[0], p[1], p[2]});
  return 0;
}

TEST(ShapeProcs, AnOpenOutlineEndsAgainAtItsLastAnchorOnlyWhenAsked) {
  std::unique_ptr<shape> line(polygon({{0, 0}, {px(10), 0}, {px(10), px(5)}}, true));
  for (bool again : {false, true}) {
    SCOPED_TRACE(again ? "asked" : "not asked");
    // Only np is set in this test, so the outline's first point (0, 0) is not collected. The two
    // segments add (10, 0) and (10, 5), and the flag adds (10, 5) a second time, which makes
    // three.
    visited.clear();
    shape_procs procs;
    std_shape_procs(&procs,
                    short(kProcsOutlinePoints | kProcsDocumentPoints | (again ? kProcsEndAtLastAnchor : 0)));
    procs.np = note_point;
    process_shape(line.get(), &procs);
    // Two straight segments give one further point each; the closing segment is not walked.
    ASSERT_EQ(visited.size(), again ? 3u : 2u);
    EXPECT_EQ(visited.back().x, px(10));
    EXPECT_EQ(visited.back().y, px(5));
    EXPECT_EQ(visited.back().t, 0x10000);
  }
}

TEST(ShapeProcs, OutlinePointsAreWindowPointsUnlessDocumentPointsAreAsked) {
  std::unique_ptr<canvas> doc(picturetest::make_document(100, 100, 0));
  int32_t const centre[2] = {0, 0}, window[2] = {px(100), px(50)}, identity[4] = {px(1), 0, 0, px(1)};
  // Document x 1 becomes 100 + 2 x 1 = 102 and x 3 becomes 106, the values in the first row below.
  doc->transforms.Init(centre, window, px(2), identity);  // window = (100, 50) + 2 x document
  std::unique_ptr<shape> line(polygon({{px(1), px(2)}, {px(3), px(2)}}, true));
  struct Case {
    char const* what;
    bool edit_area;
    short mode;
    int32_t first_x, last_x;
  };
  Case const cases[] = {
      {"window points", true, kProcsOutlinePoints, px(102), px(106)},
      {"document points asked", true, kProcsOutlinePoints | kProcsDocumentPoints, px(1), px(3)},
      {"no edit area: document points", false, kProcsOutlinePoints, px(1), px(3)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    doc->edit_area =
        c.edit_area ? reinterpret_cast<TsryEditArea*>(doc.get()) : nullptr;  // only its presence counts
    visited.clear();
    shape_procs procs;
    std_shape_procs(&procs, c.mode);
    procs.canvas = doc.get();
    // fp gets the first point of the outline and np the further ones, so a line of one segment
    // gives two entries.
    procs.fp = note_point;
    procs.np = note_point;
    process_shape(line.get(), &procs);
    EXPECT_EQ(visited.size(), 2u);
    // An ASSERT would return from the test here and skip the lines after the loop that put the
    // document back.
    if (visited.size() < 2) continue;  // the document is put back below either way
    EXPECT_EQ(visited[0].x, c.first_x);
    EXPECT_EQ(visited[1].x, c.last_x);
  }
  // The edit area was the document's own address under another type, so it is cleared before doc
  // is destroyed. main_buffer is a static member and would otherwise carry its value on into later
  // tests.
  doc->edit_area = nullptr;
  canvas::main_buffer = nullptr;
}

TEST(ShapeBounds, OutlinesAndWings) {
  // A closed bulge: a curve up to y -75 at its middle (wings at -100), then straight back.
  std::unique_ptr<shape> bulge(outline(
      {record({0, 0}, {0, px(-100)}, {px(100), px(-100)}), record({px(100), 0}, {px(100), 0}, {0, 0})}));
  recompute_shape_bounds(bulge.get());
  // At t = 0.5 each wing weighs 3/8, so y is 2 x 0.375 x -100 = -75. shape_wing_rect counts the
  // wings themselves and gives -100.
  EXPECT_EQ(bulge->fixed_bounds[1], px(-75)) << "the flattened outline, not the wings";
  EXPECT_EQ(bulge->fixed_bounds[2], px(100));
  int32_t wings[4];
  ASSERT_TRUE(shape_wing_rect(bulge.get(), wings));
  EXPECT_EQ(wings[1], px(-100));

  std::unique_ptr<shape> r(rectangle(px(10.5), px(5.25), px(20.25), px(30.5)));
  recompute_shape_bounds(r.get());
  EXPECT_EQ(r->fixed_bounds[0], px(10.5));
  EXPECT_EQ(r->fixed_bounds[3], px(30.5));
  // The whole-pixel rectangle is rounded outward: 5.25 down to 5 and 10.5 down to 10, 30.5 up to
  // 31 and 20.25 up to 21. The origin is its top-left corner.
  EXPECT_EQ(r->bounds.top, 5);
  EXPECT_EQ(r->bounds.left, 10);
  EXPECT_EQ(r->bounds.bottom, 31);
  EXPECT_EQ(r->bounds.right, 21);
  EXPECT_EQ(r->origin_h, 10);
  EXPECT_EQ(r->origin_v, 5);

  // wing2 at (30, -5) would push the right edge to 30 if it counted; the expected 14 and 20 are
  // those of wing1.
  std::unique_ptr<shape> one(outline({record({px(10), px(10)}, {px(14), px(20)}, {px(30), px(-5)})}));
  recompute_shape_bounds(one.get());
  EXPECT_EQ(fixed_box_of(one.get()).right, 14) << "one anchor: the anchor and its wing1";
  EXPECT_EQ(fixed_box_of(one.get()).bottom, 20);

  shape empty;
  empty.bounds = Rect{1, 2, 3, 4};
  recompute_shape_bounds(&empty);
  EXPECT_EQ(empty.bounds.right, 4) << "no points: the bounds are kept";
  EXPECT_FALSE(shape_wing_rect(&empty, wings));
}

TEST(ShapeBounds, StrokesWidenByHalfTheirWidthAndSquareCapsByMore) {
  struct Case {
    char const* what;
    uint8_t cap_join;
    bool stroked;
    double grow;
  };
  // In these rows the low hex digit of cap_join picks the cap. With a width of 4, half is 2 and
  // three quarters is 3; the corner of a square cap lies 2 x 1.414 = 2.83 from the line's end, so
  // 3 holds it at any angle.
  Case const cases[] = {
      {"not stroked", 0x10, false, 0},
      {"butt cap", 0x10, true, 2},
      {"round cap", 0x11, true, 2},
      {"square cap: three quarters of the width", 0x12, true, 3},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<shape> line(polygon({{0, 0}, {px(10), 0}}, true));
    line->cap_join = c.cap_join;
    line->stroke_width = px(4);
    if (c.stroked) line->flags |= kCruiserStroked;
    recompute_shape_bounds(line.get());
    box const b = fixed_box_of(line.get());
    // The growth applies to all four sides, not just along the line, so the top moves to -3 for a
    // square cap as well.
    EXPECT_EQ(b.left, -c.grow);
    EXPECT_EQ(b.top, -c.grow);
    EXPECT_EQ(b.right, 10 + c.grow);
    EXPECT_EQ(b.bottom, c.grow);
  }
}

struct vec {
  double x, y;
};

// A corner's miter tip by plain geometry: half the width over the sine of half the angle, along
// the outward bisector; none when that ratio passes the limit.
bool miter_tip(vec a, vec b, vec c, double half_width, double limit, vec* tip) {
  // Both vectors run from the corner b to its neighbours. Neither neighbour may coincide with b,
  // or the lengths below would be zero.
  vec u{a.x - b.x, a.y - b.y}, v{c.x - b.x, c.y - b.y};
  double const lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
  u = {u.x / lu, u.y / lu};
  v = {v.x / lv, v.y / lv};
  // A right angle gives 1 / sin(45 degrees) = 1.414. The sharper the corner, the larger the ratio
  // and the farther out the tip.
  double const ratio = 1 / std::sin(std::acos(u.x * v.x + u.y * v.y) / 2);
  if (ratio > limit) return false;
  // The sum of the two unit vectors points into the corner, so its negative points out. It is zero
  // for a straight run, which has no corner, so b must be a real corner.
  vec bis{-(u.x + v.x), -(u.y + v.y)};
  double const lb = std::hypot(bis.x, bis.y);
  *tip = {b.x + bis.x / lb * half_width * ratio, b.y + bis.y / lb * half_width * ratio};
  return true;
}

TEST(ShapeBounds, MiterJoinsPushOutAsFarAsTheLimitAllows) {
  std::vector<vec> const triangle = {{0, 0}, {40, 10}, {0, 20}};  // sharpest at (40, 10)
  // The ratio at (40, 10) is 4.12 and at the other two corners 1.62. So a limit of 7 allows all
  // three tips, 4 cuts off only the sharpest, and 1.2 leaves none.
  for (double limit : {7.0, 4.0, 1.2}) {
    // Reversing the corners changes the direction of the walk round the triangle; the tips must
    // still point outward.
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "limit " << limit << (reversed ? ", reversed" : ""));
      std::vector<vec> p = triangle;
      if (reversed) std::swap(p[0], p[2]);
      std::unique_ptr<shape> s(
          polygon({{px(p[0].x), px(p[0].y)}, {px(p[1].x), px(p[1].y)}, {px(p[2].x), px(p[2].y)}}));
      s->flags |= kCruiserStroked;
      s->stroke_width = px(4);
      s->cap_join = 0x00;  // miter join
      s->miter_limit = px(limit);
      recompute_shape_bounds(s.get());

      box want{-2, -2, 42, 22};  // the outline grown by half the width
      for (size_t i = 0; i < 3; ++i) {
        vec tip;
        // Previous corner, this corner, next corner, wrapping round. A corner past the limit adds
        // nothing to the plain half-width growth.
        if (!miter_tip(p[(i + 2) % 3], p[i], p[(i + 1) % 3], 2, limit, &tip)) continue;
        want = {std::min(want.left, tip.x), std::min(want.top, tip.y), std::max(want.right, tip.x),
                std::max(want.bottom, tip.y)};
      }
      box const got = fixed_box_of(s.get());
      // Two units of 16.16, to allow for the rounding of fixed-point arithmetic against the
      // doubles used here.
      double const unit = 2.0 / 65536;
      EXPECT_NEAR(got.left, want.left, unit);
      EXPECT_NEAR(got.top, want.top, unit);
      EXPECT_NEAR(got.right, want.right, unit);
      EXPECT_NEAR(got.bottom, want.bottom, unit);
    }
  }

  // The end of an open outline has a cap, whatever wing its last anchor shows.
  std::unique_ptr<shape> line(polygon({{0, 0}, {px(10), 0}}, true));
  // Taken as a join, this wing would make a corner of 16.7 degrees with a ratio of 6.9, just
  // inside the limit of 7, and push the right edge to about 23.6. The expected 12 is the end at 10
  // plus half the width.
  line->points[1].wing2[0] = 0;
  line->points[1].wing2[1] = px(3);
  line->flags |= kCruiserStroked;
  line->stroke_width = px(4);
  line->miter_limit = px(7);
  recompute_shape_bounds(line.get());
  EXPECT_EQ(fixed_box_of(line.get()).right, 12);
}

}  // namespace
