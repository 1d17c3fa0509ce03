// The path editing tools and commands on the program started in process: the add-point and
// remove-point tools, the scissors on a closed compound shape, Join Endpoints and Average Points
// with y only. Each edit is one Ctrl+Z; the screens are compared with reviewed references
// (JOT_WRITE_REFERENCES=1 writes them anew; look at them before keeping them).
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/edit/ClipboardCommands.h"
#include "app/shapes/PathCommands.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "platform/dialogs/DialogRecorder.h"
#include "shapes/pathedit/PathEdit.h"
#include "shapes/ShapeCreate.h"
#include "shapes/selection/ControlPointSelection.h"

namespace {

using namespace inprocess;
using platform::DialogAnswer;

// Builds stroked shapes directly in the main picture, edits them with clicks or menu commands, and
// checks point counts, coordinates and the number of shapes before and after Ctrl+Z. Rectangle and
// Path both finish in Stroked, so the shapes look alike in the reference screens. Changes made
// straight to a shape's fields are followed by Show before a click or a screen comparison, because
// only Show redraws the picture. The tool is global to the program, so TearDown restores the one
// found in SetUp.
constexpr int kTolerance = 8;
// Converts pixels to fixed point with 16 fraction bits, cutting off what is left: px(250.0 / 3) is
// 5461333, from 5461333.33.
constexpr int32_t px(double v) { return int32_t(v * 65536); }
constexpr short kScissors = 15, kAddPoint = 16, kRemovePoint = 17;

class PathEditProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    previousTool = CToolSelector::CurrentTool();
    doc = canvas::main_buffer;
  }
  void TearDown() override { CToolSelector::Instance().SetNewTool(previousTool); }
  shape* Stroked(shape* s) {
    s->flags = (s->flags | kCruiserStroked) & ~kCruiserFilled;
    s->stroke_width = px(3);
    s->stroke_opacity = 0xFFFF;
    s->stroke_color = 0x00204080;
    // The bounds are worked out last, once the stroke width is set.
    shape_bounds(s);
    return s;
  }
  shape* Rectangle(Rect r) { return Stroked(create_shape(doc, r, kShapeRectangle)); }
  // An open path through the points, put on top of the layers.
  shape* Path(std::vector<std::pair<int, int>> const& at) {
    auto* s = new shape;
    for (size_t i = 0; i < at.size(); ++i) {
      control_point c;
      // Only a point with a successor starts a segment: three points give two segments, and the
      // last is a bare corner.
      c.flags = i + 1 < at.size() ? kSegmentBezier | kCornerPoint : kCornerPoint;
      auto const [x, y] = at[i];
      // The last point takes itself as its successor, which keeps the index in range and leaves
      // its wing2 on its own anchor.
      auto const [nx, ny] = at[i + 1 < at.size() ? i + 1 : i];
      // wing1 sits on the point's own anchor and wing2 on the next one, so the handles lie at the
      // ends of each segment and the curve is a straight line.
      c.anchor[0] = c.wing1[0] = px(x), c.anchor[1] = c.wing1[1] = px(y);
      c.wing2[0] = px(nx), c.wing2[1] = px(ny);
      s->points.push_back(c);
    }
    // The first point is repeated at the end but not counted: a path of three has four entries in
    // points and a point_count of 3. The path must have at least one point, or front() has nothing
    // to return.
    s->points.push_back(s->points.front());
    s->point_count = short(at.size());
    s->flags |= kShapeOpen;
    s->miter_limit = px(4);
    s->flatness = 1;
    insqueue(doc->members.prev, s);
    return Stroked(s);
  }
  void Show() {
    doc->Invalidate();
    program.Settle();
  }
  void ClickAt(double x, double y) {
    program.Click(program.ScreenPoint(x, y));
    program.Settle();
  }
  int Shapes() {
    int n = 0;
    // Walks the top-level layers only and counts those that are shapes, so other kinds of layer do
    // not affect the result.
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      n += kind_of(static_cast<cruiser*>(q)).shape_item ? 1 : 0;
    return n;
  }
  platform::DialogHost& Dialogs() { return *program.context.dialogs; }

  Program program;
  short previousTool = 1;
  canvas* doc = nullptr;
};

