// The selection commands and the magic wand on the program started in process: Select > All
// shows the marching ants along the page's edge; a wand click on a flat patch selects exactly the
// patch, Shift adding a second patch and Alt taking it away again; Invert and None change the
// selection and undo, None as one step of its own; a rectangle's ants march from one phase to the
// next. The screens are compared with reviewed references. Run with JOT_WRITE_REFERENCES=1 to
// write them anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "app/base/DispatcherHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/model/Canvas.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/SelectionCommands.h"
#include "docwindow/Documents.h"
#include "platform/surfaces/ImageCompare.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kWandTool = 6;
constexpr uint32_t kPatch = 0x00CC3344;

class SelectionProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    previousTool = CToolSelector::CurrentTool();
    release_marquee_bitmaps();  // the ants start from their first phase
  }
  void TearDown() override {
    CToolSelector::Instance().SetNewTool(previousTool);
    release_marquee_bitmaps();
  }
  // Lets the idle loop draw the marquee from its first phase, then compares the screen.
  void Look(std::string const& name) {
    release_marquee_bitmaps();
    program.clock.advance(200);
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  void Run(char const* command) {
    EXPECT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }
  void Paint(Rect r, uint32_t colour) {
    canvas* doc = canvas::main_buffer;
    std::vector<uint32_t> row(size_t(r.right - r.left), 0xFF000000 | colour);
    for (int v = r.top; v < r.bottom; ++v) doc->color_db->pb_put(v, r.left, r.right - r.left, row.data());
    doc->Invalidate();
    program.Settle();
  }
  void Click(double h, double v, std::uint16_t modifiers) {
    Event down;
    down.type = EventType::MouseDown;
    down.where = program.ScreenPoint(h, v);
    down.button = 1;
    down.buttons = platform::kLeftButton;
    down.modifiers = modifiers;
    Event up = down;
    up.type = EventType::MouseUp;
    up.buttons = 0;
    program.Stroke({down, up});
  }
  static uint32_t Mask(int h, int v) { return canvas::main_buffer->color_db->GetPixel(v, h) >> 24; }
  // Whether exactly the rectangles are selected (mask 0) and everything else is not (255).
  static bool SelectedExactly(std::vector<Rect> const& rects) {
    canvas* doc = canvas::main_buffer;
    for (int v = 0; v < doc->height; ++v)
      for (int h = 0; h < doc->width; ++h) {
        bool inside = false;
        for (Rect const& r : rects)
          inside = inside || (v >= r.top && v < r.bottom && h >= r.left && h < r.right);
        if (Mask(h, v) != (inside ? 0u : 255u)) {
          ADD_FAILURE() << "mask " << Mask(h, v) << " at " << h << "," << v;
          return false;
        }
      }
    return true;
  }

  Program program;
  short previousTool = 1;
};

TEST_F(SelectionProgram, SelectAllShowsTheAntsAtThePageEdgeAndInvertAndNoneUndo) {
  canvas* doc = canvas::main_buffer;
  Rect const page{0, 0, doc->height, doc->width};
  Run("MenuSelect|All");
  EXPECT_TRUE(SelectedExactly({page}));
  EXPECT_TRUE(doc->selection_active);
  Look("select-all.png");

  Run("MenuSelect|Invert");
  EXPECT_TRUE(SelectedExactly({}));
  program.Key('z', platform::kControl);
  EXPECT_TRUE(SelectedExactly({page})) << "undone";

  Run("MenuSelect|None");
  EXPECT_FALSE(doc->selection_active);
  EXPECT_EQ(doc->selection_marquee_flag, 0);
  EXPECT_TRUE(SelectedExactly({})) << "the mask goes with the selection";
  Look("select-none.png");
  program.Key('z', platform::kControl);
  EXPECT_TRUE(SelectedExactly({page})) << "None is one undo step";
  EXPECT_TRUE(doc->selection_active);
  EXPECT_EQ(doc->selection_marquee_flag, 1);
  EXPECT_EQ(doc->drawing_mode(), 2);
}

// A rectangle inside the page: its ants at their first phase, then a step on as the idle loop
// marches them once the clock has moved.
TEST_F(SelectionProgram, ARectangularSelectionsAntsMarch) {
  canvas* doc = canvas::main_buffer;
  Rect const r{40, 60, 120, 200};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, true));
  program.Settle();
  EXPECT_TRUE(SelectedExactly({r}));
  Look("select-rect-phase-1.png");
  const platform::Surface first = program.Screen();
  program.clock.advance(200);
  program.Settle();
  referencescreens::ExpectLikeReference(program.Screen(), "select-rect-phase-2.png", kTolerance);
  EXPECT_GT(platform::countDifferingPixels(first, program.Screen(), 0), 0) << "the ants moved";
  Run("MenuSelect|None");
}

