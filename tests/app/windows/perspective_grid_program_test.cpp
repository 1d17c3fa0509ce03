// The perspective grid in the started program: Canvas ▸ Perspective Guides ▸ Show Perspective Grid
// shows it over the page with its tool current and the tool's property bar, and a drag of the
// control point moves the grid's front corner; each screen is compared with a reviewed reference.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "docwindow/grids/PerspectiveGridPalette.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/PaletteMgr.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/ColorSelectors.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/UpdateTable.h"
#include "palettes/scorecards/PropertyBar.h"
#include "picture/model/Canvas.h"
#include "picture/records/GridDefinition.h"
#include "platform/windows/Frame.h"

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

  // A click in the middle of `r`, a rectangle of the palette's content.
  void Press(palettes::palette& p, Rect const& r) {
    platform::Rect const c = platform::contentRect(*p.window);
    platform::Point const at{c.x + (r.left + r.right) / 2, c.y + (r.top + r.bottom) / 2};
    program.Deliver(Program::Pointer(EventType::MouseMoved, at));
    program.Stroke({Program::Pointer(EventType::MouseDown, at), Program::Pointer(EventType::MouseUp, at)});
  }
  // The rectangle of the bar's button that runs `procedure`.
  static Rect RadioButton(palettes::palette& p, std::string const& procedure) {
    for (TQueue* q = p.current_state->objects.Begin(); q != &p.current_state->objects; q = q->next) {
      auto* button = dynamic_cast<palettes::radio_btn_object*>(static_cast<palettes::palette_obj*>(q));
      if (button && std::string(reinterpret_cast<char const*>(button->procedure + 1), button->procedure[0]) ==
                        procedure)
        return button->rect;
    }
    ADD_FAILURE() << "no button for " << procedure;
    return Rect{};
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

  // The bar's Vertical box takes the converging lines away; Reset brings them back with the
  // spacing.
  palettes::palette_obj* vertical = palettes::get_checkbox_object(perspective_grid_categories::kShowVertical);
  ASSERT_NE(vertical, nullptr);
  Press(*bar, vertical->rect);
  EXPECT_EQ(g.verticalLines, 0);
  EXPECT_FALSE(vertical->GetBool());
  global_grid_definition.perspectiveSpacing = 40;
  Press(*bar, RadioButton(*bar, "Reset Perspective Grid"));
  EXPECT_EQ(g.verticalLines, 1);
  EXPECT_TRUE(vertical->GetBool());
  EXPECT_EQ(g.perspectiveSpacing, 100);

  ASSERT_EQ(execute_command("MenuPerspGrid|Show_Grid", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_FALSE(grid_tracing);
}

// The bar's colour selector beside the Vertical box opens the colour set as a grid of swatches; a
// press on a swatch makes it the converging lines' colour: the swatch and the lines redraw in it,
// the receding lines keep theirs, and Reset brings the first colours back to both.
TEST_F(PerspectiveGridProgram, APickInTheBarsSelectorRedrawsTheLinesInIt) {
  ASSERT_FALSE(
      read_color_set_text("R: 010, G:020, B:030 HV:0.00, SV:0.00, VV:0.00 Ink\n"
                          "R: 250, G:240, B:230 HV:0.00, SV:0.00, VV:0.00 Paper\n"
                          "R: 200, G:040, B:010 HV:0.00, SV:0.00, VV:0.00 Vermilion\n"));
  struct ForgetSet {
    ~ForgetSet() {
      color_set_state() = ColorSetState{};
      colour_state.color_set_handle = nullptr;
      colour_state.n_colors_in_set = 0;
    }
  } forget;
  ASSERT_EQ(execute_command("MenuPerspGrid|Show_Grid", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  grid_def const& g = global_grid_definition;
  std::uint32_t const vertical = g.verticalColor, horizontal = g.horizontalColor, picked = 0xC8280A;
  palettes::palette* bar = palettes::CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  struct Shown {
    palettes::quickdraw_rect_object* area;
    palettes::CBaseColorSelector* selector;
  };
  auto shown = [](short category) {
    palettes::quickdraw_rect_object* area = palettes::qdraw_rect_object(category);
    return Shown{area, area ? dynamic_cast<palettes::CBaseColorSelector*>(area->buddy.get()) : nullptr};
  };
  Shown const v = shown(palettes::kGridVerticalColorCategory),
              h = shown(palettes::kGridHorizontalColorCategory);
  ASSERT_TRUE(v.selector && h.selector) << "both selectors sit in the bar";
  platform::Rect const content = platform::contentRect(*bar->window);
  auto swatch = [&](Shown const& s) {
    program.Settle();
    return program.Screen().pixel(content.x + s.area->rect.left + 6, content.y + s.area->rect.top + 6) &
           0xFFFFFF;
  };
  EXPECT_EQ(swatch(v), vertical);
  EXPECT_EQ(swatch(h), horizontal);
  // Pixels of `colour` on the page.
  auto count = [&](std::uint32_t colour) {
    program.Settle();
    platform::Surface const screen = program.Screen();
    int n = 0;
    for (int y = 40; y < 470; ++y)
      for (int x = 110; x < 700; ++x) n += (screen.pixel(x, y) & 0xFFFFFF) == colour;
    return n;
  };
  ASSERT_GT(count(vertical), 100);
  ASSERT_EQ(count(picked), 0);

  Press(*bar, v.area->rect);
  ASSERT_TRUE(glSelectorWindow && glSelectorWindow->visible()) << "the colour list opens";
  platform::Rect const list = platform::contentRect(*glSelectorWindow);
  ::Rect const& cells = v.selector->ListRect();
  platform::Point const third{list.x + cells.left + 2 * palettes::CBaseColorSelector::kCellSide + 8,
                              list.y + cells.top + 8};
  program.Stroke(
      {Program::Pointer(EventType::MouseDown, third), Program::Pointer(EventType::MouseUp, third)});
  EXPECT_FALSE(glSelectorWindow->visible()) << "a pick closes the list";
  EXPECT_EQ(g.verticalColor, picked);
  EXPECT_EQ(g.horizontalColor, horizontal) << "the other lines keep their colour";
  EXPECT_EQ(swatch(v), picked);
  EXPECT_GT(count(picked), 100) << "the converging lines are drawn in the pick";
  EXPECT_EQ(count(vertical), 0) << "no line keeps the old colour";
  referencescreens::ExpectLikeReference(program.Screen(), "perspective-grid-picked-colour.png", kTolerance);

  Press(*bar, RadioButton(*bar, "Reset Perspective Grid"));
  EXPECT_EQ(g.verticalColor, 0x008000FFu);
  EXPECT_EQ(swatch(v), 0x8000FFu) << "the swatch follows the reset";
  EXPECT_EQ(count(picked), 0);
}

}  // namespace
