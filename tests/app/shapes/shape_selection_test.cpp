// Shape Selection and Convert Point end to end, on the program started in process: a filled
// rectangle and an oval that is neither filled nor stroked; the editing display at rest, a
// marquee mid-drag, an anchor, a smooth wing (no key, Shift, Control), a straight and a curved
// segment dragged, and the corner tool pulling wings out. The screen is held against reviewed
// references; each edit is one step that Ctrl+Z takes back and Ctrl+Shift+Z brings again.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "platform/surfaces/ImageCompare.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/ShapeCreate.h"
#include "scripting/script_stream_support.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;

struct Pt {
  double h, v;
};

Pt anchor_of(shape const* s, int i) {
  return {s->points[size_t(i)].anchor[0] / 65536.0, s->points[size_t(i)].anchor[1] / 65536.0};
}
Pt wing1_of(shape const* s, int i) {
  return {s->points[size_t(i)].wing1[0] / 65536.0, s->points[size_t(i)].wing1[1] / 65536.0};
}
Pt wing2_of(shape const* s, int i) {
  return {s->points[size_t(i)].wing2[0] / 65536.0, s->points[size_t(i)].wing2[1] / 65536.0};
}
std::vector<int32_t> points_of(shape const* s) {
  std::vector<int32_t> out;
  for (control_point const& p : s->points)
    out.insert(out.end(), {p.anchor[0], p.anchor[1], p.wing1[0], p.wing1[1], p.wing2[0], p.wing2[1]});
  return out;
}

class ShapeSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    previousTool = CToolSelector::CurrentTool();
    doc = canvas::main_buffer;
    layersBefore = countqueue(&doc->members);
    rect = create_shape(doc, Rect{40, 60, 100, 140}, kShapeRectangle);
    oval = create_shape(doc, Rect{60, 200, 160, 300}, kShapeOval);
    ASSERT_TRUE(rect && oval);
    oval->flags &= ~(kCruiserFilled | kCruiserStroked);  // shows only through its outline
    clear_all_selected_bits(doc);
    control_point_shape_selection_scan(doc);
    Choose(14);
    program.Settle();
  }
  void TearDown() override {
    for (int i = 0; i < 30 && countqueue(&doc->members) > layersBefore; ++i)
      program.Key('z', platform::kControl);
    set_tool(previousTool);
    program.Settle();
  }
  // As the toolbox commands choose it: the property bar follows.
  void Choose(short tool) {
    set_tool(tool);
    program.Settle();
    ASSERT_EQ(CToolSelector::CurrentTool(), tool);
  }
  std::vector<Event> Drag(Pt from, Pt to, int steps, std::uint16_t modifiers) {
    std::vector<Event> events;
    for (int i = 0; i <= steps; ++i) {
      Event e;
      e.type = i == 0 ? EventType::MouseDown : EventType::MouseMoved;
      e.where =
          program.ScreenPoint(from.h + (to.h - from.h) * i / steps, from.v + (to.v - from.v) * i / steps);
      e.button = 1;
      e.buttons = platform::kLeftButton;
      e.modifiers = modifiers;
      events.push_back(e);
    }
    Event up = events.back();
    up.type = EventType::MouseUp;
    up.buttons = 0;
    events.push_back(up);
    return events;
  }
  void Click(Pt at, std::uint16_t modifiers = 0) { program.Stroke(Drag(at, at, 1, modifiers)); }
  // The drag, the screen mid-drag against `name`, then one Ctrl+Z back to `before` and one
  // Ctrl+Shift+Z forward to what the drag left.
  void DragUndoRedo(shape* s, Pt from, Pt to, std::uint16_t modifiers, std::string const& name) {
    std::vector<int32_t> const before = points_of(s);
    program.backend().captureAfter(6);
    program.Stroke(Drag(from, to, 10, modifiers));
    referencescreens::ExpectLikeReference(program.backend().captured(), name, kTolerance);
    std::vector<int32_t> const after = points_of(s);
    EXPECT_NE(after, before) << name << ": the drag changed the points";
    program.Key('z', platform::kControl);
    EXPECT_EQ(points_of(s), before) << name << ": undone in one step";
    program.Key('Z', platform::kControl | platform::kShift);
    EXPECT_EQ(points_of(s), after) << name << ": redone";
  }
  static double length(Pt a, Pt b) { return std::hypot(a.h - b.h, a.v - b.v); }

  Program program;
  short previousTool = 1;
  canvas* doc = nullptr;
  int layersBefore = 0;
  shape *rect = nullptr, *oval = nullptr;
};

