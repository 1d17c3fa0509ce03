// Contours: closing, orientation and its reversal, the point-inside test, nesting into trees of
// outer contours, holes and islands, and the flattening of cubics.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "OutlineBuilders.h"
#include "text_outline/BezierEvaluator.h"

namespace {

// Lists direct children only, in queue order; End() is the queue's own end marker and no shape, so
// it is never cast.
std::vector<CShape*> Children(CShape* s) {
  std::vector<CShape*> out;
  for (CQueue* q = s->children.Begin(); q != s->children.End(); q = q->next)
    out.push_back(static_cast<CShape*>(q));
  return out;
}

// Each pass unlinks the first node before deleting it, so Begin() moves on and no link is read
// from freed memory.
void DeleteList(CQueue& list) {
  while (!list.Empty()) {
    CQueue* q = list.Begin();
    CQueue::Remove(q);
    delete q;
  }
}

TEST(OutlineContours, ClosingDropsARepeatedStartOrAddsAStraightSide) {
  std::unique_ptr<CShape> repeated(Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}));
  EXPECT_EQ(repeated->count, 4);
  std::unique_ptr<CShape> open(Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
  ASSERT_EQ(open->count, 4);
  EXPECT_FALSE(open->Open());
  // Four points make four segments, and segment 3 runs from (0, 4) back to the start.
  TControlPoint const& last = (*open)[3];
  EXPECT_EQ(last.flags & kControlSegmentMask, kControlSegmentCubic);
  EXPECT_EQ(last.c2, Px(0, 0));  // the straight closing side
  // Index 4 lies one past the counted points and gives the start again, so the end of the last
  // segment can be read like that of the others.
  EXPECT_EQ((*open)[4].anchor, Px(0, 0));
  for (CShape* s : {repeated.get(), open.get()}) {
    EXPECT_EQ(s->bounds.xmin, 0);
    EXPECT_EQ(s->bounds.ymax, 4 * 65536);
  }
}

// Direction follows nesting, not the order the points were given in: both squares arrive the wrong
// way round and must come out turned, 0 for clockwise and 1 for counter-clockwise.
TEST(OutlineContours, NestingOrientsOuterClockwiseAndHolesTheOtherWay) {
  CQueue list;
  QueueInsert(&list, SquareCcw(0, 0, 10, 10), 0);  // given counter-clockwise
  QueueInsert(&list, Square(3, 3, 7, 7), 0);       // a hole given clockwise
  auto* outer = static_cast<CShape*>(list.Begin());
  // Asserted because the child at index 0 is read below.
  ASSERT_EQ(Children(outer).size(), 1u);
  EXPECT_EQ(outer->BoundaryOrientation(), 0);
  EXPECT_EQ(Children(outer)[0]->BoundaryOrientation(), 1);
  DeleteList(list);
}