TEST_F(PathEditProgram, TheAddAndRemovePointToolsEachMakeOneStep) {
  shape* s = Rectangle(Rect{40, 80, 140, 240});
  Show();
  // A copy, since the tools change s->points in place.
  control_points const before = s->points;
  CToolSelector::Instance().SetNewTool(kAddPoint);
  // The rectangle runs from x 80 to 240 with its top at y 40, so its middle is (80 + 240) / 2 =
  // 160.
  ClickAt(160, 40);  // the middle of the top edge
  ASSERT_EQ(s->point_count, 5);
  CToolSelector::Instance().SetNewTool(kRemovePoint);
  ClickAt(80, 140);  // the bottom-left corner
  EXPECT_EQ(s->point_count, 4);
  Show();
  referencescreens::ExpectLikeReference(program.Screen(), "shape-add-remove-point.png", kTolerance);
  // The count went 4, 5, 4; the first undo brings the removed corner back (5) and the second takes
  // the added point away (4).
  program.Key('z', platform::kControl);
  EXPECT_EQ(s->point_count, 5);
  program.Key('z', platform::kControl);
  ASSERT_EQ(s->point_count, 4);
  EXPECT_EQ(s->points[1].anchor[1], before[1].anchor[1]);
}

TEST_F(PathEditProgram, TheScissorsOpenAClosedCompoundAndReleaseItsHole) {
  shape* outer = Rectangle(Rect{30, 60, 150, 260});
  shape* hole = Rectangle(Rect{60, 110, 120, 210});
  // Both shapes are marked before make_compound, which is given only the document and no list of
  // shapes.
  outer->selected = hole->selected = true;
  ASSERT_TRUE(make_compound(doc));
  ASSERT_TRUE(shape_is_compound(outer));
  Show();
  CToolSelector::Instance().SetNewTool(kScissors);
  ClickAt(160, 150);  // the middle of the bottom edge
  EXPECT_TRUE(outer->is_open_path());
  EXPECT_FALSE(shape_is_compound(outer));
  // The opened outline and the released hole now stand as two separate layers.
  EXPECT_EQ(Shapes(), 2);
  // The cut shows: the opened outline moved a little apart at its ends.
  outer->points[0].anchor[0] += px(6);
  outer->points[0].wing1[0] += px(6);
  Show();
  referencescreens::ExpectLikeReference(program.Screen(), "shape-scissors-compound.png", kTolerance);
  // The shift was written straight into the points and is no undo step, so it is taken back by
  // hand first; the undo then starts from what the scissors left.
  outer->points[0].anchor[0] -= px(6);
  outer->points[0].wing1[0] -= px(6);
  program.Key('z', platform::kControl);
  EXPECT_TRUE(shape_is_compound(outer));
  EXPECT_FALSE(outer->is_open_path());
}

