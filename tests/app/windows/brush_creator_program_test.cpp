// Window > Brush Creator in the program started in process: the creator window opens beside the
// toolbox with its controls around the scratch pad and the brush tool current; a second choice
// brings the same window forward; Clear fills the pad with its colour; switching to another
// document gives the tool back and switching back takes it again; closing the creator and
// opening it again brings its tab back.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "ScopedRestore.h"
#include "app/commands/CommandsTypes.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "brushlab/creator/BLBackgrounds.h"
#include "colour/ColourHooks.h"
#include "brushlab/creator/BLEventHandler.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/DocWindow.h"
#include "docwindow/newfile/NewFile.h"
#include "picture/model/Canvas.h"
#include "picture/model/Sampling.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

constexpr short kBrushTool = 1;

void ChooseBrushCreator(Program& program) {
  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  ASSERT_NE(window, nullptr);
  UpdateMenuItems(*window);
  const short item = ItemOf(*window, "MenuWindow|ShowHide_Brush_Creator");
  ASSERT_GT(item, 0);
  ASSERT_TRUE(window->isItemEnabled(item));
  do_menu((long(window->id()) << 16) | item, 0, nullptr);
  program.Settle();
}

std::vector<canvas*> Creators() {
  std::vector<canvas*> out;
  for (canvas* doc : open_documents())
    if (doc && doc->edit_area && doc->edit_area->GetBrushLabEvents()) out.push_back(doc);
  return out;
}

bool InBar(const char* key) {
  platform::Menu* menu = GetMenuInfo(key).menu;
  if (!menu) return false;
  for (platform::Menu* shown : platform::MenuList::instance().barMenus())
    if (shown == menu) return true;
  return false;
}

BLEventHandler* Handler(canvas* doc) {
  return dynamic_cast<BLEventHandler*>(doc->edit_area->GetBrushLabEvents());
}

TEST(BrushCreatorProgram, OpensOnceClearsSwitchesAndComesBack) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  set_tool(2);
  ChooseBrushCreator(program);
  ASSERT_EQ(Creators().size(), 1u) << "Window > Brush Creator";
  canvas* pad = Creators().front();
  BLEventHandler* handler = Handler(pad);
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(handler->getWindow(), nullptr);
  EXPECT_TRUE(handler->getWindow()->visible());
  EXPECT_TRUE(handler->inCreatorMode());
  EXPECT_EQ(get_tool() + 1, kBrushTool);
  EXPECT_EQ(handler->getSaveTool(), 2);
  // Its own menus and keys: File with the backgrounds and Hide Brush Creator, Edit.
  EXPECT_TRUE(InBar("Submenu|Brush_Creator"));
  EXPECT_TRUE(InBar("Submenu|Brush_Creator_Edit"));
  EXPECT_FALSE(InBar("MenuBar|File"));
  EXPECT_EQ(CSCKManager::CurrentTableName(), "BrushCreatorShortcutKeyTable");
  if (platform::Menu* file = GetMenuInfo("Submenu|Brush_Creator").menu) {
    UpdateMenuItems(*file);
    EXPECT_GT(ItemOf(*file, "MenuFile|Hide_Brush_Creator"), 0);
    const short color = ItemOf(*file, "MenuFile|Color");
    ASSERT_GT(color, 0);
    EXPECT_TRUE(file->isItemEnabled(color));
  }
  referencescreens::ExpectNearReference(program.Screen(), "brush-creator-opened.png", 8, 400);

  ChooseBrushCreator(program);
  EXPECT_EQ(Creators().size(), 1u) << "a second choice brings the same window forward";

  // The backgrounds from the File menu's commands, with the pad current.
  auto run = [&](const char* key) {
    const UIITEM_DATA* row = find_command_row(key);
    ASSERT_NE(row, nullptr) << key;
    ASSERT_NE(row->handler, nullptr) << key;
    row->handler(CMDParams(0, 0, false));
    program.Settle();
  };
  auto at = [&](short x, short y) { return load_pixel(pad, x, y) & 0xFFFFFF; };
  SetBLUserColor(0x00FF0000);
  run("MenuFile|Color");
  EXPECT_EQ(at(5, 5), 0xFF0000u) << "Color before any colour was chosen is red";
  run("MenuFile|Checkerboard");
  EXPECT_EQ(at(0, 0), 0xE6E6E6u);
  EXPECT_EQ(at(11, 0), 0xCCCCCCu);
  // Select Color under the checkerboard keeps the colour for later and the checkerboard.
  ScopedRestore<ColourHooks> colours{colour_hooks()};
  colour_hooks().choose_local_color = [](uint32_t, uint32_t* out, const char*) {
    *out = 0x3366CC;
    return true;
  };
  run("MenuFile|Select_Color");
  EXPECT_EQ(GetBLUserColor(), 0x3366CCu);
  EXPECT_EQ(at(0, 0), 0xE6E6E6u);
  // Clear fills again with the current background.
  save_pixel_layer(pad, kColourPlane, 0, 0, 0xFF000000);
  handler->clearScratchPad();
  EXPECT_EQ(at(0, 0), 0xE6E6E6u);
  run("MenuFile|Color");
  EXPECT_EQ(at(5, 5), 0x3366CCu);
  run("MenuFile|None");
  EXPECT_EQ(at(5, 5), 0xFFFFFFu);

  // Another document: the creator's mode goes and the tool comes back; back to the creator: again.
  const TKVStringUTF8 title("Other");
  ASSERT_TRUE(new_file(120, 90, 72.0, 1, 1, 1, 0xFFFFFFFF, 0, &title));
  program.Settle();
  canvas* other = canvas::main_buffer;
  ASSERT_NE(other, pad);
  EXPECT_FALSE(handler->inCreatorMode());
  EXPECT_EQ(get_tool() + 1, 2);
  EXPECT_TRUE(InBar("MenuBar|File"));
  EXPECT_FALSE(InBar("Submenu|Brush_Creator"));
  EXPECT_EQ(CSCKManager::CurrentTableName(), "MainShortcutKeyTable");
  make_buffer_active(pad);
  program.Settle();
  EXPECT_TRUE(handler->inCreatorMode());
  EXPECT_EQ(get_tool() + 1, kBrushTool);

  // Closed with the transposer's tab showing, opened again: the tab comes back.
  handler->getTabControl()->setCurrentTab(1);
  pad->edit_area->GetDocWindow()->CloseFile(false);
  program.Settle();
  EXPECT_TRUE(Creators().empty());
  ChooseBrushCreator(program);
  ASSERT_EQ(Creators().size(), 1u);
  EXPECT_EQ(Handler(Creators().front())->getTabControl()->getCurrentTab(), 1);
  Creators().front()->edit_area->GetDocWindow()->CloseFile(false);
  other->edit_area->GetDocWindow()->CloseFile(false);
  program.Settle();
}

}  // namespace
