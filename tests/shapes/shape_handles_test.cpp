// The handles of selected shapes: the point functions and the scale, rotate and skew steps, a drag
// over shapes and groups with its undo step, shapes that cannot be copied, and the three script
// steps, which print, parse back and replay a drag to the same points.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "ScopedRestore.h"
#include "picture/model/PictureState.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "shape_fixture.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeHandleTokens.h"
#include "shapes/ShapeHandles.h"

namespace {

using namespace shapetest;
using picturetest::Bytes;

// 1.0 in 2.30 fixed point, the format of the rotation matrix. Scale factors and skew matrices are
// 16.16 instead, where 1.0 is px(1), although skew and rotation share the rot_matrix field.
constexpr int32_t kFrac = 1 << 30;

// Every anchor and wing of a shape, in record order.
std::vector<int32_t> points_of(shape const* s) {
  // Six numbers per record, x before y. The closing copy or the zeroed end record is included, so
  // comparing two of these lists also notices a closing copy that was not kept in step.
  std::vector<int32_t> all;
  for (control_point const& c : s->points)
    for (int32_t const* p : {c.anchor, c.wing1, c.wing2}) all.insert(all.end(), p, p + 2);
  return all;
}

TEST(ShapeHandlePoints, EachProductIsTruncatedTowardZero) {
  struct Case {
    char const* what;
    shape_point_proc proc;
    ShapeTransformState state;
    pt in, out;
  };
  auto scale = [](bool x, bool y, int32_t fx, int32_t fy, pt a) {
    ShapeTransformState s;
    s.float_x_apply = x, s.float_y_apply = y, s.float_x_factor = fx, s.float_y_factor = fy;
    s.float_anchor[0] = a.x, s.float_anchor[1] = a.y;
    return s;
  };
  // The two procs read xy and yx the other way round. In the quarter turn, rot_proc multiplies xy
  // by the x distance to get y; in the slant, skew_proc multiplies xy by the y distance to get x.
  // A matrix built for one is therefore transposed for the other.
  auto matrix = [](int32_t xx, int32_t xy, int32_t yx, int32_t yy, pt a, pt offset) {
    ShapeTransformState s;
    s.rot_matrix[0] = xx, s.rot_matrix[1] = xy, s.rot_matrix[2] = yx, s.rot_matrix[3] = yy;
    s.float_anchor[0] = a.x, s.float_anchor[1] = a.y;
    s.skew_offset[0] = offset.x, s.skew_offset[1] = offset.y;
    return s;
  };
  // Distances are taken from the anchor: x 13 about 10 with factor 2 gives 10 + 3 x 2 = 16.
  // rot_proc adds the anchor back, but skew_proc adds skew_offset in its place: (3, 3) about (2,
  // 2) leaves (1, 1), and the offset (10, 0) makes (11, 1). To pivot in place the offset must
  // equal the anchor.
  Case const cases[] = {
      {"x only, about x 10",
       adjust_proc,
       scale(true, false, px(2), px(5), {px(10), 0}),
       {px(13), px(7)},
       {px(16), px(7)}},
      {"y only", adjust_proc, scale(false, true, px(2), px(3), {0, px(1)}), {px(4), px(2)}, {px(4), px(4)}},
      {"a mirror",
       adjust_proc,
       scale(true, true, -px(1), -px(1), {px(5), px(5)}),
       {px(7), px(8)},
       {px(3), px(2)}},
      {"half of -1 is 0, not -1", adjust_proc, scale(true, true, px(0.5), px(0.5), {0, 0}), {-1, 1}, {0, 0}},
      {"a quarter turn",
       rot_proc,
       matrix(0, kFrac, -kFrac, 0, {px(5), px(5)}, {0, 0}),
       {px(6), px(5)},
       {px(5), px(6)}},
      {"a turn truncates each product",
       rot_proc,
       matrix(kFrac / 2, 0, 0, kFrac / 2, {0, 0}, {0, 0}),
       {-3, 3},
       {-1, 1}},
      {"a slant about the corner",
       skew_proc,
       matrix(px(1), px(0.5), 0, px(1), {px(2), px(2)}, {px(2), px(2)}),
       {px(2), px(6)},
       {px(4), px(6)}},
      {"the offset is added after",
       skew_proc,
       matrix(px(1), 0, 0, px(1), {px(2), px(2)}, {px(10), 0}),
       {px(3), px(3)},
       {px(11), px(1)}},
  };
  for (Case const& c : cases) {
    int32_t p[2] = {c.in.x, c.in.y};
    // The proc rewrites the point in place.
    c.proc(c.state, p);
    EXPECT_EQ((pt{p[0], p[1]}), c.out) << c.what;
  }
}

// Handles run clockwise on screen from the bottom-left corner: 0 bottom left, 1 left, 2 top left,
// 3 top, 4 top right, 5 right, 6 bottom right, 7 bottom. The fixed point of a scale is the handle
// opposite, and the side handles 5 and 7 change one axis only.
TEST(ShapeHandleSteps, ScaleFactorsByHandleWithAndWithoutShift) {
  int32_t const box[4] = {0, 0, px(10), px(20)};  // taller than wide
  struct Case {
    short handle;
    pt press, pointer;
    bool shift, applied;
    pt anchor;
    bool x, y;
    // Each factor is the pointer's distance from the fixed point over that of the press. For
    // handle 2 about (10, 20), x gives (15 - 10) / (0 - 10) = -0.5, a mirror, and y gives (-20 -
    // 20) / (0 - 20) = 2.
    int32_t fx, fy;
  } const cases[] = {
      {6, {px(10), px(20)}, {px(20), px(30)}, false, true, {0, 0}, true, true, px(2), px(1.5)},
      // Shift: the longer side's factor (y here) for both, each keeping its sign.
      {6, {px(10), px(20)}, {px(20), px(30)}, true, true, {0, 0}, true, true, px(1.5), px(1.5)},
      {6, {px(10), px(20)}, {-px(20), px(30)}, true, true, {0, 0}, true, true, -px(1.5), px(1.5)},
      {2, {0, 0}, {px(15), -px(20)}, false, true, {px(10), px(20)}, true, true, -px(0.5), px(2)},
      {5, {px(10), px(10)}, {px(5), px(99)}, false, true, {0, px(10)}, true, false, px(0.5), px(1)},
      {7, {px(5), px(20)}, {px(99), px(10)}, false, true, {px(5), 0}, false, true, px(1), px(0.5)},
      // The pointer on the fixed point is skipped.
      {0, {0, px(20)}, {px(10), 0}, false, false, {px(10), 0}, true, true, px(1), px(1)},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(testing::Message() << "handle " << c.handle << " shift " << c.shift);
    ShapeTransformState s;
    // The setup fixes the anchor and the axes once per drag; the step then only works out the
    // factors for the current pointer.
    shape_scale_setup(c.handle, box, &s);
    EXPECT_EQ((pt{s.float_anchor[0], s.float_anchor[1]}), c.anchor);
    EXPECT_EQ(s.float_x_apply, c.x);
    EXPECT_EQ(s.float_y_apply, c.y);
    int32_t const press[2] = {c.press.x, c.press.y}, pointer[2] = {c.pointer.x, c.pointer.y};
    EXPECT_EQ(shape_scale_step(&s, box, press, pointer, c.shift), c.applied);
    // A factor is compared only where its axis applies, since adjust_proc leaves the other
    // coordinate alone.
    if (c.x) {
      EXPECT_EQ(s.float_x_factor, c.fx);
    }
    if (c.y) {
      EXPECT_EQ(s.float_y_factor, c.fy);
    }
  }
}

TEST(ShapeHandleSteps, ABoxWithoutWidthKeepsItsWidthInsteadOfDividingByZero) {
  int32_t const line[4] = {px(5), 0, px(5), px(20)};  // a vertical line
  ShapeTransformState s;
  shape_scale_setup(6, line, &s);
  int32_t const press[2] = {px(5), px(20)}, pointer[2] = {px(9), px(30)};
  ASSERT_TRUE(shape_scale_step(&s, line, press, pointer, false));
  // The press is level with the anchor in x, so the quotient would be 4 / 0; the factor stays 1
  // instead. The height still scales, 30 / 20 = 1.5, so the step counts as applied.
  EXPECT_EQ(s.float_x_factor, px(1));
  EXPECT_EQ(s.float_y_factor, px(1.5));
}

TEST(ShapeHandleSteps, ASkewMovesTheHandlesSideAndKeepsTheOpposite) {
  int32_t const box[4] = {px(10), px(20), px(30), px(60)};
  int32_t const dx = px(3), dy = px(-2);
  // By handle: the handle numbers on the side that moves and on the side that stays.
  struct Case {
    short handle;
    std::vector<int> moving, staying;
  } const cases[] = {{1, {0, 1, 2}, {4, 5, 6}},
                     {3, {2, 3, 4}, {6, 7, 0}},
                     {5, {4, 5, 6}, {0, 1, 2}},
                     {7, {6, 7, 0}, {2, 3, 4}}};
  int32_t before[8][2];
  // Without a proc this gives the plain handle positions of the box; with one, each position is
  // passed through it.
  shape_box_handle_points(box, nullptr, nullptr, before);
  for (auto const& c : cases) {
    SCOPED_TRACE(c.handle);
    ShapeTransformState s;
    // dx and dy are the pointer's movement, not its position. The moving side follows both: for
    // the left and right sides one of them changes the width and the other slants, and for the top
    // and bottom dy changes the height and dx slants.
    ASSERT_TRUE(shape_skew_step(&s, c.handle, box, dx, dy));
    int32_t after[8][2];
    shape_box_handle_points(box, skew_proc, &s, after);
    // The matrix holds dx / width to 1/65536: over 40 pixels that is at most 40 units off.
    for (int n : c.moving) {
      EXPECT_NEAR(after[n][0], before[n][0] + dx, 40) << n;
      EXPECT_NEAR(after[n][1], before[n][1] + dy, 40) << n;
    }
    for (int n : c.staying) {
      // Exact, unlike the moving side: these points lie level with the anchor on the axis whose
      // products can be inexact, so their distance there is zero and nothing is rounded.
      EXPECT_EQ(after[n][0], before[n][0]) << n;
      EXPECT_EQ(after[n][1], before[n][1]) << n;
    }
  }
  ShapeTransformState s;
  // 30 - 20 = 10 puts the right side on the left one. A width of zero would flatten the shapes for
  // good, so the step is refused.
  EXPECT_FALSE(shape_skew_step(&s, 5, box, -px(20), 0)) << "the right side onto the left: no inverse";
  EXPECT_FALSE(shape_skew_step(&s, 7, box, 0, -px(40))) << "the bottom onto the top";
  EXPECT_FALSE(shape_skew_step(&s, 2, box, dx, dy)) << "a corner does not skew";
  // Top and bottom are both 5, so a skew by the top handle has a height of zero as its divisor.
  int32_t const flat[4] = {0, px(5), px(10), px(5)};
  EXPECT_FALSE(shape_skew_step(&s, 3, flat, dx, dy)) << "no height to divide by";
}

TEST(ShapeHandleSteps, ARotationAboutTheCentreComesBackAfterAFullTurn) {
  int32_t const box[4] = {0, 0, px(21), px(11)};
  ShapeTransformState s;
  shape_rotate_setup(box, &s);
  EXPECT_EQ((pt{s.float_anchor[0], s.float_anchor[1]}), (pt{px(10.5), px(5.5)}));
  // 19.5 pixels to the right of the centre and level with it, so this press stands for angle zero.
  int32_t const press[2] = {px(30), px(5.5)};
  // At the centre itself the pointer has no direction and so gives no angle.
  EXPECT_FALSE(shape_rotate_step(&s, press, s.float_anchor)) << "the pointer on the centre";
  int32_t const below[2] = {px(10.5), px(30)};
  ASSERT_TRUE(shape_rotate_step(&s, press, below));
  // 1 << 14 in 2.30 is about 0.000015, the room left for rounding in the sine and cosine.
  EXPECT_NEAR(s.rot_matrix[0], 0, 1 << 14);
  EXPECT_NEAR(s.rot_matrix[1], kFrac, 1 << 14) << "down the screen is a positive turn";
  // Round the centre and back to the press: every step starts from the press, so no drift.
  for (pt p : {pt{-px(9), px(5.5)}, pt{px(10.5), -px(20)}, pt{press[0], press[1]}}) {
    int32_t const at[2] = {p.x, p.y};
    ASSERT_TRUE(shape_rotate_step(&s, press, at));
  }
  int32_t corner[2] = {px(21), px(11)};
  rot_proc(s, corner);
  EXPECT_EQ((pt{corner[0], corner[1]}), (pt{px(21), px(11)}));
}

// A setup with no step after it must leave the transform as the identity. If a setup kept old
// factors or an old matrix, the shapes would jump as soon as the next drag began.
TEST(ShapeHandleSteps, ANewDragStartsFromTheShapesWhateverTheStateLastHeld) {
  int32_t const box[4] = {px(10), px(20), px(30), px(60)};
  int32_t before[8][2];
  shape_box_handle_points(box, nullptr, nullptr, before);
  struct Case {
    char const* what;
    shape_point_proc proc;
    // shape_scale_setup also wants a handle, so the scale row wraps it in a lambda to fit this
    // signature.
    void (*setup)(int32_t const* b, ShapeTransformState* s);
  } const cases[] = {
      {"scale", adjust_proc, [](int32_t const* b, ShapeTransformState* s) { shape_scale_setup(6, b, s); }},
      {"rotate", rot_proc, shape_rotate_setup},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // The state one drag left behind: a slant and a stretch.
    ShapeTransformState s;
    // A skew writes the matrix that rot_proc reads too, so the rotate row has something wrong to
    // clear; the factors on the next lines do the same for the scale row.
    ASSERT_TRUE(shape_skew_step(&s, 5, box, px(3), px(4)));
    s.float_x_factor = px(3), s.float_y_factor = px(0.5);
    s.float_x_apply = s.float_y_apply = true;
    c.setup(box, &s);
    int32_t after[8][2];
    shape_box_handle_points(box, c.proc, &s, after);
    for (int n = 0; n < 8; ++n) {
      EXPECT_EQ((pt{after[n][0], after[n][1]}), (pt{before[n][0], before[n][1]})) << "handle " << n;
    }
  }
}

// Each test starts with a rectangle (0, 0) - (10, 5) at the top level and another, (20, 20) - (30,
// 30), inside a group, both selected. Together they span (0, 0) - (30, 30), the box most expected
// numbers come from.
class ShapeHandleDrags : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // Static, so the handler array outlives SetUp.
    static script_handler const handlers[] = {proc_adjust_shape_handles, proc_rotate_shapes,
                                              proc_skew_shapes};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
    lone = Add(doc, rectangle(0, 0, px(10), px(5)));
    group = picturetest::add(doc, make_empty_cruiser_group());
    member = Add(group, rectangle(px(20), px(20), px(30), px(30)));
    // Written by hand to match the member, as Add computes bounds for the shape alone and not for
    // its group.
    group->bounds = Rect{20, 20, 30, 30};
    group->selected = true;
  }
  void TearDown() override {
    // The scripts were started after the base SetUp, so they end before the base TearDown.
    terminate_scripts();
    UndoTest::TearDown();
  }
  // The bounds are computed before any drag begins, and the shape is selected because a drag takes
  // up selected shapes.
  shape* Add(cruiser_group* g, shape* s) {
    picturetest::add(g, s);
    recompute_shape_bounds(s);
    s->selected = true;
    return s;
  }
  // Printed steps end in a newline, so the line is cut at the first one; with none, find returns
  // npos and substr keeps the whole string. A line that does not parse gives empty bytes, which no
  // valid step does.
  Bytes Parse(std::string const& line) {
    auto writer = open_memory_writer(false);
    bool const ok = picturetest::parse_script_line(writer.get(), line.substr(0, line.find('\n')));
    return ok ? picturetest::bytes_of(*writer) : Bytes{};
  }
  shape* lone = nullptr;
  cruiser_group* group = nullptr;
  shape* member = nullptr;
};

