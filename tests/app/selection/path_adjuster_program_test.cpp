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
#include "platform/dialogs/Dialog.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "selection_library/SelectionLibrary.h"
#include "selection_library/SelectionPortfolio.h"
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
  // A press at the first screen point, moves through the others, the release at the last.
  void DragThrough(std::vector<platform::Point> const& points) {
    std::vector<Event> events;
    for (std::size_t i = 0; i < points.size(); ++i) {
      Event e;
      e.type = i == 0 ? EventType::MouseDown : EventType::MouseMoved;
      e.where = points[i];
      e.button = 1;
      e.buttons = platform::kLeftButton;
      events.push_back(e);
    }
    events.push_back(events.back());
    events.back().type = EventType::MouseUp;
    events.back().buttons = 0;
    program.Stroke(events);
  }
  // Window > Selection Portfolio, its card moved clear of the paths; the middle of its drop
  // rectangle on screen.
  platform::Point ShowPortfolio() {
    EXPECT_EQ(execute_command("MenuWindow|S_H_Selection_Portfolio", CMDParams(0, 0, true)),
              CommandStatus::ran);
    program.Settle();
    platform::Window* window = nullptr;
    Rect drop{0, 0, 0, 0};
    EXPECT_TRUE(get_selection_window_info(&window, &drop));
    if (!window) return {};
    window->moveTo({250, 150});
    program.Settle();
    portfolio = window;
    platform::Rect const content = platform::contentRect(*window);
    return {content.x + (drop.left + std::min<int>(drop.right, 230 - drop.left)) / 2,
            content.y + drop.top + std::min(40, (drop.bottom - drop.top) / 2)};
  }
  void Undo() { program.Key('z', platform::kControl); }
  void Redo() { program.Key('z', platform::kControl | platform::kShift); }

  Program program;
  short previousTool = 1;
  platform::Window* portfolio = nullptr;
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

TEST_F(PathAdjusterProgram, AMoveLetGoOverThePortfolioStoresThePathsWhereTheyWere) {
  platform::Point const target = ShowPortfolio();
  ASSERT_NE(portfolio, nullptr);
  std::vector<std::string> const before = stored_selection_names();
  Bounds const was = Left()->bounds;
  int const frames = countqueue(&canvas::main_buffer->undo_list);
  std::string proposed;
  platform::DialogAnswer answer;
  answer.templateId = 24;
  answer.thenLook([&](platform::Dialog& d) {
    proposed = d.itemText(3);
    d.setItemText(3, "Dropped Square");
  });
  answer.thenHit(1);
  program.context.dialogs->script().push(answer);
  platform::Point const from = program.ScreenPoint(100.5, 70.5);
  // Through the picture (a move) and on to the portfolio.
  DragThrough(
      {from, {from.x + 10, from.y + 5}, {from.x + 20, from.y + 10}, target, {target.x + 2, target.y + 1}});

  // The squares are drawn with the rectangle marquee, whose paths are named "Rectangle n".
  EXPECT_EQ(proposed.rfind("Rectangle ", 0), 0u)
      << "the name dialog came up with the path's name: " << proposed;
  std::vector<std::string> after = stored_selection_names();
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_NE(std::find(after.begin(), after.end(), "Dropped Square"), after.end());
  EXPECT_EQ(Left()->bounds, was) << "the path is back where it was";
  EXPECT_TRUE(Picked(Left()));
  EXPECT_EQ(Mask(75, 45), 0u) << "and so is the selection";
  EXPECT_EQ(Mask(145, 105), 255u);
  EXPECT_EQ(countqueue(&canvas::main_buffer->undo_list), frames) << "no move frame";
  EXPECT_TRUE(portfolio->overlay().empty()) << "the highlight was taken away";

  // Over the portfolio and back into the picture: an ordinary move, nothing stored.
  DragThrough({from, target, {from.x + 20, from.y + 10}});
  EXPECT_EQ(Left()->bounds.min_a, was.min_a + (20 << 16));
  EXPECT_EQ(Left()->bounds.min_b, was.min_b + (10 << 16));
  EXPECT_EQ(stored_selection_names().size(), after.size());
  EXPECT_EQ(countqueue(&canvas::main_buffer->undo_list), frames + 1) << "one move frame";
  EXPECT_TRUE(portfolio->overlay().empty());
  Undo();
  EXPECT_EQ(Left()->bounds, was);
}

// Ctrl on the right edge's hot spot skews about the left edge: dragged 30 pixels down, the right
// edge of the 60-pixel square comes down 30 pixels and the left one stays, as one undo step.
TEST_F(PathAdjusterProgram, ACtrlEdgeDragSkewsThePaths) {
  Drag(100, 70, 0, 0);  // picks the left path alone
  ASSERT_TRUE(Picked(Left()));
  Bounds const was = Left()->bounds;
  auto const [h, v] = Spot(Left(), 5);
  Drag(h, v, 0, 30, platform::kControl);
  Bounds const skewed = Left()->bounds;
  EXPECT_NEAR(Px(skewed.min_a), Px(was.min_a), 1.0) << "no wider";
  EXPECT_NEAR(Px(skewed.max_a), Px(was.max_a), 1.0);
  EXPECT_NEAR(Px(skewed.min_b), Px(was.min_b), 1.0) << "the left top stays";
  EXPECT_NEAR(Px(skewed.max_b), Px(was.max_b) + 30, 1.0) << "the right bottom comes down";
  EXPECT_EQ(Mask(75, 95), 0u) << "the left edge's foot still selected";
  EXPECT_EQ(Mask(125, 45), 255u) << "the right top corner left behind";
  EXPECT_EQ(Mask(125, 120), 0u) << "the right edge below the old bottom";
  Undo();
  EXPECT_EQ(Left()->bounds, was) << "one undo step";
  Redo();
  EXPECT_EQ(Left()->bounds, skewed);
}

}  // namespace