// The letter-shape tree: outer, a hole inside it, an island inside the hole, in every order.
TEST(OutlineContours, LetterShapeTreeIsTheSameInEveryInsertionOrder) {
  // Must start sorted: next_permutation stops after the last ordering, so only an ascending start
  // visits all six.
  std::array<int, 3> order = {0, 1, 2};
  do {
    CQueue list;
    // Made anew on each pass, because DeleteList ends the pass by freeing the tree.
    CShape* made[3] = {Square(0, 0, 20, 20), SquareCcw(4, 4, 16, 16), Square(8, 8, 12, 12)};
    // In the order 2, 1, 0 the island comes first, so each larger contour has to take in the one
    // already listed.
    for (int i : order) QueueInsert(&list, made[i], 0);
    ASSERT_EQ(list.Begin()->next, list.End()) << "one top-level contour";
    EXPECT_EQ(list.Begin(), made[0]);
    ASSERT_EQ(Children(made[0]), std::vector<CShape*>{made[1]});
    ASSERT_EQ(Children(made[1]), std::vector<CShape*>{made[2]});
    EXPECT_EQ(made[0]->BoundaryOrientation(), 0);
    EXPECT_EQ(made[1]->BoundaryOrientation(), 1);
    EXPECT_EQ(made[2]->BoundaryOrientation(), 0);
    // The test on the outer contour must take its descendants into account: x = 6 lies between the
    // hole's side at 4 and the island's at 8, x = 10 within all three.
    EXPECT_TRUE(made[0]->PtInside(Px(2, 10)));
    EXPECT_FALSE(made[0]->PtInside(Px(6, 10)));  // in the hole
    EXPECT_TRUE(made[0]->PtInside(Px(10, 10)));  // on the island
    DeleteList(list);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(OutlineContours, PointsLevelWithASharedVertexCountOneCrossing) {
  // The side vertices (2, 0) and (-2, 0) lie level with the test points at y = 0, where a crossing
  // could be counted twice or missed.
  std::unique_ptr<CShape> diamond(Polygon({{0, -2}, {2, 0}, {0, 2}, {-2, 0}}));
  struct Case {
    double x, y;
    bool inside;
  };
  // A ray to the right passes one side vertex from (0, 0), two from (-3, 0) and none from (3, 0),
  // so only the first may come out inside.
  for (Case c :
       {Case{0, 0, true}, Case{-3, 0, false}, Case{3, 0, false}, Case{0, 1.5, true}, Case{1.5, 1.5, false}})
    EXPECT_EQ(diamond->PtInside(Px(c.x, c.y)), c.inside) << c.x << "," << c.y;
  // Two segments meeting at (2, 0): the upper one counts its bottom end, the lower one not its top.
  EXPECT_EQ(findcrossing(Px(0, 0), Px(2, 0), Px(0, -2)) + findcrossing(Px(0, 0), Px(0, 2), Px(2, 0)), -1);
}

TEST(OutlineContours, ReversalKeepsTheCurveAndFlipsTheOrientation) {
  std::unique_ptr<CShape> s(new CShape());
  s->AddStart();
  s->AddMoveTo(Px(0, 0));
  s->AddCurveTo(Px(3, -2), Px(6, 2), Px(8, 0));
  s->AddCurveTo(Px(8, 3), Px(8, 3), Px(8, 6));
  s->AddEnd();
  // Reduces a contour to the set of its flattened points, so that two walks in opposite directions
  // can be compared.
  auto flattened = [](CShape* shape) {
    std::vector<std::pair<int32_t, int32_t>> points;
    TShapeProcs procs;
    StandardShapeProcs(&procs, kProcsFlatten);
    // One callback serves the first point and the later ones; it captures nothing, so it converts
    // to a plain function pointer and finds the vector through the context argument.
    procs.firstPoint = procs.nextPoint = [](void* c, CFixedPoint2 const& p, TControlPoint*) -> short {
      static_cast<std::vector<std::pair<int32_t, int32_t>>*>(c)->push_back({p.x, p.y});
      return 0;
    };
    shape->Process(&procs, &points);
    // Reversal changes the order of the points and closing may repeat the start; sorting and
    // dropping duplicates leaves only positions to compare.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
  };
  const auto before = flattened(s.get());
  // Taken before ReverseBoundary, which changes the shape in place; 1 - orientation then swaps 0
  // and 1.
  const short orientation = s->BoundaryOrientation();
  s->ReverseBoundary();
  EXPECT_EQ(flattened(s.get()), before);
  EXPECT_EQ(s->BoundaryOrientation(), 1 - orientation);
}

TEST(OutlineFlattening, StraightCubicsGiveTwoPointsCurvedOnesAtLeastFive) {
  CBezierEvaluator bez;
  // Sets the depth limit: 9 allows eight halvings, hence the 256 pieces at the end of this test.
  ASSERT_TRUE(bez.Init(9));
  short n;
  CFixedPoint2* points;
  // Both control points sit on the ends, so the curve is a straight line and needs only its two
  // end points.
  bez.Evaluate(Px(0, 0), Px(0, 0), Px(5, 5), Px(5, 5), 0x10000);
  // Hands back the count and a pointer for the latest Evaluate; the test does not free the points.
  bez.GetBezier(n, points);
  EXPECT_EQ(n, 2);
  bez.Evaluate(Px(0, 0), Px(0, 40), Px(40, 40), Px(40, 0), 16384);
  bez.GetBezier(n, points);
  // Each piece adds two points to the shared start, so a single halving already gives 2 * 2 + 1 =
  // 5.
  EXPECT_GE(n, 5);
  EXPECT_EQ(points[0], Px(0, 0));
  EXPECT_EQ(points[n - 1], Px(40, 0));
  // A tolerance that no piece meets: halving stops at the depth, 2^8 pieces.
  bez.Evaluate(Px(0, 0), Px(0, 4000), Px(4000, 4000), Px(4000, 0), 0);
  bez.GetBezier(n, points);
  // 256 pieces of two points each, plus the start: 2 * 256 + 1.
  EXPECT_EQ(n, 513);
}

}  // namespace