TEST_F(ShapeSelection, TheOutlineShowsOnlyForTheShapeThatWouldNotShow) {
  referencescreens::ExpectLikeReference(program.Screen(), "shape-select-rest.png", kTolerance);
  // A click on the rectangle's inside selects all its points and shows its outline and anchors.
  Click({100, 70});
  EXPECT_TRUE(all_points_selected(rect));
  EXPECT_TRUE(rect->selected) << "the layer follows its points";
  EXPECT_FALSE(oval->selected);
  referencescreens::ExpectLikeReference(program.Screen(), "shape-select-rect-picked.png", kTolerance);
}

TEST_F(ShapeSelection, AMarqueeSelectsTheAnchorsInside) {
  // Around the oval's first anchor (its left), clear of the property bar below.
  Pt const left = anchor_of(oval, 0);
  program.backend().captureAfter(6);
  program.Stroke(Drag({left.h - 15, left.v - 15}, {left.h + 15, left.v + 15}, 10, 0));
  referencescreens::ExpectLikeReference(program.backend().captured(), "shape-select-marquee.png", kTolerance);
  int selected = 0;
  for (int i = 0; i < oval->point_count; ++i)
    selected += (oval->points[size_t(i)].flags & kAnchorSelected) != 0;
  EXPECT_GE(selected, 1);
  EXPECT_LT(selected, oval->point_count);
  EXPECT_TRUE(oval->selected);
  EXPECT_FALSE(rect->selected);
}

TEST_F(ShapeSelection, AnAnchorDragMovesItWithItsWings) {
  Pt const a = anchor_of(rect, 1);
  DragUndoRedo(rect, a, {a.h - 20, a.v + 15}, 0, "shape-select-anchor.png");
  Pt const moved = anchor_of(rect, 1);
  EXPECT_NEAR(moved.h, a.h - 20, 1.0);
  EXPECT_NEAR(moved.v, a.v + 15, 1.0);
  EXPECT_TRUE(rect->points[1].flags & kAnchorSelected);
  EXPECT_EQ(rect->points[rect->point_count].anchor[0], rect->points[0].anchor[0]) << "closing copy";
}

TEST_F(ShapeSelection, ASmoothWingKeepsItsPartnersLengthOrMirrorsOrTurnsCorner) {
  struct Case {
    char const* name;
    std::uint16_t modifiers;
  } const cases[] = {{"plain", 0}, {"shift", platform::kShift}, {"control", platform::kCommand}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // A click on anchor 1 shows its wings.
    Pt const anchor = anchor_of(oval, 1);
    Click(anchor);
    ASSERT_TRUE(oval->points[1].flags & kWingsShown);
    Pt const wing = wing1_of(oval, 1), partner = wing2_of(oval, 0);
    double const partner_length = length(partner, anchor);
    bool const was_corner = (oval->points[1].flags & kCornerPoint) != 0;
    Pt const to{wing.h + 12, wing.v + 20};
    DragUndoRedo(oval, wing, to, c.modifiers, std::string("shape-select-wing-") + c.name + ".png");
    Pt const now_partner = wing2_of(oval, 0), now_wing = wing1_of(oval, 1);
    EXPECT_NEAR(now_wing.h, to.h, 1.0) << "on the pointer's pixel";
    if (c.modifiers == platform::kCommand) {
      EXPECT_NE((oval->points[1].flags & kCornerPoint) != 0, was_corner) << "Control turns the point";
      EXPECT_NEAR(now_partner.h, partner.h, 1e-6) << "a corner's partner stays";
    } else if (c.modifiers == platform::kShift) {
      EXPECT_NEAR(now_partner.h, 2 * anchor.h - now_wing.h, 0.01) << "mirrored";
      EXPECT_NEAR(now_partner.v, 2 * anchor.v - now_wing.v, 0.01);
    } else {
      EXPECT_NEAR(length(now_partner, anchor), partner_length, 0.05) << "the partner keeps its length";
    }
    program.Key('z', platform::kControl);  // each case starts from the first oval
  }
}