// Zoomed out, the ants follow the selection to its new place on screen rather than staying
// where the rectangle was shown before.
TEST_F(SelectionProgram, TheAntsFollowTheViewWhenItZooms) {
  canvas* doc = canvas::main_buffer;
  Rect const r{40, 60, 120, 200};
  ASSERT_TRUE(make_new_rect_selection(doc, &r, true));
  Look("select-rect-phase-1.png");
  zoom_window(0x8000, program.Area(), nullptr);
  program.clock.advance(200);
  program.Settle();
  referencescreens::ExpectLikeReference(program.Screen(), "select-rect-50.png", kTolerance);
  zoom_window(0x10000, program.Area(), nullptr);
  Run("MenuSelect|None");
}

TEST_F(SelectionProgram, ReselectBringsBackWhatNoneTookAway) {
  canvas* doc = canvas::main_buffer;
  Rect const page{0, 0, doc->height, doc->width};
  Run("MenuSelect|All");
  Run("MenuSelect|None");
  ASSERT_TRUE(SelectedExactly({}));
  Run("MenuSelect|Reselect");
  EXPECT_TRUE(SelectedExactly({page}));
  EXPECT_TRUE(doc->selection_active);
  Look("select-all.png");
  program.Key('z', platform::kControl);
  EXPECT_TRUE(SelectedExactly({})) << "Reselect is one undo step";
  EXPECT_FALSE(doc->selection_active);
  Run("MenuSelect|Reselect");
  EXPECT_TRUE(SelectedExactly({page})) << "the kept selection serves again";
  Run("MenuSelect|None");
}

TEST_F(SelectionProgram, AWandClickSelectsAFlatPatchShiftAddsAndAltSubtracts) {
  Rect const a{40, 60, 90, 140}, b{120, 200, 160, 260};
  Paint(a, kPatch);
  Paint(b, kPatch);
  CToolSelector::Instance().SetNewTool(kWandTool);
  ASSERT_EQ(CToolSelector::CurrentTool(), kWandTool);

  Click(100, 65, 0);
  EXPECT_TRUE(SelectedExactly({a})) << "only the patch clicked: the search is contiguous";
  Look("wand-patch.png");

  Click(230, 140, platform::kShift);
  EXPECT_TRUE(SelectedExactly({a, b})) << "Shift adds";
  Click(230, 140, platform::kAlt);
  EXPECT_TRUE(SelectedExactly({a})) << "Alt takes the second patch away again";
  program.Key('z', platform::kControl);
  EXPECT_TRUE(SelectedExactly({a, b})) << "undone";
}

// A stroke across a rectangle selection's edge: the mode a new selection sets paints only the
// selected pixels, mode 1 only the others, and mode 0 both.
TEST_F(SelectionProgram, TheDrawingModeDecidesWhichSideOfTheSelectionAStrokePaints) {
  canvas* doc = canvas::main_buffer;
  CToolSelector::Instance().SetNewTool(1);
  Rect const r{40, 120, 120, 200};
  struct Case {
    short mode;  // 2 as the selection leaves it
    bool inside, outside;
  } const cases[] = {{2, true, false}, {1, false, true}, {0, true, true}};
  for (Case const& c : cases) {
    ASSERT_TRUE(make_new_rect_selection(doc, &r, true));
    ASSERT_EQ(doc->drawing_mode(), 2) << "a new selection's mode";
    external_set_pencil(c.mode);
    program.Settle();
    std::vector<uint32_t> before(size_t(doc->width) * size_t(doc->height));
    for (int v = 0; v < doc->height; ++v)
      doc->color_db->pb_get(v, 0, doc->width, &before[size_t(v) * doc->width]);
    std::vector<Sample> path;
    for (int h = 80; h <= 240; h += 4) path.push_back({double(h), 80.0, 0.8});
    program.Stroke(StrokeEvents(program, path, false));
    program.Settle();
    int inside = 0, outside = 0;
    std::vector<uint32_t> row(size_t(doc->width));
    for (int v = 0; v < doc->height; ++v) {
      doc->color_db->pb_get(v, 0, doc->width, row.data());
      for (int h = 0; h < doc->width; ++h) {
        if ((row[size_t(h)] & 0xFFFFFFu) == (before[size_t(v) * doc->width + size_t(h)] & 0xFFFFFFu))
          continue;
        (v >= r.top && v < r.bottom && h >= r.left && h < r.right ? inside : outside) += 1;
      }
    }
    EXPECT_EQ(inside > 0, c.inside) << "mode " << c.mode << ": " << inside << " selected pixels painted";
    EXPECT_EQ(outside > 0, c.outside) << "mode " << c.mode << ": " << outside << " others painted";
    program.Key('z', platform::kControl);
    Run("MenuSelect|None");
  }
}

}  // namespace
