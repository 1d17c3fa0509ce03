// The geometry of selection paths: orientation of outlines and holes, the crossing rule of the
// point test (which edges of a square and a triangle hold their points), excluded paths and holes,
// the rendered-only queue search, and bounds.
#include <gtest/gtest.h>

#include <vector>

#include "frisket_test_support.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"

namespace {

using namespace frisket_test;

// Small hand-built paths, with coordinates in 16.16 fixed point made by Fx, go through the turn,
// crossing, point and bounds functions. The whole-path point tests rest on the single-edge rule: a
// point is inside when an odd number of edges cross the ray to its right. Paths held by Owned are
// freed at the end of their scope, while those put into a queue are freed with the queue.
struct Owned {
  frisket* f;
  ~Owned() { freefrisket(f); }
};

// The unit square (0,0) (1,0) (1,1) (0,1), clockwise on screen with y down.
frisket* UnitSquare(uint32_t flags = kFrisketRendered) {
  return Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, flags);
}

bool Inside(frisket* f, double x, double y) {
  int32_t const p[2] = {Fx(x), Fx(y)};
  return pt_in_frisket(p, f);
}

TEST(FrisketGeometry, OrientationOfAnOutlineAndItsReverse) {
  Owned square{UnitSquare()};
  EXPECT_FALSE(pts_ort(square.f)) << "clockwise on screen";
  rev_pts(square.f);
  EXPECT_TRUE(pts_ort(square.f));
  // Reversing keeps the outline closed on its first point.
  EXPECT_EQ(square.f->points[0], Fx(0));
  // Four corners take entries 0 to 7, so the closing point is at 8 and 9 and has to follow the
  // reversal too.
  EXPECT_EQ(square.f->points[8], square.f->points[0]);
  EXPECT_EQ(square.f->points[9], square.f->points[1]);
  // No points: true.
  Owned empty{new frisket};
  EXPECT_TRUE(pts_ort(empty.f));
}

TEST(FrisketGeometry, OrientingGivesHolesTheOppositeTurn) {
  // The outer square starts clockwise and the hole counter-clockwise, so asking for true has to
  // reverse both of them.
  Owned outer{WithHole(UnitSquare(), Outline({{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}}))};
  frisket* hole = static_cast<frisket*>(outer.f->holes.next);
  ASSERT_TRUE(pts_ort(hole)) << "the hole starts counter-clockwise";
  EXPECT_TRUE(orient_frisket(outer.f, true));
  EXPECT_TRUE(pts_ort(outer.f));
  EXPECT_FALSE(pts_ort(hole));
  EXPECT_EQ(outer.f->flags & kFrisketLocked, 0u) << "the temporary lock is gone";
}

TEST(FrisketGeometry, CrossingRuleOnTheEdgesOfASquareAndATriangle) {
  Owned square{UnitSquare()};
  // At y = 1 the slanted edge is at x = 1. From 0.9 it lies to the right and counts once, so the
  // point is inside; from exactly 1 it does not count, so the point is outside.
  Owned triangle{Outline({{0, 0}, {2, 2}, {0, 2}})};
  struct Case {
    frisket* f;
    double x, y;
    bool inside;
    char const* what;
  } const cases[] = {
      {square.f, 0.5, 0.5, true, "centre"},
      {square.f, 0.5, 0, false, "top edge"},
      {square.f, 1, 0.5, false, "right edge"},
      {square.f, 0.5, 1, true, "bottom edge"},
      {square.f, 0, 0.5, true, "left edge"},
      {square.f, 1.5, 0.5, false, "right of it"},
      {square.f, -0.5, 0.5, false, "left of it"},
      {triangle.f, 1, 1, false, "on the slanted edge"},
      {triangle.f, 0.9, 1, true, "just left of the slanted edge"},
      {triangle.f, 1.1, 1, false, "just right of it"},
  };
  for (Case const& c : cases) EXPECT_EQ(Inside(c.f, c.x, c.y), c.inside) << c.what;
}