TEST_F(ShapeSelection, AStraightSegmentMovesParallelAndACurvedOneBends) {
  Pt const a0 = anchor_of(rect, 0), a1 = anchor_of(rect, 1), a2 = anchor_of(rect, 2), a3 = anchor_of(rect, 3);
  Pt const mid{(a0.h + a1.h) / 2, (a0.v + a1.v) / 2};
  DragUndoRedo(rect, mid, {mid.h - 15, mid.v + 5}, 0, "shape-select-straight.png");
  EXPECT_NEAR(anchor_of(rect, 0).h, a0.h - 15, 1.0) << "both anchors moved";
  EXPECT_NEAR(anchor_of(rect, 1).v, a1.v + 5, 1.0);
  EXPECT_NEAR(anchor_of(rect, 0).h - anchor_of(rect, 1).h, a0.h - a1.h, 1e-6) << "parallel";
  EXPECT_EQ(anchor_of(rect, 2).h, a2.h) << "the others stay";
  EXPECT_EQ(anchor_of(rect, 3).v, a3.v);

  // The oval's first segment at about its middle: its wings move, its anchors stay.
  Pt const o0 = anchor_of(oval, 0), o1 = anchor_of(oval, 1);
  Pt const w1 = wing1_of(oval, 0), w2 = wing2_of(oval, 0);
  // Half a pixel inside the curve at t = 0.5, towards the oval's centre (lower right).
  Pt const on_curve{0.125 * o0.h + 0.375 * w1.h + 0.375 * w2.h + 0.125 * o1.h + 0.5,
                    0.125 * o0.v + 0.375 * w1.v + 0.375 * w2.v + 0.125 * o1.v + 0.5};
  DragUndoRedo(oval, on_curve, {on_curve.h + 15, on_curve.v + 15}, 0, "shape-select-curve.png");
  EXPECT_NEAR(anchor_of(oval, 0).h, o0.h, 1e-6);
  EXPECT_NEAR(anchor_of(oval, 1).v, o1.v, 1e-6);
}

TEST_F(ShapeSelection, TheCornerToolPullsOutEqualOppositeWings) {
  Choose(18);
  Pt const a = anchor_of(oval, 2);
  DragUndoRedo(oval, a, {a.h + 25, a.v - 10}, 0, "shape-select-corner.png");
  Pt const out = wing1_of(oval, 2), in = wing2_of(oval, 1);
  EXPECT_NEAR(out.h - a.h, a.h - in.h, 0.01);
  EXPECT_NEAR(out.v - a.v, a.v - in.v, 0.01);
  EXPECT_NEAR(out.h, a.h + 25, 1.0);
}

TEST_F(ShapeSelection, APressOnASelectedAnchorDragsTheWholeSelection) {
  Click({100, 70});  // the rectangle's inside: all its anchors
  ASSERT_TRUE(all_points_selected(rect));
  std::vector<Pt> before;
  for (int i = 0; i < rect->point_count; ++i) before.push_back(anchor_of(rect, i));
  std::vector<int32_t> const points = points_of(rect);
  program.Stroke(Drag(before[0], {before[0].h + 20, before[0].v + 10}, 10, 0));
  for (int i = 0; i < rect->point_count; ++i) {
    EXPECT_NEAR(anchor_of(rect, i).h, before[size_t(i)].h + 20, 1.0) << i;
    EXPECT_NEAR(anchor_of(rect, i).v, before[size_t(i)].v + 10, 1.0) << i;
  }
  program.Key('z', platform::kControl);
  EXPECT_EQ(points_of(rect), points) << "one step";
}

