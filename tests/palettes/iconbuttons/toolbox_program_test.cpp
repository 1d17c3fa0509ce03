// The started program's Toolbox as a user sees it, compared with reviewed reference pictures: a
// slot of three selection tools held until its pop-up opens and the second one picked from it;
// a tool picked otherwise shows in the Toolbox; a double click opens a tool's options. A first
// run's arrangement leaves it hidden; Window ▸ Toolbox shows and hides it.
// Run with JOT_WRITE_REFERENCES=1 to write the pictures anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "docwindow/tools/ToolSwitch.h"
#include "palettes/PaletteRecords.h"
#include "palettes/iconbuttons/IconButton.h"
#include "palettes/iconbuttons/Toolbox.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

using inprocess::Event;
using inprocess::EventType;

constexpr int kTolerance = 24;  // anti-aliased edges
constexpr short kRectSelection = 3, kOvalSelection = 4, kSelectionAdjuster = 8, kZoom = 29;

class ToolboxProgram : public ::testing::Test {
 protected:
  inprocess::Program program{800, 600};
  palettes::palette* toolbox = nullptr;

  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    toolbox = CPaletteMgr::GetAt(palettes::kToolboxPalette);
    ASSERT_NE(toolbox, nullptr);
    ASSERT_NE(toolbox->window, nullptr);
    ASSERT_TRUE(toolbox->window->visible()) << "a first run shows it";
    Toggle();
    ASSERT_FALSE(toolbox->window->visible()) << "Window > Toolbox hides it";
    Toggle();
    ASSERT_TRUE(toolbox->window->visible()) << "and shows it again";
    // Away from the screen's right edge, so that a slot's pop-up opens to the right of it.
    toolbox->window->moveTo({8, 60});
    program.Settle();
  }
  void Toggle() {
    EXPECT_EQ(execute_command("MenuWindow|ShowHide_Toolbox", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
  }

  palettes::rect_rb_icon_object* Button(short tool) {
    for (TQueue* q = toolbox->objects.Begin(); q != &toolbox->objects; q = q->next)
      if (auto* b = dynamic_cast<palettes::rect_rb_icon_object*>(static_cast<palettes::palette_obj*>(q));
          b && b->id == tool)
        return b;
    return nullptr;
  }
  platform::Point Middle(const palettes::palette_obj& o, int dx = 0) {
    const platform::Rect c = platform::contentRect(*toolbox->window);
    return {c.x + (o.rect.left + o.rect.right) / 2 + dx, c.y + (o.rect.top + o.rect.bottom) / 2};
  }
  static Event Mouse(EventType type, platform::Point at, bool held) {
    Event e;
    e.type = type;
    e.where = at;
    e.button = 1;
    e.buttons = held ? platform::kLeftButton : 0;
    return e;
  }
  // The Toolbox and room to its right for a slot's pop-up.
  void Look(const platform::Surface& screen, const std::string& name) {
    ASSERT_FALSE(screen.empty()) << name << ": no screen was taken";
    const platform::Rect b = toolbox->window->bounds();
    const int width = b.width + 80;
    platform::Surface cut(width, b.height);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < width; ++x) cut.setPixel(x, y, screen.pixel(b.x + x, b.y + y));
    referencescreens::ExpectLikeReference(cut, name, kTolerance);
  }
  std::vector<short> Selected() {
    std::vector<short> out;
    for (TQueue* q = toolbox->objects.Begin(); q != &toolbox->objects; q = q->next)
      if (auto* b = dynamic_cast<palettes::rect_rb_icon_object*>(static_cast<palettes::palette_obj*>(q));
          b && b->selected)
        out.push_back(b->id);
    return out;
  }
};

