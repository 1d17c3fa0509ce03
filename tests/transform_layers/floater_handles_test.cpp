// The transform handles of a reference layer: where they lie, which one a point hits, the
// transforms the scale, skew and rotate drags make, and the group predicates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "picture/model/Shape.h"
#include "reference_document.h"
#include "transform_layers/FloaterHandles.h"

namespace transformtest {
namespace {

constexpr int32_t kOne = 65536;

TEST(FloaterHandleHit, AClickWithinThreePixelsHitsAndCornersWinOverlaps) {
  Point w[8];
  for (int i = 0; i < 8; ++i) w[i] = Point{short(100), short(100 + 20 * i)};  // apart, in a row
  struct Case {
    short dh, dv, handle;
  } const cases[] = {{0, 0, 3}, {-3, -3, 3}, {3, 3, 3}, {-4, 0, kNoHandle}, {0, 4, kNoHandle}, {3, -3, 3}};
  for (auto const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dh << "," << c.dv);
    EXPECT_EQ(floater_handle_hit(w, Point{short(100 + c.dv), short(160 + c.dh)}), c.handle);
  }
  // A tiny layer: every square overlaps; corners first, top-left before top-right before
  // bottom-left before bottom-right, and edges only after them.
  Point same[8];
  for (auto& p : same) p = Point{10, 10};
  EXPECT_EQ(floater_handle_hit(same, Point{10, 10}), 2);
  same[2] = Point{50, 50};
  EXPECT_EQ(floater_handle_hit(same, Point{10, 10}), 4);
  same[4] = same[0] = same[6] = Point{50, 50};
  EXPECT_EQ(floater_handle_hit(same, Point{10, 10}), 3);
}

class FloaterHandleDrag : public ReferenceDocument {
 protected:
  // A reference layer over (10, 20) .. (30, 60): 40 columns, 20 rows.
  layer* Reference() {
    AddLayer(Rect{10, 20, 30, 60});
    return floater_to_reference();
  }
};

TEST_F(FloaterHandleDrag, HandlesLieOnTheSourceCornersAndMidpointsMappedForward) {
  layer* ref = Reference();
  ASSERT_NE(ref, nullptr);
  int32_t p[8][2];
  ASSERT_TRUE(floater_handle_points(ref, p));
  EXPECT_EQ(p[0][0], 20 * kOne);  // bottom-left: the last row
  EXPECT_EQ(p[0][1], 29 * kOne);
  EXPECT_EQ(p[2][1], 10 * kOne);  // top-left
  EXPECT_EQ(p[3][0], 40 * kOne);  // top middle
  EXPECT_EQ(p[5][0], 59 * kOne);  // right middle: the last column
  EXPECT_EQ(p[5][1], 20 * kOne);
  // A plain layer and a group have none; a hidden reference layer keeps its points but the tool
  // draws none.
  layer* plain = AddLayer(Rect{0, 0, 4, 4});
  EXPECT_FALSE(floater_handle_points(plain, p));
  cruiser_group* group = make_empty_cruiser_group();
  EXPECT_FALSE(floater_handle_points(group, p));
  dispose_cruiser(group);
}

TEST_F(FloaterHandleDrag, DraggingTheRightMiddleToTwiceTheWidthDoublesItAndKeepsTheLeftEdge) {
  layer* ref = Reference();
  ASSERT_NE(ref, nullptr);
  ref_trans const saved = ref->reference_transform;
  Rect source;
  ASSERT_TRUE(reference_source_bounds(ref, &source));
  // The anchor is the source's left edge itself (20): 40 -> 80 from it doubles the factor.
  int32_t const q[2] = {60 * kOne, 20 * kOne}, p[2] = {100 * kOne, 20 * kOne};
  ref_trans t;
  ASSERT_TRUE(scale_floater_transform(saved, 5, source, false, q, p, &t));
  EXPECT_EQ(t.forwards_xx, 2 * kOne);
  EXPECT_EQ(t.forwards_xy, 0);
  EXPECT_EQ(t.forwards_yy, kOne);
  EXPECT_EQ(t.dest_x, 20 * kOne);
  EXPECT_EQ(t.backwards_xx, kOne / 2);
  // A point exactly on the anchor, or a factor of 0, is skipped.
  int32_t const anchor[2] = {20 * kOne, 20 * kOne};
  EXPECT_FALSE(scale_floater_transform(saved, 5, source, false, q, anchor, &t));
  int32_t const on_edge[2] = {20 * kOne, 25 * kOne};
  EXPECT_FALSE(scale_floater_transform(saved, 5, source, false, q, on_edge, &t));
}

TEST_F(FloaterHandleDrag, ShiftOnACornerOfAWideSourceScalesBothAxesByTheHorizontalFactor) {
  layer* ref = Reference();
  ASSERT_NE(ref, nullptr);
  Rect source;
  ASSERT_TRUE(reference_source_bounds(ref, &source));
  // Bottom-right corner, anchor (left, top) = (20, 10): x doubles, y only grows by half.
  int32_t const q[2] = {60 * kOne, 30 * kOne}, p[2] = {100 * kOne, 40 * kOne};
  ref_trans t;
  ASSERT_TRUE(scale_floater_transform(ref->reference_transform, 6, source, true, q, p, &t));
  EXPECT_EQ(t.forwards_xx, 2 * kOne);
  EXPECT_EQ(t.forwards_yy, 2 * kOne);
  ASSERT_TRUE(scale_floater_transform(ref->reference_transform, 6, source, false, q, p, &t));
  EXPECT_EQ(t.forwards_yy, kOne + kOne / 2);
}

TEST_F(FloaterHandleDrag, SkewMovesOnlyTheColumnOrRowOfTheEdgeDragged) {
  layer* ref = Reference();
  ASSERT_NE(ref, nullptr);
  ref_trans const old = ref->reference_transform;
  struct Case {
    short handle;
    int32_t xx, xy, yx, yy, dest_x;
  } const cases[] = {
      {5, kOne, 0, 10 * kOne / 40, kOne, old.dest_x},      // right: down 10 over 40 columns
      {1, kOne, 0, -10 * kOne / 40, kOne, old.dest_x},     // left: the origin moves too
      {7, kOne, 10 * kOne / 20 / 1, 0, kOne, old.dest_x},  // bottom, across 10 over 20 rows
      {3, kOne, -10 * kOne / 20, 0, kOne, old.dest_x + 10 * kOne},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.handle);
    bool const sideways = c.handle == 3 || c.handle == 7;
    ref_trans t;
    ASSERT_TRUE(skew_floater_transform(old, c.handle, 40, 20, sideways ? 10 * kOne : 0,
                                       sideways ? 0 : 10 * kOne, &t));
    EXPECT_EQ(t.forwards_xx, c.xx);
    EXPECT_EQ(t.forwards_xy, c.xy);
    EXPECT_EQ(t.forwards_yx, c.yx);
    EXPECT_EQ(t.forwards_yy, c.yy);
    EXPECT_EQ(t.dest_x, c.dest_x);
  }
  ref_trans t;
  EXPECT_FALSE(skew_floater_transform(old, 2, 40, 20, kOne, kOne, &t)) << "a corner changes nothing";
  EXPECT_FALSE(skew_floater_transform(old, 7, 40, 20, 0, -20 * kOne, &t)) << "a flat matrix is skipped";
}