TEST_F(ShapeSelection, WithCommandAPressTakesAndDragsTheWholeShape) {
  Pt const a = anchor_of(oval, 0);
  std::vector<int32_t> const before = points_of(oval);
  program.Stroke(Drag(a, {a.h + 10, a.v - 10}, 10, platform::kControl));
  EXPECT_EQ(CToolSelector::CurrentTool(), 32) << "the object mode";
  EXPECT_TRUE(all_points_selected(oval));
  for (int i = 0; i < oval->point_count; ++i) {
    EXPECT_NEAR(anchor_of(oval, i).h - before[size_t(6 * i)] / 65536.0, 10, 1.0) << i;
    EXPECT_NEAR(anchor_of(oval, i).v - before[size_t(6 * i + 1)] / 65536.0, -10, 1.0) << i;
  }
  program.Key('z', platform::kControl);
  EXPECT_EQ(points_of(oval), before) << "one step";
  Click({170, 20});  // without Command: the point mode again
  EXPECT_EQ(CToolSelector::CurrentTool(), 14);
}

TEST_F(ShapeSelection, TheArrowKeysNudgeTheSelectedAnchorsInOneStep) {
  Click({100, 70});
  ASSERT_TRUE(all_points_selected(rect));
  std::vector<int32_t> const before = points_of(rect);
  Pt const a = anchor_of(rect, 2);
  program.Deliver(testevents::Key(platform::kKeyArrowRight));
  program.Deliver(testevents::Key(platform::kKeyArrowDown));
  EXPECT_NEAR(anchor_of(rect, 2).h, a.h + 1, 1e-6);
  EXPECT_NEAR(anchor_of(rect, 2).v, a.v + 1, 1e-6);
  EXPECT_NEAR(anchor_of(oval, 0).h, anchor_of(oval, 4).h, 1e-6) << "the oval is not selected and stays whole";
  program.Key('z', platform::kControl);
  program.Key('z', platform::kControl);
  EXPECT_EQ(points_of(rect), before) << "each press one step";
}

TEST_F(ShapeSelection, ACommandClickWithTheRectangleToolSelectsInsteadOfDrawing) {
  Choose(11);
  int const layers = countqueue(&doc->members);
  program.Stroke(Drag({100, 70}, {100, 70}, 1, platform::kControl));
  EXPECT_EQ(countqueue(&doc->members), layers) << "no new shape";
  EXPECT_TRUE(all_points_selected(rect));
}

TEST_F(ShapeSelection, APressThatDoesNotMoveLeavesNoUndoStep) {
  Click({100, 70});
  ASSERT_TRUE(all_points_selected(rect));
  int const frames = countqueue(&doc->undo_list);
  Click({100, 70});  // on the selection: its drag starts and ends where it began
  EXPECT_EQ(countqueue(&doc->undo_list), frames);
  EXPECT_TRUE(all_points_selected(rect));
}

TEST_F(ShapeSelection, AStillPressOnAnAnchorMovesNothing) {
  // The first selects it (with its wings), the second goes to the selection's drag.
  Pt const a = anchor_of(oval, 0);
  Click(a);
  std::vector<int32_t> const before = points_of(oval);
  Click(a);
  EXPECT_EQ(points_of(oval), before);
}