TEST_F(ShapeHandleDrags, ADragRewritesShapesAndGroupsAndUndoesInOneStep) {
  std::vector<int32_t> const lone_before = points_of(lone), member_before = points_of(member);
  ShapeRefList list;
  ASSERT_TRUE(begin_shape_handles(doc, kOperationScaleShapes, &list));
  // The list holds shapes only: the rectangle and the group's member, not the group itself.
  ASSERT_EQ(list.ref_list.size(), 2u);
  EXPECT_EQ((std::vector<int32_t>(list.ref_bounds, list.ref_bounds + 4)),
            (std::vector<int32_t>{0, 0, px(30), px(30)}));
  ShapeTransformState s;
  shape_scale_setup(6, list.ref_bounds, &s);  // about the top-left corner
  int32_t const press[2] = {px(30), px(30)};
  // The first step scales by 90 / 30 = 3 and the second by 60 / 30 = 2. The corner at 30 ends at
  // 60; were the second step applied on top of the first, it would end at 180.
  for (int32_t to : {px(90), px(60)}) {  // two steps: the second starts from the copy again
    int32_t const p[2] = {to, to};
    ASSERT_TRUE(shape_scale_step(&s, list.ref_bounds, press, p, false));
    Rect changed;
    apply_shape_handles(list, adjust_proc, s, &changed);
  }
  // Must follow every successful begin_shape_handles, as the list owns copies of the shapes until
  // then.
  end_shape_handles(doc, list);
  EXPECT_EQ(member->points[2].anchor[0], px(60));
  EXPECT_EQ(member->points[4].anchor[1], member->points[0].anchor[1]) << "the closing copy";
  EXPECT_EQ(lone->bounds.right, 20);
  EXPECT_EQ(group->bounds.right, 60) << "the group's rectangle follows its member";
  // One undo takes back both steps of the drag, along with the bounds of the shapes and the group.
  undo(false);
  EXPECT_EQ(points_of(lone), lone_before);
  EXPECT_EQ(points_of(member), member_before);
  EXPECT_EQ(group->bounds.right, 30);
  EXPECT_EQ(lone->bounds.right, 10);
}

