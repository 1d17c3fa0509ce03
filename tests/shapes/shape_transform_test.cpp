// Moving a shape's points through a point function with undo, the distances from a point to a
// segment and to a curve, the control polygon's bounds and the rectangle of the selected layers.
#include <gtest/gtest.h>

#include <memory>

#include "picture/undo_test_support.h"
#include "shape_fixture.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeDistance.h"
#include "shapes/ShapeTransform.h"

namespace {

using namespace shapetest;

// Drives the shape transform, the distance functions and the selection rectangle with shapes whose
// results can be worked out by hand in 16.16 coordinates. The fixture's tests build shapes in a
// document, turn undo on where they need it, transform, and then undo to see points, bounds and
// sub-shapes return together. The plain tests call the distance and bounds functions directly. The
// function below doubles a point in place, so the transformed values expected are twice their
// sources.
void twice(int32_t* p) {
  p[0] *= 2;
  p[1] *= 2;
}

class ShapeTransform : public picturetest::UndoTest {};

TEST_F(ShapeTransform, PointsMapWithUndoAndRedo) {
  shape* hole = rectangle(px(2), px(2), px(4), px(4));
  shape* s = picturetest::add(doc, rectangle(0, 0, px(10), px(5)));
  insqueue(s->subshapes.prev, hole);
  // The starting bounds have to be computed before the transform, because the undo below is
  // expected to bring back exactly these values, 10 and 5.
  recompute_shape_bounds(s);
  ASSERT_TRUE(init_operations_undo(200));
  transform_shape(s, twice);
  EXPECT_EQ(s->points[2].anchor[0], px(20));
  EXPECT_EQ(s->points[4].anchor[1], s->points[0].anchor[1]) << "the closing copy";
  EXPECT_EQ(hole->points[2].anchor[0], px(8)) << "sub-shapes follow";
  EXPECT_EQ(s->bounds.right, 20) << "new bounds";
  EXPECT_EQ(s->fixed_bounds[3], px(10));
  EXPECT_FALSE(s->flags & kShapePointsLocked);

  undo(false);
  EXPECT_EQ(s->points[2].anchor[0], px(10));
  EXPECT_EQ(hole->points[2].anchor[0], px(4));
  EXPECT_EQ(s->bounds.right, 10);
  EXPECT_EQ(s->fixed_bounds[3], px(5));
  redo();
  EXPECT_EQ(s->points[2].anchor[0], px(20));
  EXPECT_EQ(hole->points[2].anchor[0], px(8));
  EXPECT_EQ(s->bounds.right, 20);
}

TEST_F(ShapeTransform, AGroupTransformsItsMembersAndKeepsItsRectangleForUndo) {
  cruiser_group* group = picturetest::add(doc, make_empty_cruiser_group());
  shape* s = picturetest::add(group, rectangle(px(1), px(1), px(3), px(3)));
  recompute_shape_bounds(s);
  // The group's rectangle is set by hand to fit its one member; undo must return this stored
  // value, 3, after the transform has raised it to 6.
  group->bounds = Rect{1, 1, 3, 3};
  ASSERT_TRUE(init_operations_undo(200));
  transform_shape(group, twice);
  EXPECT_EQ(s->bounds.right, 6);
  EXPECT_EQ(group->bounds.right, 6) << "the group's rectangle follows its member";
  undo(false);
  EXPECT_EQ(group->bounds.right, 3);
  EXPECT_EQ(s->points[2].anchor[0], px(3));

  cruiser other;
  transform_shape(&other, twice);  // an image item is left alone
}

TEST(ShapeDistances, SegmentsClampTheFootToTheirExtent) {
  struct Case {
    const char* what;
    pt a, b, p;
    double distance;
  } const cases[] = {
      {"above a horizontal segment", {0, 0}, {px(10), 0}, {px(5), px(3)}, 3},
      {"beyond its end", {0, 0}, {px(10), 0}, {px(-4), px(3)}, 5},
      {"beside a vertical segment", {0, 0}, {0, px(10)}, {px(3), px(5)}, 3},
      {"below its end", {0, 0}, {0, px(10)}, {px(3), px(14)}, 5},
      {"off a diagonal's middle", {0, 0}, {px(10), px(10)}, {0, px(10)}, 7.0710678118654755},
      {"past a diagonal's end", {0, 0}, {px(10), px(10)}, {px(20), px(20)}, 14.142135623730951},
      {"a segment that is a point", {px(1), px(1)}, {px(1), px(1)}, {px(4), px(5)}, 5},
  };
  // The foot of the perpendicular is held between the two ends: for p = (-4, 3) it would fall at x
  // = -4, is moved to (0, 0), and the distance is sqrt(16 + 9) = 5. The added 0.5 rounds the
  // expected value to the nearest 1/65536 pixel.
  for (const Case& c : cases) {
    int32_t const a[2] = {c.a.x, c.a.y}, b[2] = {c.b.x, c.b.y}, p[2] = {c.p.x, c.p.y};
    EXPECT_EQ(GetDistanceSegment(a, b, p), int32_t(c.distance * 65536 + 0.5)) << c.what;
  }
}

TEST(ShapeDistances, CurvesAndShapes) {
  std::unique_ptr<shape> square(rectangle(0, 0, px(10), px(10)));
  int32_t const p[2] = {px(5), px(-2)}, q[2] = {px(13), px(5)};
  // Records 3 and 4 hold (10, 0) and the closing copy of (0, 0), so this pair is the side along y
  // = 0.
  EXPECT_EQ(GetDistanceBezier(&square->points[3], &square->points[4], p, px(1)), px(2)) << "the top side";
  EXPECT_EQ(GetDistanceBezier(square.get(), q, px(1)), px(3)) << "the nearest side";
  // A bulge whose top lies at y = -75: a point above it is 5 away.
  std::unique_ptr<shape> bulge(outline(
      {record({0, 0}, {0, px(-100)}, {px(100), px(-100)}), record({px(100), 0}, {px(100), 0}, {0, 0})}));
  int32_t const over[2] = {px(50), px(-80)};
  EXPECT_NEAR(GetDistanceBezier(bulge.get(), over, px(1)) / 65536.0, 5, 0.05);
  shape empty;
  EXPECT_EQ(GetDistanceBezier(&empty, p, px(1)), 0x7fffffff) << "no segments";
}

TEST(ShapeDistances, TheControlPolygonBoundsASegment) {
  std::unique_ptr<shape> bulge(outline({record({0, 0}, {px(-5), px(-100)}, {px(100), px(-100)}),
                                        record({px(100), px(7)}, {px(100), 0}, {0, 0})}));
  int32_t out[4];
  // The result takes in the control points as well as the anchors, so the top is -100 although the
  // curve does not reach it.
  bezier_bounds(&bulge->points[0], &bulge->points[1], out);
  EXPECT_EQ(out[0], px(-5));
  EXPECT_EQ(out[1], px(-100));
  EXPECT_EQ(out[2], px(100));
  EXPECT_EQ(out[3], px(7));
}

TEST_F(ShapeTransform, TheSelectedLayersRectangleRoundsShapesOutward) {
  Rect r{0, 0, 0, 0};
  EXPECT_FALSE(calculate_union_floater_rect(&r)) << "nothing selected";
  shape* s = picturetest::add(doc, rectangle(px(10.5), px(5.25), px(20.25), px(30.5)));
  recompute_shape_bounds(s);
  s->bounds = Rect{0, 0, 1, 1};  // the fixed bounds count, not these
  s->selected = true;
  layer* l = picturetest::add(doc, picturetest::make_layer(40, 0, 10, 5, 0));
  // Rect lists top, left, bottom, right: this layer spans y 40 to 50 and x 0 to 5, so selecting it
  // moves the union's left to 0 and its bottom to 50.
  l->bounds = Rect{40, 0, 50, 5};
  ASSERT_TRUE(calculate_union_floater_rect(&r));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 21);
  EXPECT_EQ(r.bottom, 31) << "the unselected layer does not count";
  l->selected = true;
  ASSERT_TRUE(calculate_union_floater_rect(&r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 50);
}

}  // namespace