TEST_F(PathEditProgram, JoinEndpointsMakesOnePathInOneStep) {
  shape* a = Path({{60, 60}, {120, 120}, {180, 60}});
  shape* b = Path({{220, 60}, {280, 120}, {340, 60}});
  // The last point of a, at (180, 60), and the first of b, at (220, 60), are the ends to join, 40
  // pixels apart.
  a->points[2].flags |= kAnchorSelected;
  b->points[0].flags |= kAnchorSelected;
  a->selected = b->selected = true;
  Show();
  int const before = Shapes();
  EXPECT_EQ(execute_command("MenuShapes|Join_Endpoints", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  // The joined path lives on in a, with 3 + 3 points, and b is no longer counted.
  EXPECT_EQ(Shapes(), before - 1);
  EXPECT_EQ(a->point_count, 6) << "a straight segment bridges the gap";
  Show();
  referencescreens::ExpectLikeReference(program.Screen(), "shape-join.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Shapes(), before);
  EXPECT_EQ(a->point_count, 3);
}

TEST_F(PathEditProgram, AveragePointsYOnlyPutsTheSelectedAnchorsOnOneRow) {
  // The dialog's choice is kept in a global, which is put back for later tests.
  ScopedRestore<average_settings> averaging{average_state};
  shape* s = Path({{60, 40}, {140, 140}, {220, 70}, {300, 120}});
  // The fourth point stays unselected as a control: its y must still be 120 at the end.
  for (short i = 0; i < 3; ++i) s->points[size_t(i)].flags |= kAnchorSelected;
  s->selected = true;
  Show();
  DialogAnswer answer = DialogAnswer::hit(4, kAveragePointsDialog);
  answer.thenHit(1);
  Dialogs().script().push(answer);
  EXPECT_EQ(execute_command("MenuShapes|Average_Points", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_TRUE(Dialogs().script().empty()) << "the dialog was shown";
  // The selected anchors start at y 40, 140 and 70, a sum of 250. The comparison is exact, so the
  // command has to round as px does.
  for (short i = 0; i < 3; ++i) EXPECT_EQ(s->points[size_t(i)].anchor[1], px(250.0 / 3)) << i;
  EXPECT_EQ(s->points[1].anchor[0], px(140)) << "x stays";
  EXPECT_EQ(s->points[3].anchor[1], px(120));
  Show();
  referencescreens::ExpectLikeReference(program.Screen(), "shape-average-y.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_EQ(s->points[1].anchor[1], px(140));
}

TEST_F(PathEditProgram, DuplicatePlacesTheCopyAHundredPixelsRightAndDown) {
  // Moved by 100 the copy covers y 110 to 155 and x 210 to 290, clear of the original, so both
  // show whole in the reference.
  shape* s = Rectangle(Rect{10, 110, 55, 190});
  s->selected = true;
  set_floating_picture(doc, s);
  Show();
  int const before = Shapes();
  EXPECT_EQ(execute_command("MenuShapes|Duplicate", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ASSERT_EQ(Shapes(), before + 1);
  // The copy is found through current_layer, so this also requires the command to make it the
  // current one.
  auto* copy = static_cast<shape*>(doc->current_layer);
  ASSERT_NE(copy, s);
  EXPECT_EQ(copy->points[0].anchor[0], s->points[0].anchor[0] + px(100));
  EXPECT_EQ(copy->points[0].anchor[1], s->points[0].anchor[1] + px(100));
  Show();
  referencescreens::ExpectLikeReference(program.Screen(), "shape-duplicate.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Shapes(), before);
}

TEST_F(PathEditProgram, DeleteAndClearUnderDirectSelectionCutThePathAtTheSelectedPoints) {
  shape* s = Path({{60, 60}, {120, 120}, {180, 60}, {240, 120}, {300, 60}});
  s->points[2].flags |= kAnchorSelected;
  s->selected = true;
  set_floating_picture(doc, s);
  // With this tool current, Delete works on the selected anchors: the shape count goes up by one
  // instead of down.
  CToolSelector::Instance().SetNewTool(14);
  int const before = Shapes();
  EXPECT_EQ(execute_command("MenuOther|Delete_SelectionNode", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(Shapes(), before + 1) << "cut in two at the selected anchor";
  // The cut at index 2 leaves s with points 0 and 1; what follows the cut is in the added shape.
  EXPECT_EQ(s->point_count, 2);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Shapes(), before);
  EXPECT_EQ(s->point_count, 5);
  // The selection is set up again by hand, so the second cut does not depend on what the undo
  // restored.
  s->points[2].flags |= kAnchorSelected;
  s->selected = true;
  set_floating_picture(doc, s);
  // Clear reaches the shape through the clipboard's hook (its menu item waits on its own rule).
  CMDClear(CMDParams(0, 0, true));
  program.Settle();
  EXPECT_EQ(Shapes(), before + 1);
}

}  // namespace