TEST_F(ShapeHandleDrags, TheDragsBoxHoldsEverySelectedShapeWhicheverComesFirst) {
  // A third shape, met after the others, reaching past them on some sides.
  struct Case {
    char const* what;
    int32_t l, t, r, b;
    // The union with (0, 0) - (30, 30), as left, top, right, bottom. Each side is settled by
    // itself: in the row that is only higher, just the top changes, to -3.
    std::vector<int32_t> box;
  } const cases[] = {
      {"above and left", -px(5), -px(8), px(2), px(1), {-px(5), -px(8), px(30), px(30)}},
      {"below and right", px(40), px(35), px(50), px(60), {0, 0, px(50), px(60)}},
      {"only higher", px(12), -px(3), px(14), px(2), {0, -px(3), px(30), px(30)}},
      {"inside", px(2), px(2), px(4), px(4), {0, 0, px(30), px(30)}},
  };
  shape* last = nullptr;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Shapes from earlier rows stay in the document but no longer count, so the list has three
    // shapes in every row.
    if (last) last->selected = false;
    last = Add(doc, rectangle(c.l, c.t, c.r, c.b));
    ShapeRefList list;
    ASSERT_TRUE(begin_shape_handles(doc, kOperationScaleShapes, &list));
    EXPECT_EQ(list.ref_list.size(), 3u);
    EXPECT_EQ((std::vector<int32_t>(list.ref_bounds, list.ref_bounds + 4)), c.box);
    end_shape_handles(doc, list);
  }
}

