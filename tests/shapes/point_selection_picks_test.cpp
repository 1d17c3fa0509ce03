// Picking shape points: clicks that set or (with Shift) toggle, the marquee over anchors and
// segments, the count of selected anchors, the outline pick with its parameter, and moving the
// selected anchors with their wings while the closing copy follows.
#include <gtest/gtest.h>

#include <vector>

#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"
#include "shape_fixture.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"

namespace {

using namespace shapetest;

class PointPicks : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(init_bez());
    square = rectangle(px(10), px(10), px(30), px(30));
    // An open arch: a curved segment from (40, 40) over to (80, 40).
    arch = outline(
        {record({px(40), px(40)}, {px(40), px(20)}, {px(80), px(20)}), record({px(80), px(40)}, {}, {})},
        true);
    for (shape* s : {square, arch}) recompute_shape_bounds(s);
    picturetest::fill(doc, {square, arch});
  }
  static uint32_t bits(shape* s, int i) {
    return s->points[size_t(i)].flags & (kAnchorSelected | kWingsShown);
  }

  shape *square = nullptr, *arch = nullptr;
};

TEST_F(PointPicks, AClickSetsAndAShiftClickToggles) {
  struct Step {
    bool shift;
    int anchor;
    uint32_t want0, want1;  // square's anchors 0 and 1 afterwards
  } const steps[] = {
      {false, 0, kAnchorSelected, 0},               // set
      {true, 1, kAnchorSelected, kAnchorSelected},  // Shift adds
      {true, 0, 0, kAnchorSelected},                // Shift on a selected anchor takes it off
      {false, 0, kAnchorSelected, 0},               // a plain click starts afresh
  };
  for (Step const& s : steps) {
    control_point& cp = square->points[size_t(s.anchor)];
    shape_pickstart(s.shift, false, doc);
    selcpt(&cp);
    rewrite_closing_copy(square);
    EXPECT_EQ(bits(square, 0), s.want0);
    EXPECT_EQ(bits(square, 1), s.want1);
    EXPECT_EQ(square->points[4].flags, square->points[0].flags) << "the closing copy follows";
    EXPECT_TRUE(cp.flags & kSegmentAffected);
  }
}

TEST_F(PointPicks, TheMarqueeTakesAnchorsInsideAndSegmentsItMeets) {
  struct Case {
    char const* name;
    int32_t box[4];
    uint32_t square0, square1, arch0;
  } const cases[] = {
      // Around the square's top-left anchor: it, and both segments through it, which the box meets.
      {"one corner", {px(8), px(8), px(12), px(12)}, kAnchorSelected | kWingsShown, 0, 0},
      // Across the middle of the square's left side only: that segment, no anchor.
      {"a side", {px(8), px(18), px(12), px(22)}, kWingsShown, 0, 0},
      // Over the arch's top, away from its anchors and its chord.
      {"the arch's top", {px(55), px(22), px(65), px(28)}, 0, 0, kWingsShown},
      // Inside the arch, under the curve: touches nothing.
      {"under the arch", {px(55), px(32), px(65), px(38)}, 0, 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    shape_pickstart(false, false, doc);
    pick_control_points_within(doc, c.box);
    EXPECT_EQ(bits(square, 0), c.square0);
    EXPECT_EQ(bits(square, 1), c.square1);
    EXPECT_EQ(bits(arch, 0), c.arch0);
  }
  shape_pickstart(false, false, doc);
  int32_t const shift_box[4] = {px(8), px(8), px(32), px(12)};  // anchors 0 and 3
  square->points[0].flags |= kAnchorSelected;
  shape_pickstart(true, false, doc);
  pick_control_points_within(doc, shift_box);
  EXPECT_FALSE(square->points[0].flags & kAnchorSelected) << "Shift takes a selected one off";
  EXPECT_TRUE(square->points[3].flags & kAnchorSelected) << "and adds the others";
}

TEST_F(PointPicks, TheCountStopsAtFiveAndKeepsTheFirstFour) {
  for (shape* s : {square, arch})
    for (control_point& p : s->points) p.flags |= kAnchorSelected;
  selected_point_count() = SelectedPointCount{};
  ASSERT_TRUE(control_point_scan(doc));
  EXPECT_EQ(selected_point_count().cps_count, 5) << "4 of the square and the first of the arch";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(selected_point_count().cps_shape[i], square);
    EXPECT_EQ(selected_point_count().cps_index[i], i);
  }
  EXPECT_FALSE(control_point_scan(nullptr)) << "no document: nothing counted";
}