TEST(FrisketGeometry, CrossingOfSingleEdges) {
  // An edge counts its lower end but not its upper one. Where (3,0)-(3,1) meets (3,1)-(3,2), a ray
  // at y = 1 therefore crosses once, not twice, and the inside test keeps its parity.
  int32_t const p[2] = {Fx(1), Fx(1)};
  struct Case {
    double ax, ay, bx, by;
    bool crosses;
    char const* what;
  } const cases[] = {
      {0, 1, 5, 1, false, "horizontal"},
      {3, 0, 3, 2, true, "vertical to the right"},
      {3, 2, 3, 0, true, "either direction"},
      {-3, 0, -3, 2, false, "to the left"},
      {3, 1, 3, 2, false, "the upper end at the point's y is not counted"},
      {3, 0, 3, 1, true, "the lower end at the point's y is counted"},
      {3, 2, 4, 5, false, "above the span"},
  };
  for (Case const& c : cases) {
    int32_t const a[2] = {Fx(c.ax), Fx(c.ay)}, b[2] = {Fx(c.bx), Fx(c.by)};
    EXPECT_EQ(findcrossing(p, a, b), c.crosses) << c.what;
  }
}

TEST(FrisketGeometry, ExcludedPathsAndHolesHoldNoPoint) {
  Owned excluded{UnitSquare(kFrisketRendered | kFrisketExcluded)};
  EXPECT_FALSE(Inside(excluded.f, 0.5, 0.5));
  Owned holed{WithHole(Outline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), Outline({{1, 1}, {3, 1}, {3, 3}, {1, 3}}))};
  EXPECT_TRUE(Inside(holed.f, 0.5, 0.5));
  EXPECT_FALSE(Inside(holed.f, 2, 2)) << "in the hole";
  // The members span x from 0 to 1 and from 2 to 3, so 2.5 falls in the second and 1.5 in the gap
  // between them.
  Owned group{Group({UnitSquare(), Outline({{2, 0}, {3, 0}, {3, 1}, {2, 1}})})};
  EXPECT_TRUE(Inside(group.f, 2.5, 0.5)) << "any member";
  EXPECT_FALSE(Inside(group.f, 1.5, 0.5));
  // The outline does surround (0.5, 0.5), but with the control-point flag set and no bezier
  // records the answer is no: the outline is not used as a fallback.
  Owned bezier_without_records{UnitSquare(kFrisketRendered | kFrisketControlPoints)};
  EXPECT_FALSE(Inside(bezier_without_records.f, 0.5, 0.5));
}

TEST(FrisketGeometry, QueueSearchTakesOnlyRenderedPaths) {
  queue q;
  initqueue(&q);
  // All three squares cover the tested point, so only the rendered flag can decide between them.
  // The search also returns the member itself, not the group around it.
  frisket* unrendered = UnitSquare(kFrisketSelected);
  frisket* hidden_member = UnitSquare(0);
  frisket* rendered_member = UnitSquare(kFrisketRendered);
  insqueue(q.prev, unrendered);
  insqueue(q.prev, Group({hidden_member, rendered_member}));
  int32_t const p[2] = {Fx(0.5), Fx(0.5)};
  EXPECT_EQ(pt_in_frisket_queue(p, &q), rendered_member);
  int32_t const away[2] = {Fx(5), Fx(5)};
  EXPECT_EQ(pt_in_frisket_queue(away, &q), nullptr);
  free_frisket_queue(&q);
}

TEST(FrisketGeometry, BoundsOfPointsChildrenAndNothing) {
  Owned f{WithHole(Outline({{1, 2}, {5, 2}, {5, 7}, {1, 7}}), Outline({{2, 3}, {3, 3}, {3, 4}}))};
  // The result is true when there was nothing to measure, as for the empty path below, and false
  // when bounds were found.
  EXPECT_FALSE(frisket_bounds(f.f));
  EXPECT_EQ(f.f->bounds, (Bounds{Fx(1), Fx(2), Fx(5), Fx(7)}));
  Owned group{Group({Outline({{-1, 0}, {0, 0}, {0, 1}}), Outline({{8, 8}, {9, 8}, {9, 9}})})};
  EXPECT_FALSE(frisket_bounds(group.f));
  // A group's box is the union of its members' boxes: (-1,0)-(0,1) and (8,8)-(9,9) give
  // (-1,0)-(9,9).
  EXPECT_EQ(group.f->bounds, (Bounds{Fx(-1), Fx(0), Fx(9), Fx(9)}));
  Owned empty{new frisket};
  EXPECT_TRUE(frisket_bounds(empty.f));
  EXPECT_EQ(empty.f->bounds, Bounds{});
}

}  // namespace