TEST_F(ShapeHandleDrags, EachStepReportsTheAreaTheShapesLeftAndReached) {
  // Scaled about the top-left corner of the box (0, 0) - (30, 30).
  struct Case {
    char const* what;
    int32_t to;
    // The union of where the shapes were and where they are now. Halved, they end within (0, 0) -
    // (15, 15), but the area still reaches 30, or the old image would stay on screen.
    Rect area;
  } const cases[] = {
      {"grown twice", px(60), Rect{0, 0, 60, 60}},
      {"shrunk to half", px(15), Rect{0, 0, 30, 30}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    lone->selected = group->selected = true;  // undo leaves the current layer selected alone
    ShapeRefList list;
    ASSERT_TRUE(begin_shape_handles(doc, kOperationScaleShapes, &list));
    ShapeTransformState s;
    shape_scale_setup(6, list.ref_bounds, &s);
    int32_t const press[2] = {px(30), px(30)}, p[2] = {c.to, c.to};
    ASSERT_TRUE(shape_scale_step(&s, list.ref_bounds, press, p, false));
    // Filled with -1 so that an edge the call does not write shows up as a mismatch.
    Rect changed{-1, -1, -1, -1};
    apply_shape_handles(list, adjust_proc, s, &changed);
    EXPECT_EQ(changed.top, c.area.top);
    EXPECT_EQ(changed.left, c.area.left);
    EXPECT_EQ(changed.bottom, c.area.bottom);
    EXPECT_EQ(changed.right, c.area.right);
    end_shape_handles(doc, list);
    // Puts the shapes back to their first size, on which the next row's area depends.
    undo(false);
  }
}

TEST_F(ShapeHandleDrags, AShapeThatCannotBeCopiedIsLeftOutAndTheOthersMove) {
  // picture_state is global; this gives later tests their own shape memory back when the test
  // ends, even if an ASSERT leaves early.
  ScopedRestore<PictureState> restore(picture_state);
  picture_state.shape_memory = counting;
  // The counter starts from 0 right before the drag, so request number 1 is the copy of the first
  // shape in the list, lone.
  allocations = 0;
  fail_at = 1;  // the first shape's copy
  ShapeRefList list;
  bool const any = begin_shape_handles(doc, kOperationSkewShapes, &list);
  // Switched off before any check can leave the test, so that no later request fails by accident.
  fail_at = 0;
  // One copied shape is enough for the drag to go on; the failed one is left out without an error.
  ASSERT_TRUE(any);
  ASSERT_EQ(list.ref_list.size(), 1u);
  // live points at the shape in the document, not at the copy that the steps start from.
  EXPECT_EQ(list.ref_list[0].live, member);
  end_shape_handles(doc, list);  // ASan finds a copy left behind
}

// The undo frame is made when the drag begins and named after its operation, so it is there even
// when no step was applied.
TEST_F(ShapeHandleDrags, APressWithoutMotionLeavesTheShapesAndAnUndoFrame) {
  std::vector<int32_t> const before = points_of(lone);
  ShapeRefList list;
  begin_shape_handles(doc, kOperationRotateShapes, &list);
  end_shape_handles(doc, list);
  EXPECT_EQ(points_of(lone), before);
  // Stops the test on null, because the next line reads through the pointer.
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kOperationRotateShapes);
}