TEST_F(PointPicks, TheOutlinePickGivesTheSegmentAndItsParameter) {
  PathHit hit;
  int32_t const on_side[2] = {px(10), px(15)};  // a quarter down the square's left side
  ASSERT_TRUE(rt_pick_path(doc, on_side, px(2), px(1), &hit));
  EXPECT_EQ(hit.owner, square);
  EXPECT_EQ(hit.index, 0);
  EXPECT_NEAR(hit.t / 65536.0, 0.25, 0.01);
  int32_t const top_of_arch[2] = {px(60), px(25)};
  ASSERT_TRUE(rt_pick_path(doc, top_of_arch, px(2), px(1), &hit));
  EXPECT_EQ(hit.owner, arch);
  EXPECT_NEAR(hit.t / 65536.0, 0.5, 0.02);
  int32_t const inside[2] = {px(20), px(20)};
  EXPECT_FALSE(rt_pick_path(doc, inside, px(2), px(1), &hit));
  square->flags |= kCruiserFilled;
  EXPECT_EQ(rt_pick_inside_shape(doc, inside), square) << "filled: its inside picks it";
  square->flags |= kCruiserLocked;
  EXPECT_EQ(rt_pick_inside_shape(doc, inside), nullptr) << "locked shapes are never picked";
  EXPECT_FALSE(rt_pick_path(doc, on_side, px(2), px(1), &hit));
}

TEST_F(PointPicks, MovingTheFirstAnchorOfAClosedPathMovesTheClosingWing) {
  square->points[0].flags |= kAnchorSelected;
  set_affected_curves(doc);
  EXPECT_TRUE(square->points[0].flags & kSegmentAffected) << "the segment leaving it";
  EXPECT_TRUE(square->points[3].flags & kSegmentAffected) << "the closing segment into it";
  EXPECT_FALSE(square->points[1].flags & kSegmentAffected);
  int32_t const delta[2] = {px(2), px(-1)};
  move_selected_control_points(doc, delta);
  control_point const& first = square->points[0];
  EXPECT_EQ(first.anchor[0], px(12));
  EXPECT_EQ(first.anchor[1], px(9));
  EXPECT_EQ(first.wing1[0], px(12)) << "its outgoing wing";
  EXPECT_EQ(square->points[3].wing2[0], px(12)) << "the closing segment's incoming wing";
  EXPECT_EQ(square->points[3].wing2[1], px(9));
  EXPECT_EQ(square->points[2].anchor[0], px(30)) << "others stay";
  EXPECT_EQ(std::vector<int32_t>(square->points[4].anchor, square->points[4].anchor + 2),
            std::vector<int32_t>(first.anchor, first.anchor + 2))
      << "the closing copy equals the first record";
}

TEST_F(PointPicks, EachSelectedAnchorIsVisitedBetweenItsShapesCalls) {
  square->points[1].flags |= kAnchorSelected;
  square->points[3].flags |= kAnchorSelected;
  arch->points[1].flags |= kAnchorSelected;
  static std::vector<int> log;
  log.clear();
  for_all_selected_cpts(
      doc, [](shape*, short i) { log.push_back(i); },
      [](shape* s, bool before) { log.push_back(before ? 100 + s->point_count : -100 - s->point_count); });
  EXPECT_EQ(log, (std::vector<int>{104, 1, 3, -104, 102, 1, -102}));
}

}  // namespace