TEST_F(FloaterHandleDrag, AQuarterTurnAboutTheCentreTurnsTheMatrixByTheDirectionOfTheDrag) {
  layer* ref = Reference();
  ASSERT_NE(ref, nullptr);
  int32_t const a[2] = {40 * kOne, 20 * kOne};
  int32_t const q[2] = {60 * kOne, 20 * kOne};  // to the right of the centre
  struct Case {
    int32_t p[2];
    int32_t xy, yx;  // the signs of a quarter turn
  } const cases[] = {{{40 * kOne, 40 * kOne}, -kOne, kOne}, {{40 * kOne, 0}, kOne, -kOne}};
  for (auto const& c : cases) {
    ref_trans t;
    ASSERT_TRUE(rotate_floater_transform(ref->reference_transform, a, q, c.p, &t));
    EXPECT_LE(std::abs(t.forwards_xx), 2);
    EXPECT_LE(std::abs(t.forwards_yy), 2);
    EXPECT_NEAR(t.forwards_xy, c.xy, 2);
    EXPECT_NEAR(t.forwards_yx, c.yx, 2);
  }
  ref_trans t;
  EXPECT_FALSE(rotate_floater_transform(ref->reference_transform, a, q, a, &t)) << "on the anchor";
}

TEST(LayerHandlePoints, ShapesOnTheirFixedBoundsGroupsOfShapesOnTheirLastPixelsTextOnItsDisplayBounds) {
  int32_t p[8][2];
  shape* s = new shape;
  int32_t const bounds[4] = {kOne / 2, 3 * kOne, 7 * kOne, 10 * kOne + 1};
  std::copy(bounds, bounds + 4, s->fixed_bounds);
  ASSERT_TRUE(floater_handle_points(s, p));
  EXPECT_EQ(p[0][0], kOne / 2);  // bottom-left on the bounds themselves
  EXPECT_EQ(p[0][1], 10 * kOne + 1);
  EXPECT_EQ(p[3][0], (kOne / 2 + 7 * kOne) / 2);  // top middle
  EXPECT_EQ(p[5][1], (13 * kOne + 1) / 2);        // right middle
  EXPECT_EQ(p[4][0], 7 * kOne);
  cruiser_group* group = make_empty_cruiser_group();
  insqueue(group->members.prev, s);
  group->bounds = Rect{3, 1, 11, 8};
  ASSERT_TRUE(floater_handle_points(group, p));
  EXPECT_EQ(p[6][0], 7 * kOne);  // bottom-right: the last column and row
  EXPECT_EQ(p[6][1], 10 * kOne);
  EXPECT_EQ(p[1][1], 7 * kOne);  // (3 + 11) / 2
  layer* image = new layer;
  insqueue(group->members.prev, image);
  EXPECT_FALSE(floater_handle_points(group, p)) << "a group holding more than shapes";
  dispose_cruiser(group);
  // A text's display bounds: corners and means, each rounded half up to 16.16.
  text_handle_points(10.25f, -2.5f, 30.75f, 40, p);
  EXPECT_EQ(p[2][0], int32_t(10.25 * kOne));
  EXPECT_EQ(p[2][1], int32_t(-2.5 * kOne + 0.5));
  EXPECT_EQ(p[3][0], int32_t(20.5 * kOne));
  EXPECT_EQ(p[1][1], int32_t(18.75 * kOne));
  EXPECT_EQ(p[6][0], int32_t(30.75 * kOne));
  EXPECT_EQ(p[6][1], 40 * kOne);
}