TEST_F(ShapeHandleDrags, TheThreeStepsPrintParseBackAndReplayADragToTheSamePoints) {
  struct Case {
    char const* what;
    shape_point_proc proc;
    short handle;  // skew handle
    pt pointer;
    // The scale text follows from handle 0 of the box (0, 0) - (30, 30), about (30, 0): x gives
    // (45 - 30) / (0 - 30) = -0.5 and y gives 45 / 30 = 1.5.
    std::string text;  // the printed step, empty: not compared
  } const cases[] = {
      {"scale",
       adjust_proc,
       0,
       {px(45), px(45)},
       "adjust_shape_handles x_apply 1 y_apply 1 x_factor -0.50000 y_factor  1.50000 anchor_x 30.00000 "
       "anchor_y "
       " 0.00000\n"},
      {"rotate", rot_proc, 0, {px(15), px(40)}, ""},
      {"skew left",
       skew_proc,
       1,
       {px(4), px(19)},
       "skew_shapes matrix_xx  0.86667 matrix_xy  0.00000 matrix_yx -0.13333 matrix_yy  1.00000 anchor_x "
       "30.00000 anchor_y  0.00000\n"},
      {"skew top", skew_proc, 3, {px(12), px(3)}, ""},
      {"skew bottom", skew_proc, 7, {px(20), px(33)}, ""},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    lone->selected = group->selected = true;
    std::vector<int32_t> const before = points_of(lone), member_before = points_of(member);
    // Opened with true, it receives what the rec_ calls below record; Parse opens its own with
    // false.
    auto writer = open_memory_writer(true);
    short const operation = c.proc == adjust_proc ? kOperationScaleShapes
                            : c.proc == rot_proc  ? kOperationRotateShapes
                                                  : kOperationSkewShapes;
    ShapeRefList list;
    ASSERT_TRUE(begin_shape_handles(doc, operation, &list));
    int32_t const* b = list.ref_bounds;
    ShapeTransformState s;
    // The scale uses this corner as it is. The rotation moves the press to the bottom-right
    // corner, and the skew does not use it.
    int32_t press[2] = {b[0], b[3]};  // the bottom-left corner, handle 0
    int32_t const p[2] = {c.pointer.x, c.pointer.y};
    bool stepped = false;
    if (c.proc == adjust_proc) {
      shape_scale_setup(0, b, &s);
      stepped = shape_scale_step(&s, b, press, p, false);
      // Taken from the state after the step, so the stored values are the very ones
      // apply_shape_handles uses.
      rec_adjust_shape_handles(s.float_x_apply, s.float_y_apply, s.float_x_factor, s.float_y_factor,
                               s.float_anchor[0], s.float_anchor[1]);
    } else if (c.proc == rot_proc) {
      shape_rotate_setup(b, &s);
      press[0] = b[2];
      stepped = shape_rotate_step(&s, press, p);
      rec_shape_rots(s.rot_matrix[0], s.rot_matrix[1], s.rot_matrix[2], s.rot_matrix[3], s.float_anchor[0],
                     s.float_anchor[1]);
    } else {
      // Positions of the four side handles by number; the corners stay zero because no row skews
      // by one. Halving b[2] and b[3] gives the middle only because this box starts at (0, 0).
      int32_t const at[8][2] = {{b[0], b[3]}, {b[0], b[3] / 2}, {0, 0}, {b[2] / 2, b[1]},
                                {0, 0},       {0, 0},           {0, 0}, {b[2] / 2, b[3]}};
      // For the left handle, (4, 19) - (0, 15) moves the side by (4, 4). The width goes from 30 to
      // 26, so xx is 26 / 30 = 0.86667, and yx is -4 / 30 = -0.13333, as in the printed text.
      stepped = shape_skew_step(&s, c.handle, b, p[0] - at[c.handle][0], p[1] - at[c.handle][1]);
      rec_shape_skews(s.rot_matrix[0], s.rot_matrix[1], s.rot_matrix[2], s.rot_matrix[3], s.float_anchor[0],
                      s.float_anchor[1]);
    }
    ASSERT_TRUE(stepped);
    // The changed area is optional; null means the caller does not want it.
    apply_shape_handles(list, c.proc, s, nullptr);
    end_shape_handles(doc, list);
    std::vector<int32_t> const dragged = points_of(lone), member_dragged = points_of(member);
    ASSERT_NE(dragged, before);
    Bytes const stored = picturetest::bytes_of(*writer);
    // The recorder is closed before the step is parsed and replayed, each with a writer of its
    // own.
    writer.reset();
    // Rotate and skew steps have the same layout, six numbers, and so share one length.
    ASSERT_EQ(stored.size(), c.proc == adjust_proc ? kAdjustShapeHandlesLength : kRotateShapesLength);
    EXPECT_EQ(stored[1], operation);

    std::string const text = picturetest::print_stream(stored);
    if (!c.text.empty()) {
      EXPECT_EQ(text, c.text);
    }
    // Scale and skew values survive their five decimals; a turn's 2.30 fractions do not.
    if (c.proc != rot_proc) {
      // Five decimals are off by at most 0.000005, less than half of 1/65536 (0.0000076), so
      // rounding finds the same 16.16 value again. A 2.30 fraction is thousands of times finer.
      EXPECT_EQ(Parse(text), stored);
    }

    undo(false);
    ASSERT_EQ(points_of(lone), before);
    auto again = open_memory_writer(true);
    lone->selected = group->selected = true;  // undo leaves the current layer selected alone
    // The replay works from the stored bytes, not the printed text, so the rotation too must land
    // on the same points.
    ASSERT_TRUE(picturetest::run_stream(stored, kHandlerPlayBack));
    EXPECT_EQ(points_of(lone), dragged);
    EXPECT_EQ(points_of(member), member_dragged);
    // Playing a step records it as the drag did, so a script made from a replay equals the first.
    EXPECT_EQ(picturetest::bytes_of(*again), stored) << "recorded again as it plays";
    undo(false);
    EXPECT_EQ(points_of(member), member_before);
  }
}

