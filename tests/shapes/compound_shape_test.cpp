// Shapes with sub-shapes (holes and inner outlines): the walk visits them after the outline, the
// point-inside walk combines them by the fill rule, orientation turns holes the other way, bounds
// take them in, copies own their own, and flattening follows the exact curve.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "picture/model/PictureState.h"
#include "ScopedRestore.h"
#include "shape_fixture.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeCopy.h"
#include "shapes/ShapeOutline.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/ShapeProcs.h"
#include "shapes/ShapeTransFixed.h"

namespace {

using namespace shapetest;

// Builds shapes that hold other shapes and runs walking, hit testing, orientation, bounds, copying
// and curve flattening on them. Sub-shapes hang in a circular queue whose head lies in the parent,
// and the parent owns them, so the tests keep a unique_ptr to the outermost shape alone. Walk
// callbacks, allocation counting and flattened curves report through globals, which a test must
// reset or read before the next call changes them.
shape* with_hole(shape* outer, shape* hole) {
  insqueue(outer->subshapes.prev, hole);
  return outer;
}

// The walk's callbacks are plain functions without a context argument, so they leave their
// findings in these globals, which have to be cleared before a new walk.
std::vector<shape*> order;
void note_start(shape* s) { order.push_back(s); }
std::vector<std::pair<shape*, shape*>> ups;
void note_up(shape* sub, shape* parent) { ups.emplace_back(sub, parent); }
std::vector<shape*> dones;
void note_done(shape* s) { dones.push_back(s); }

TEST(CompoundShapes, TheWalkVisitsSubShapesAfterTheOutlineUnlessAskedNotTo) {
  shape* hole = rectangle(px(40), px(40), px(60), px(60));
  shape* inner = rectangle(px(45), px(45), px(55), px(55));
  insqueue(hole->subshapes.prev, inner);  // a sub-shape of a sub-shape
  std::unique_ptr<shape> s(with_hole(rectangle(0, 0, px(100), px(100)), hole));
  for (bool skip : {false, true}) {
    order.clear();
    ups.clear();
    dones.clear();
    shape_procs procs;
    // This fills in the standard callbacks, so it has to come before the assignments below, which
    // replace some of them.
    std_shape_procs(&procs, short(kProcsControlPoints | (skip ? kProcsNoSubshapes : 0)));
    procs.start = note_start;
    procs.up = note_up;
    procs.done = note_done;
    process_shape(s.get(), &procs);
    if (skip) {
      EXPECT_EQ(order, std::vector<shape*>{s.get()});
      EXPECT_TRUE(dones.empty()) << "done follows the sub-shapes, which are not walked";
      continue;
    }
    // Starts come parent first, while up and done come innermost first: the inner shape is
    // finished before the hole, and the hole before the outline.
    EXPECT_EQ(order, (std::vector<shape*>{s.get(), hole, inner}));
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0], std::make_pair(inner, hole));
    EXPECT_EQ(ups[1], std::make_pair(hole, s.get()));
    EXPECT_EQ(dones, (std::vector<shape*>{inner, hole, s.get()}));
  }
}

short stop_in_hole(control_point* record, int32_t*, int32_t* anchor, int32_t*) {
  (void)record;
  // Only the hole has a corner at (60, 60), as the outline's corners lie at 0 and 100, so the walk
  // can't stop before it reaches the sub-shape.
  return anchor[0] == px(60) && anchor[1] == px(60) ? 1 : 0;
}

TEST(CompoundShapes, AStopInASubShapeEndsTheWholeWalk) {
  shape* hole = rectangle(px(40), px(40), px(60), px(60));
  std::unique_ptr<shape> s(with_hole(rectangle(0, 0, px(100), px(100)), hole));
  order.clear();
  shape_procs procs;
  std_shape_procs(&procs, kProcsControlPoints | kProcsStopOnResult);
  procs.cp = stop_in_hole;
  procs.start = note_start;
  EXPECT_EQ(process_shape(s.get(), &procs), 1);
  // The walk's result is just the callback's number; the shape it stopped in is left in this
  // global.
  EXPECT_EQ(return_shape, hole);
  EXPECT_EQ(order, (std::vector<shape*>{s.get(), hole})) << "nothing walked after the stop";
}