TEST(GroupPredicates, LookAtMembersAtAnyDepth) {
  auto add = [](cruiser_group* g, cruiser* m) {
    insqueue(g->members.prev, m);
    return m;
  };
  cruiser_group* empty = make_empty_cruiser_group();
  cruiser_group* shapes = make_empty_cruiser_group();
  cruiser_group* mixed = make_empty_cruiser_group();
  cruiser_group* locked = make_empty_cruiser_group();
  cruiser_group* nested = make_empty_cruiser_group();
  cruiser_group* inner = make_empty_cruiser_group();
  add(shapes, new shape);
  add(shapes, nested);
  add(nested, new shape);
  add(mixed, new shape);
  layer* image = new layer;
  add(mixed, image);
  inner->flags |= kCruiserLocked;  // the group's own lock does not count
  add(locked, inner);
  struct Case {
    char const* name;
    cruiser const* item;
    bool all_shapes, all_pictures, has_pictures, has_shapes, has_lock;
  } const cases[] = {
      {"empty", empty, true, true, false, false, false},
      {"shapes and a nested group of shapes", shapes, true, false, false, true, false},
      {"a shape and an image layer", mixed, false, false, true, true, false},
      {"a locked group only", locked, true, true, false, false, false},
      {"not a group", image, false, false, false, false, false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_group_of_all_shapes(c.item), c.all_shapes);
    EXPECT_EQ(is_group_of_all_real_pictures(c.item), c.all_pictures);
    EXPECT_EQ(group_has_real_pictures(c.item), c.has_pictures);
    EXPECT_EQ(group_has_shapes(c.item), c.has_shapes);
    EXPECT_EQ(group_has_lock(c.item), c.has_lock);
  }
  image->flags |= kCruiserLocked;
  EXPECT_TRUE(group_has_lock(mixed));
  EXPECT_FALSE(group_has_pfloaters(mixed));
  EXPECT_FALSE(is_group_of_all_pfloaters(mixed));
  for (cruiser_group* g : {empty, shapes, mixed, locked}) dispose_cruiser(g);
}

}  // namespace
}  // namespace transformtest