TEST_F(ShapeHandleDrags, ParsingClampsFlagsAndRefusesTurnsNoFractionHolds) {
  Bytes const stored =
      Parse("adjust_shape_handles x_apply 5 y_apply -3 x_factor 2 y_factor 0.5 anchor_x -1.5 anchor_y 7");
  ASSERT_EQ(stored.size(), kAdjustShapeHandlesLength);
  // The flags are two-byte numbers, high byte first, at 8 and 10, so these are their low bytes.
  // Any value above 1 becomes 1 and a negative one becomes 0.
  EXPECT_EQ(stored[9], 1);
  EXPECT_EQ(stored[11], 0);
  Bytes const turn =
      Parse("rotate_shapes matrix_xx 0.5 matrix_xy -0.25 matrix_yx 0 matrix_yy 1 anchor_x 2 anchor_y 3");
  ASSERT_EQ(turn.size(), kRotateShapesLength);
  // Four bytes each, high byte first, in 2.30: 0.5 is 0x20000000 and -0.25 is 0xF0000000.
  EXPECT_EQ((Bytes(turn.begin() + 8, turn.begin() + 16)), (Bytes{0x20, 0, 0, 0, 0xF0, 0, 0, 1}));
  EXPECT_EQ(
      picturetest::print_stream(turn),
      "rotate_shapes matrix_xx  0.50000 matrix_xy -0.25000 matrix_yx  0.00000 matrix_yy  1.00000 anchor_x  "
      "2.00000 anchor_y  3.00000\n");
  // Clears the earlier state, so the code checked below belongs to the next line parsed.
  reset_script_parse_error();
  EXPECT_TRUE(
      Parse("rotate_shapes matrix_xx 2 matrix_xy 0 matrix_yx 0 matrix_yy 1 anchor_x 0 anchor_y 0").empty());
  // 2.0 in 2.30 would be 0x80000000, one past the largest signed 32-bit value, so the parser
  // refuses the number rather than let it wrap to -2.
  EXPECT_EQ(script_parse_error().code, kParseErrorNotANumber);
  // The first line lacks anchor_y and the second has a 9 left over. Both are refused whole, and no
  // partial step is written.
  EXPECT_TRUE(Parse("skew_shapes matrix_xx 1 matrix_xy 0 matrix_yx 0 matrix_yy 1 anchor_x 0").empty());
  EXPECT_TRUE(
      Parse("skew_shapes matrix_xx 1 matrix_xy 0 matrix_yx 0 matrix_yy 1 anchor_x 0 anchor_y 0 9").empty());
}

}  // namespace