TEST(CompoundShapes, PointsInsideFollowTheFillRule) {
  // A square with a square hole, and inside the hole an island.
  auto make = [](bool even_odd) {
    shape* hole = rectangle(px(20), px(20), px(80), px(80));
    shape* island = rectangle(px(40), px(40), px(60), px(60));
    insqueue(hole->subshapes.prev, island);
    shape* s = with_hole(rectangle(0, 0, px(100), px(100)), hole);
    if (even_odd) s->flags |= kShapeEvenOdd;
    // The non-zero rule needs the hole to run against its parent. The windings then add up to 1 in
    // the ring, 1 - 1 = 0 in the hole and 1 - 1 + 1 = 1 on the island, while even-odd counts 1, 2
    // and 3 outlines; both rules give the same answers.
    orient_shape(s, 1);
    return s;
  };
  struct Case {
    char const* where;
    double x, y;
    bool inside_nonzero, inside_even_odd;
  } const cases[] = {
      {"in the ring", 10, 50, true, true},   {"in the hole", 30, 50, false, false},
      {"on the island", 50, 50, true, true}, {"outside", 150, 50, false, false},
      {"above", 50, -5, false, false},
  };
  for (bool even_odd : {false, true}) {
    std::unique_ptr<shape> s(make(even_odd));
    for (Case const& c : cases) {
      int32_t const p[2] = {px(c.x), px(c.y)};
      EXPECT_EQ(stroke_outline::pt_in_shape_select(p, s.get()),
                even_odd ? c.inside_even_odd : c.inside_nonzero)
          << c.where << (even_odd ? ", even-odd" : ", non-zero");
    }
  }
  // A plain oval-like curve: the bulge of a curved side counts, the bounding box's corner not.
  std::unique_ptr<shape> bulge(outline(
      {record({0, 0}, {0, px(-100)}, {px(100), px(-100)}), record({px(100), 0}, {px(100), 0}, {0, 0})}));
  // The curve's top is at y = -75, halfway along, so (50, -70) lies just under it. At y = -70 its
  // left side has already reached about x = 31, which leaves (2, -70) outside though it is within
  // the bounding box.
  int32_t const in[2] = {px(50), px(-70)}, corner[2] = {px(2), px(-70)};
  EXPECT_TRUE(stroke_outline::pt_in_shape_select(in, bulge.get()));
  EXPECT_FALSE(stroke_outline::pt_in_shape_select(corner, bulge.get()));
}

TEST(CompoundShapes, OrientationTurnsHolesTheOtherWay) {
  shape* hole = rectangle(px(20), px(20), px(80), px(80));
  std::unique_ptr<shape> s(with_hole(rectangle(0, 0, px(100), px(100)), hole));
  // The fixture's rectangles run (l,t) (l,b) (r,b) (r,t): a positive sum, orientation 0.
  EXPECT_EQ(boundary_orientation(s.get()), 0);
  EXPECT_EQ(boundary_orientation(hole), 0);
  orient_shape(s.get(), 1);
  EXPECT_EQ(boundary_orientation(s.get()), 1);
  EXPECT_EQ(boundary_orientation(hole), 0) << "the hole keeps the other orientation";
  // Reversing the corners (l,t) (l,b) (r,b) (r,t) makes (r,t) the first one, so x goes from 0 to
  // 100. The hole already had the orientation wanted for it and still starts at its left edge.
  EXPECT_EQ(s->points[0].anchor[0], px(100)) << "the outline was reversed";
  EXPECT_EQ(hole->points[0].anchor[0], px(20)) << "the hole was not";
  orient_shape(s.get(), 0);
  EXPECT_EQ(boundary_orientation(s.get()), 0);
  EXPECT_EQ(boundary_orientation(hole), 1);

  std::unique_ptr<shape> open(polygon({{0, 0}, {0, px(10)}, {px(10), px(10)}}, true));
  control_point const first = open->points[0];
  orient_shape(open.get(), 1);
  // A reversed outline would start at the old last point, whose y is 10 and not 0.
  EXPECT_EQ(open->points[0].anchor[1], first.anchor[1]) << "open shapes are left alone";
}

