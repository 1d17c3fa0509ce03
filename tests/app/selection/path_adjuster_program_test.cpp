// The selection adjuster on the program started in process: picked by its command, it shows the
// hot spots of the picked paths; a rubber band picks the paths it touches (Shift toggles them), a
// drag on a path moves the picked paths (Alt moves copies), a hot spot scales them (Shift keeps
// the proportions) and with Ctrl on a corner turns them; each gesture is one undo step. The band,
// the hot spots, the scale box and the turn box are compared with reviewed references
// (JOT_WRITE_REFERENCES=1 writes them anew; look at them before keeping them).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/selectiontools/PathAdjuster.h"
#include "docwindow/selectiontools/SelectionModes.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "picture/model/Canvas.h"
#include "picture/records/Frisket.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/paths/FrisketAdjust.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kRectSelect = 3, kAdjuster = 8;
using Outline = std::vector<std::pair<int, int>>;
// Two squares clear of the palettes over the window, in picture pixels.
Outline const kLeftSquare{{70, 40}, {130, 40}, {130, 100}, {70, 100}};
Outline const kRightSquare{{170, 40}, {230, 40}, {230, 100}, {170, 100}};

class PathAdjusterProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    ASSERT_EQ(canvas::main_buffer->zoom, 0x10000) << "the drags below count screen pixels as picture pixels";
    previousTool = CToolSelector::CurrentTool();
    SetSelectionMode(2);
    release_marquee_bitmaps();
    execute_command("MenuSelect|None", CMDParams(0, 0, true));
    // Two square paths drawn with the rectangle marquee, the second added with Shift (the lasso
    // would round their corners).
    CToolSelector::Instance().SetNewTool(kRectSelect);
    Square(kLeftSquare, 0);
    Square(kRightSquare, platform::kShift);
    ASSERT_EQ(countqueue(&canvas::main_buffer->friskets), 2);
    EXPECT_EQ(execute_command("Toolbox|Selection_Adjuster", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
    ASSERT_EQ(CToolSelector::CurrentTool(), kAdjuster);
    Drag(60, 130, 0, 0);  // a click on the bare canvas: no path picked
  }
  void TearDown() override {
    CToolSelector::Instance().SetNewTool(previousTool);
    execute_command("MenuSelect|None", CMDParams(0, 0, true));
    release_marquee_bitmaps();
  }
  // A drag from the square's first corner to its third.
  void Square(Outline const& square, std::uint16_t modifiers) {
    auto const [h0, v0] = square[0];
    auto const [h1, v1] = square[2];
    Drag(h0, v0, h1 - h0, v1 - v0, modifiers);
  }
  // A drag from picture point (h, v) by (dx, dy) in `steps` moves.
  void Drag(double h, double v, int dx, int dy, std::uint16_t modifiers = 0, int steps = 4) {
    program.Stroke(StraightDrag(program.ScreenPoint(h + 0.5, v + 0.5), dx, dy, modifiers, steps));
  }
  static frisket* Path(int i) {
    queue* q = canvas::main_buffer->friskets.next;
    while (i-- > 0) q = q->next;
    return static_cast<frisket*>(q);
  }
  // The newest and the older path (new paths go to the tail).
  static frisket* Left() { return Path(0); }
  static frisket* Right() { return Path(1); }
  static bool Picked(frisket const* f) { return f->flags & kFrisketSelected; }
  static double Px(int32_t v) { return v / 65536.0; }
  // The screen point (picture pixels here) of a hot spot of a path.
  static std::pair<double, double> Spot(frisket const* f, int handle) {
    int32_t spots[8][2];
    frisket_hotspot_points(f->bounds, spots);
    return {Px(spots[handle][0]), Px(spots[handle][1])};
  }
  static uint32_t Mask(int h, int v) { return canvas::main_buffer->color_db->GetPixel(v, h) >> 24; }
  void Look(std::string const& name) {
    release_marquee_bitmaps();
    program.clock.advance(200);
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  void Undo() { program.Key('z', platform::kControl); }
  void Redo() { program.Key('z', platform::kControl | platform::kShift); }

  Program program;
  short previousTool = 1;
};

TEST_F(PathAdjusterProgram, ABandPicksThePathsItTouchesAndShowsTheirHotSpots) {
  Drag(60, 130, 2, 2);  // a 2 x 2 band: everything deselected, nothing picked
  EXPECT_FALSE(Picked(Left()));
  EXPECT_FALSE(Picked(Right()));
  program.backend().captureAfter(4);
  Drag(55, 20, 205, 100);
  referencescreens::ExpectLikeReference(program.backend().captured(), "adjuster-rubber-band.png", kTolerance);
  EXPECT_TRUE(Picked(Left()));
  EXPECT_TRUE(Picked(Right()));
  EXPECT_TRUE(frisket_hotspots_shown());
  Look("adjuster-hotspots.png");

  // With Shift a band that only touches the left path's right edge takes it off again.
  double const right_edge = Px(Left()->bounds.max_a);
  Drag(right_edge, 90, 20, 30, platform::kShift);
  EXPECT_FALSE(Picked(Left())) << "toggled off";
  EXPECT_TRUE(Picked(Right())) << "untouched";
}

TEST_F(PathAdjusterProgram, ADragMovesThePickedPathAndAltMovesACopy) {
  Bounds const was = Left()->bounds;
  Bounds const other = Right()->bounds;
  Drag(100, 70, 20, 10);
  EXPECT_TRUE(Picked(Left()));
  EXPECT_FALSE(Picked(Right())) << "a press on a path picks it alone";
  EXPECT_EQ(Left()->bounds, (Bounds{was.min_a + (20 << 16), was.min_b + (10 << 16), was.max_a + (20 << 16),
                                    was.max_b + (10 << 16)}));
  EXPECT_EQ(Right()->bounds, other);
  EXPECT_EQ(Mask(145, 105), 0u) << "the selection follows its path";
  EXPECT_EQ(Mask(75, 45), 255u);
  Undo();
  EXPECT_EQ(Left()->bounds, was) << "one undo step";
  EXPECT_EQ(Mask(75, 45), 0u);
  EXPECT_EQ(Mask(145, 105), 255u);
  Redo();
  EXPECT_EQ(Left()->bounds.min_a, was.min_a + (20 << 16)) << "redone";
  Undo();

  // A press without movement leaves no undo step: the next undo still takes the move away.
  Drag(100, 70, 20, 10);
  Drag(110, 80, 0, 0);
  Undo();
  EXPECT_EQ(Left()->bounds, was);

  Drag(100, 70, 0, 50, platform::kAlt);
  ASSERT_EQ(countqueue(&canvas::main_buffer->friskets), 3) << "a copy was made";
  frisket* copy = nullptr;
  frisket* source = nullptr;
  for (int i = 0; i < 3; ++i)
    if (Path(i)->bounds == was) source = Path(i);
    else if (Path(i)->bounds != other) copy = Path(i);
  ASSERT_NE(source, nullptr) << "the source stays where it was";
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(Picked(source));
  EXPECT_TRUE(Picked(copy));
  EXPECT_EQ(copy->bounds.min_b, was.min_b + (50 << 16));
  Undo();
  EXPECT_EQ(countqueue(&canvas::main_buffer->friskets), 2) << "the copy goes with the undo";
}

TEST_F(PathAdjusterProgram, AShiftScaleShowsItsBoxAndACtrlCornerTurnsThePath) {
  Drag(100, 70, 0, 0);  // picks the left path alone
  ASSERT_TRUE(Picked(Left()));
  Bounds const was = Left()->bounds;
  auto const [h, v] = Spot(Left(), 4);  // right, bottom: scales about the left top
  program.backend().captureAfter(4);
  Drag(h, v, 30, 10, platform::kShift);
  referencescreens::ExpectLikeReference(program.backend().captured(), "adjuster-scale-box.png", kTolerance);
  Bounds const scaled = Left()->bounds;
  EXPECT_EQ(scaled.min_a, was.min_a) << "the fixed corner stays";
  EXPECT_EQ(scaled.min_b, was.min_b);
  EXPECT_NEAR(Px(scaled.max_a - scaled.min_a), Px(scaled.max_b - scaled.min_b), 1.0)
      << "Shift keeps it square";
  // Not wider than high: the y factor (70 / 60 here) sets both.
  EXPECT_NEAR(Px(scaled.max_b - scaled.min_b), Px(was.max_b - was.min_b) * 70 / 60, 1.0);
  Undo();
  EXPECT_EQ(Left()->bounds, was) << "one undo step";
  Redo();
  EXPECT_EQ(Left()->bounds, scaled);
  Undo();

  // Ctrl on the left top corner turns the path about its centre: by 45 degrees here.
  auto const [ch, cv] = Spot(Left(), 0);
  double const mx = (Px(was.min_a) + Px(was.max_a)) / 2, my = (Px(was.min_b) + Px(was.max_b)) / 2;
  double const r = std::hypot(ch - mx, cv - my);
  program.backend().captureAfter(4);
  Drag(ch, cv, int(std::lround(mx - ch)), int(std::lround(my - r - cv)), platform::kControl);
  referencescreens::ExpectLikeReference(program.backend().captured(), "adjuster-rotation.png", kTolerance);
  double const width = Px(Left()->bounds.max_a - Left()->bounds.min_a);
  EXPECT_NEAR(width, Px(was.max_a - was.min_a) * std::sqrt(2.0), 4.0) << "a square turned by 45 degrees";
  EXPECT_FALSE(canvas::main_buffer->rectangle_selection);
  Undo();
  EXPECT_EQ(Left()->bounds, was) << "one undo step";
}

}  // namespace