TEST_F(ToolboxProgram, HoldingASlotOpensItsToolsAndTheOneReleasedOnIsPicked) {
  palettes::rect_rb_icon_object* slot = Button(kRectSelection);
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->mirror, nullptr);
  EXPECT_NE(slot->picture, nullptr) << "its icon";
  EXPECT_EQ(slot->mirror->value, kRectSelection) << "the slot's first tool shows at first";
  const int step = slot->rect.right - slot->rect.left - 1;

  // Held (8 ms a sample) past the double-click time, then along the pop-up to its second button.
  std::vector<Event> hold = {Mouse(EventType::MouseDown, Middle(*slot), true)};
  for (int i = 0; i < 70; ++i) hold.push_back(Mouse(EventType::MouseMoved, Middle(*slot), true));
  for (int dx : {step / 2, step, step, step})
    hold.push_back(Mouse(EventType::MouseMoved, Middle(*slot, dx), true));
  hold.push_back(Mouse(EventType::MouseUp, Middle(*slot, step), false));
  program.backend().captureAfter(72);  // the press, the hold, the first step along
  program.Stroke(hold);

  EXPECT_EQ(CToolSelector::CurrentTool(), kOvalSelection);
  EXPECT_EQ(slot->mirror->value, kOvalSelection) << "the slot shows the tool picked";
  EXPECT_EQ(Selected(), std::vector<short>{kOvalSelection});
  Look(program.backend().captured(), "toolbox-slot-popup.png");
  Look(program.Screen(), "toolbox-oval-picked.png");

  // Picked another way (a menu or a key): the Toolbox follows, the slot showing the tool.
  set_tool(kRectSelection);
  program.Settle();
  EXPECT_EQ(Selected(), std::vector<short>{kRectSelection});
  EXPECT_EQ(slot->mirror->value, kRectSelection);
  set_tool(kZoom);
  program.Settle();
  EXPECT_EQ(Selected(), std::vector<short>{kZoom});
  set_tool(1);  // the brush has no button: nothing shows selected
  program.Settle();
  EXPECT_EQ(Selected(), std::vector<short>{1}) << "only the hidden brush";
  set_tool(kZoom);
  program.Settle();
  EXPECT_EQ(Selected(), std::vector<short>{kZoom}) << "the same button again after a tool without one";
}

TEST_F(ToolboxProgram, AClickPicksTheToolAndWindowToolboxHidesIt) {
  for (short tool : {kZoom, kSelectionAdjuster, kRectSelection}) {
    palettes::rect_rb_icon_object* button = Button(tool);
    ASSERT_NE(button, nullptr) << tool;
    EXPECT_NE(button->picture, nullptr) << tool << ": its icon";
    program.Stroke({Mouse(EventType::MouseDown, Middle(*button), true),
                    Mouse(EventType::MouseUp, Middle(*button), false)});
    EXPECT_EQ(CToolSelector::CurrentTool(), tool);
    EXPECT_EQ(Selected(), std::vector<short>{tool});
  }

  Toggle();
  EXPECT_FALSE(toolbox->window->visible());
  Toggle();
  EXPECT_TRUE(toolbox->window->visible());
}

TEST_F(ToolboxProgram, ADoubleClickOpensTheToolsOptions) {
  // The magnifier's: back to 100 %.
  canvas* doc = canvas::main_buffer;
  TsryEditArea* area = TsryEditArea::GetCurrent();
  ASSERT_TRUE(doc && area);
  zoom_window(2 * 0x10000, area, nullptr);
  program.Settle();
  ASSERT_EQ(doc->zoom, 2 * 0x10000);
  palettes::rect_rb_icon_object* zoom = Button(kZoom);
  ASSERT_NE(zoom, nullptr);
  const platform::Point at = Middle(*zoom);
  program.Stroke({Mouse(EventType::MouseDown, at, true), Mouse(EventType::MouseUp, at, false),
                  Mouse(EventType::MouseDown, at, true), Mouse(EventType::MouseUp, at, false)});
  EXPECT_EQ(CToolSelector::CurrentTool(), kZoom) << "the first click picks the tool";
  EXPECT_EQ(doc->zoom, 0x10000) << "the second one, quick and in place, opens its options";
}

}  // namespace