TEST_F(ShapeSelection, TheCornerToolRetractsCloseToTheAnchorAndAClickOnAWingTurnsThePoint) {
  Pt const a = anchor_of(oval, 1);
  Click(a);  // direct selection shows the anchor's wings
  Choose(18);
  program.Stroke(Drag(a, {a.h + 2, a.v - 2}, 4, 0));
  EXPECT_EQ(oval->points[1].wing1[0], oval->points[1].anchor[0])
      << "within 3 pixels: both wings on the anchor";
  EXPECT_EQ(oval->points[0].wing2[1], oval->points[1].anchor[1]);
  program.Key('z', platform::kControl);

  Pt const wing = wing1_of(oval, 1);
  bool const was_corner = (oval->points[1].flags & kCornerPoint) != 0;
  std::vector<int32_t> const before = points_of(oval);
  Click(wing);
  EXPECT_NE((oval->points[1].flags & kCornerPoint) != 0, was_corner)
      << "a still click toggles corner and smooth";
  EXPECT_EQ(points_of(oval), before) << "and moves nothing";
}

TEST_F(ShapeSelection, ARetractedWingDrawsNoHandle) {
  oval->points[0].flags |= kWingsShown;
  // Its outgoing wing on the anchor, its other wing (of the next anchor) away from it.
  for (int k = 0; k < 2; ++k) oval->points[0].wing1[k] = oval->points[0].anchor[k];
  platform::XorOverlay& overlay = program.Area()->GetWindow()->overlay();
  overlay.clear();
  draw_slope(program.Area(), &oval->points[0], nullptr, true);
  platform::Point const at = program.ScreenPoint(anchor_of(oval, 0).h, anchor_of(oval, 0).v);
  for (platform::Point p : overlay.pixels()) {
    // Surface to screen: the window's place.
    int const x = p.x + program.Area()->GetWindow()->bounds().x,
              y = p.y + program.Area()->GetWindow()->bounds().y;
    EXPECT_LE(std::abs(x - at.x), 3) << "only the anchor's square";
    EXPECT_LE(std::abs(y - at.y), 3);
  }
  EXPECT_FALSE(overlay.empty());
  draw_slope(program.Area(), &oval->points[0], nullptr, true);
  EXPECT_TRUE(overlay.empty()) << "drawn twice: gone";
}

// Each drag records its steps, and those steps played back make the same edit: the anchor drag
// names the anchor it dragged first (other points were selected before it), the wing drag its
// wing by its path, the corner tool its press and release.
TEST_F(ShapeSelection, EachDragReplaysFromItsSteps) {
  struct Case {
    char const* name;
    short tool;
    bool on_rect;
    int anchor;
    bool wing;  // drag the anchor's wing1 after a click shows it
    double dh, dv;
  } const cases[] = {
      {"anchor", 14, true, 1, false, -20, 15},
      {"wing", 14, false, 1, true, 12, 20},
      {"corner", 18, false, 2, false, 25, -10},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    shape* s = c.on_rect ? rect : oval;
    if (c.tool != 14) Choose(c.tool);  // Ctrl+Z may leave 14's object mode, which a press undoes
    clear_all_selected_bits(doc);
    if (c.wing) Click(anchor_of(s, c.anchor));
    else s->points[size_t((c.anchor + 2) % s->point_count)].flags |= kAnchorSelected;  // another point
    Pt const from = c.wing ? wing1_of(s, c.anchor) : anchor_of(s, c.anchor);
    std::vector<int32_t> const before = points_of(s);
    auto recording = open_memory_writer(true);
    program.Stroke(Drag(from, {from.h + c.dh, from.v + c.dv}, 10, 0));
    std::vector<int32_t> const after = points_of(s);
    picturetest::Bytes const steps = picturetest::bytes_of(*recording);
    recording.reset();
    ASSERT_NE(after, before);
    program.Key('z', platform::kControl);
    ASSERT_EQ(points_of(s), before);
    EXPECT_TRUE(picturetest::run_stream(steps, kHandlerPlayBack)) << picturetest::print_stream(steps);
    EXPECT_EQ(points_of(s), after) << picturetest::print_stream(steps);
    program.Key('z', platform::kControl);
  }
}

}  // namespace
