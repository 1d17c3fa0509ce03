// The perspective grid in the started program: Canvas ▸ Perspective Guides ▸ Show Perspective Grid
// shows it over the page with its tool current and the tool's property bar, and a drag of the
// control point moves the grid's front corner; each screen is compared with a reviewed reference.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them).
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/grids/PerspectiveGridPalette.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/PaletteMgr.h"
#include "palettes/scorecards/PropertyBar.h"
#include "picture/model/Canvas.h"
#include "picture/records/GridDefinition.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;

class PerspectiveGridProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    doc = canvas::main_buffer;
  }
  void TearDown() override { CToolSelector::Instance().SetNewTool(1); }
  void Drag(platform::Point from, std::vector<platform::Point> const& to) {
    Event down;
    down.type = EventType::MouseDown;
    down.where = from;
    down.button = 1;
    down.buttons = platform::kLeftButton;
    std::vector<Event> events{down};
    for (platform::Point p : to) {
      Event move = down;
      move.type = EventType::MouseMoved;
      move.where = p;
      events.push_back(move);
    }
    Event up = events.back();
    up.type = EventType::MouseUp;
    up.buttons = 0;
    events.push_back(up);
    program.Stroke(events);
  }

  ScopedRestore<grid_def> shown{global_grid_definition};
  ScopedRestore<bool> tracing{grid_tracing};
  Program program{800, 600};
  canvas* doc = nullptr;
};

TEST_F(PerspectiveGridProgram, ShownWithItsToolAndDraggedByItsControlPoint) {
  ASSERT_EQ(execute_command("MenuPerspGrid|Show_Grid", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  grid_def const& g = global_grid_definition;
  ASSERT_TRUE(grid_tracing);
  EXPECT_EQ(g.perspective, 1);
  EXPECT_EQ(CToolSelector::CurrentTool(), 23);
  palettes::palette* bar = palettes::CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->state, 23) << "the property bar shows the tool's settings";
  EXPECT_EQ(grid_spacing_slider_value(), long(g.perspectiveSpacing) << 16);
  // The first drawing fitted the points to the page.
  EXPECT_EQ(g.resetToDocument, 0);
  EXPECT_EQ(g.vanishingX, doc->width / 4);
  EXPECT_EQ(g.cornerY, (doc->height / 4) * 3);
  referencescreens::ExpectLikeReference(program.Screen(), "perspective-grid.png", kTolerance);

  int const x = g.cornerX, y = g.cornerY;
  bool const changed = doc->changed;
  Drag(program.ScreenPoint(x, y), {program.ScreenPoint(x - 20, y - 10), program.ScreenPoint(x - 40, y - 30)});
  EXPECT_NEAR(g.cornerX, x - 40, 1);
  EXPECT_NEAR(g.cornerY, y - 30, 1);
  EXPECT_EQ(doc->changed, changed) << "the grid's settings are the program's, not the page's";
  referencescreens::ExpectLikeReference(program.Screen(), "perspective-grid-dragged.png", kTolerance);

  ASSERT_EQ(execute_command("MenuPerspGrid|Show_Grid", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_FALSE(grid_tracing);
}

}  // namespace