TEST(CompoundShapes, ReversalKeepsTheCurveAndCarriesFlagsAndSpares) {
  // A closed outline with one curved segment: record 0 runs to record 1 through (0,-100), (100,-100).
  std::unique_ptr<shape> s(outline({record({0, 0}, {0, px(-100)}, {px(100), px(-100)}, 0x110000),
                                    record({px(100), 0}, {px(100), 0}, {0, 0}, 0x10000),
                                    record({px(50), px(50)}, {px(50), px(50)}, {0, 0}, 0x310000)}));
  s->points[1].spare[0] = 7;
  reverse_boundary(s.get());
  // Reversed anchors: 2, 1, 0 of the old order.
  EXPECT_EQ(s->points[0].anchor[0], px(50));
  EXPECT_EQ(s->points[0].flags, 0x310000u);
  EXPECT_EQ(s->points[1].anchor[0], px(100));
  EXPECT_EQ(s->points[1].spare[0], 7) << "spares travel with their anchors";
  // The curve from old record 0 to record 1, walked backwards, now leaves record 1 (100,0) towards
  // record 2 (0,0) through (100,-100) then (0,-100).
  EXPECT_EQ(s->points[1].wing1[0], px(100));
  // A record's two wings shape the segment that leads to the next record. Reversal must therefore
  // move them to the record at the segment's other end and swap them, while flags and spares stay
  // with the anchor.
  EXPECT_EQ(s->points[1].wing1[1], px(-100));
  EXPECT_EQ(s->points[1].wing2[0], 0);
  EXPECT_EQ(s->points[1].wing2[1], px(-100));
  EXPECT_EQ(s->points[2].anchor[0], 0);
  // Three records are followed by a copy of the first. It has to be made anew after the reversal,
  // or the outline would close on the old starting point.
  EXPECT_EQ(s->points[3].anchor[0], s->points[0].anchor[0]) << "the closing copy";
  EXPECT_FALSE(s->flags & kShapePointsLocked);
}

TEST(CompoundShapes, BoundsTakeInSubShapesAndMovesCarryThem) {
  shape* hole = rectangle(px(20), px(20), px(80), px(80));
  shape* outside = rectangle(px(150), px(10), px(160), px(20));  // an inner outline beyond the parent
  std::unique_ptr<shape> s(with_hole(with_hole(rectangle(0, 0, px(100), px(100)), hole), outside));
  recompute_shape_bounds(s.get());
  // The right edge comes from the outline that sticks out to 160, where the parent itself ends at
  // 100.
  EXPECT_EQ(s->fixed_bounds[2], px(160));
  EXPECT_EQ(s->bounds.right, 160);
  EXPECT_EQ(hole->fixed_bounds[0], px(20)) << "each sub-shape keeps its own";
  int32_t wings[4];
  ASSERT_TRUE(shape_wing_rect(s.get(), wings));
  EXPECT_EQ(wings[2], px(160));

  int32_t const delta[2] = {px(5), px(-3)};
  translate_shape(s.get(), delta);
  // The stored bounds move along with the points: 0 + 5 and 0 - 3, with no call to recompute them
  // in between.
  EXPECT_EQ(s->fixed_bounds[0], px(5));
  EXPECT_EQ(s->fixed_bounds[1], px(-3));
  EXPECT_EQ(hole->points[0].anchor[0], px(25));
  EXPECT_EQ(hole->points[4].anchor[0], px(25)) << "the closing copy follows";
  EXPECT_EQ(hole->fixed_bounds[0], px(25));
  // Point 3 is the hole's top right corner, and its second wing belongs to the segment's far end
  // at the left edge, so it moves from 20 to 25 like the anchor there.
  EXPECT_EQ(hole->points[3].wing2[0], px(25)) << "incoming wings move too";
}

TEST(CompoundShapes, CopiesOwnTheirPointsAndSubShapes) {
  shape* hole = rectangle(px(20), px(20), px(80), px(80));
  std::unique_ptr<shape> s(with_hole(rectangle(0, 0, px(100), px(100)), hole));
  // A Pascal string: the length 5, then the characters. The hex escape ends at the h, which is no
  // hex digit.
  unsigned char const note[] = "\x05hello";
  s->AddNote(note);
  s->spare_word = 0x1234;
  s->reserved_attr = 9;
  s->flatness = 3;
  std::unique_ptr<shape> copy(copyshape(s.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->spare_word, 0x1234u);
  EXPECT_EQ(copy->reserved_attr, 9);
  EXPECT_EQ(copy->flatness, 3);
  ASSERT_NE(copy->note, nullptr);
  // Both shapes are deleted at the end of the test, so a shared note would be freed twice.
  EXPECT_NE(copy->note, s->note) << "a note of its own";
  EXPECT_NE(copy->points.data(), s->points.data());
  ASSERT_TRUE(copy->has_subshapes());
  auto* copied_hole = static_cast<shape*>(copy->subshapes.next);
  EXPECT_NE(copied_hole, hole);
  EXPECT_EQ(copied_hole->points[1].anchor[1], px(80));
  // In the circular queue the last sub-shape points back to the head, which must be the copy's own
  // head and not the source's.
  EXPECT_EQ(copied_hole->next, &copy->subshapes) << "one sub-shape";
  EXPECT_EQ(copy->fill_floater, nullptr);
}

TEST(CompoundShapes, ACopyThatRunsOutOfMemoryLeavesNothingBehind) {
  ScopedRestore<PictureState> restore(picture_state);
  shape* hole = rectangle(px(20), px(20), px(80), px(80));
  std::unique_ptr<shape> s(with_hole(rectangle(0, 0, px(100), px(100)), hole));
  // Switched on after the source has been built, so the counts below cover the copying alone.
  picture_state.shape_memory = counting;
  // Each allocation in turn fails: the record, its points, the hole's record, the hole's points.
  for (fail_at = 1; fail_at <= 4; ++fail_at) {
    allocations = 0;
    EXPECT_EQ(copyshape(s.get()), nullptr) << "allocation " << fail_at;  // ASan finds a leak
  }
  allocations = 0;
  // The loop leaves fail_at at 5, and 0 makes no allocation fail. The count of 4 afterwards
  // confirms that the loop tried every allocation a copy makes.
  fail_at = 0;
  std::unique_ptr<shape> copy(copyshape(s.get()));
  EXPECT_NE(copy, nullptr);
  EXPECT_EQ(allocations, 4);
}

TEST(BezierAreas, MadeOnceAndGivenBackWhenTheSecondCannotBeMade) {
  ScopedRestore<PictureState> restore(picture_state);
  // Areas may be left over from an earlier test, and init_bez would then succeed without
  // allocating anything, so they are given up first.
  term_bez();
  picture_state.shape_memory = counting;
  allocations = 0;
  fail_at = 2;
  EXPECT_FALSE(init_bez()) << "the first area is given back (ASan finds a leak otherwise)";
  int32_t const p0[2] = {0, 0}, p3[2] = {px(10), 0};
  fail_at = 1;
  allocations = 0;
  bezeval_t(p0, p0, p3, p3, px(1));
  // The result goes to globals that may still hold an earlier curve, so a failed call has to set
  // the count to zero.
  EXPECT_EQ(bezcount, 0) << "no areas, no points";
  fail_at = 0;
  allocations = 0;
  EXPECT_TRUE(init_bez());
  EXPECT_TRUE(init_bez()) << "made once";
  // Two calls, two allocations: the second call finds both areas in place.
  EXPECT_EQ(allocations, 2);
}

// The exact point of the cubic at t, in long double.
long double bez(long double p0, long double p1, long double p2, long double p3, long double t) {
  long double const u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

TEST(BezierAreas, FlatteningLiesOnTheExactCurve) {
  struct Case {
    char const* what;
    int32_t p[4][2];
    int32_t flatness;
  } const cases[] = {
      {"a bulge", {{0, 0}, {0, px(-100)}, {px(100), px(-100)}, {px(100), 0}}, px(1)},
      {"an S", {{px(-50), px(3)}, {px(200), px(-80)}, {px(-120), px(90)}, {px(70), px(10)}}, px(0.25)},
      {"a loop whose ends meet",
       {{px(10), px(10)}, {px(60), px(60)}, {px(-40), px(60)}, {px(10), px(10)}},
       px(1)},
  };
  for (Case const& c : cases) {
    bezeval_t(c.p[0], c.p[1], c.p[2], c.p[3], c.flatness);
    // In the loop the first and last points are the same, so the chord has no length; a flatness
    // rule that looked at the end points alone would stop at once with fewer than three points.
    ASSERT_GE(bezcount, 3) << c.what;
    for (int k = 0; k < bezcount; ++k) {
      // The parameter is stored in 16.16 fixed point, so 0x10000 stands for t = 1 and dividing by
      // 65536 gives the exact t at which the cubic is compared.
      long double const t = bezarray[k].t / 65536.0L;
      // Each halving truncates by at most one unit; nine levels stay within a few units.
      EXPECT_NEAR(double(bezarray[k].x), double(bez(c.p[0][0], c.p[1][0], c.p[2][0], c.p[3][0], t)), 16)
          << c.what << " point " << k;
      EXPECT_NEAR(double(bezarray[k].y), double(bez(c.p[0][1], c.p[1][1], c.p[2][1], c.p[3][1], t)), 16)
          << c.what << " point " << k;
      if (k > 0) {
        // Strictly rising t means that no point is given twice where two halves of the curve join.
        EXPECT_GT(bezarray[k].t, bezarray[k - 1].t);
      }
    }
    EXPECT_EQ(bezarray[bezcount - 1].t, 0x10000) << c.what;
  }
}

}  // namespace
