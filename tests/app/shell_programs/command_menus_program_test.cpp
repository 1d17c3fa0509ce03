// The menus built from the command bars on the program started in process: the bar's menus with
// the Help menu last, Edit's Undo brought up to date after a stroke and chosen, and Customize Keys
// opening the shortcuts dialog.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "app/windows/ShortcutsDialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

TEST(CommandMenusProgram, TheMenuBarUndoAndTheShortcutsDialog) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  const std::vector<platform::Menu*> bar = platform::MenuList::instance().barMenus();
  ASSERT_GE(bar.size(), 2u);
  platform::Menu* file = GetMenuInfo("MenuBar|File").menu;
  platform::Menu* edit = GetMenuInfo("MenuBar|Edit").menu;
  ASSERT_TRUE(file && edit);
  EXPECT_EQ(bar.front(), file);
  EXPECT_EQ(bar.back()->id(), kHelpMenuID);

  // File: Quit can run, a command the program does not have is grey.
  UpdateMenuItems(*file);
  EXPECT_TRUE(file->isItemEnabled(ItemOf(*file, "MenuFile|Quit")));
  if (!get_handler("MenuFile|Place")) {
    EXPECT_FALSE(file->isItemEnabled(ItemOf(*file, "MenuFile|Place")));
  }

  const platform::Surface blank = program.Screen();
  program.Stroke(StrokeEvents(program, strokepath::Path(), false));
  const std::size_t stroke = platform::countDifferingPixels(blank, program.Screen(), 0);
  ASSERT_GT(stroke, 200u);
  const short undo = ItemOf(*edit, "MenuEdit|Undo");
  ASSERT_GT(undo, 0);
  UpdateMenuItems(*edit);
  EXPECT_TRUE(edit->isItemEnabled(undo));
  do_menu((long(edit->id()) << 16) | undo, 0, nullptr);
  program.Settle();
  EXPECT_LT(platform::countDifferingPixels(blank, program.Screen(), 0), stroke / 10) << "Undo from the menu";

  // Customize Keys opens the shortcuts dialog; Cancel closes it.
  program.context.dialogs->script().push(platform::DialogAnswer::hit(kSckCancel, kShortcutsDialogId));
  EXPECT_EQ(execute_command("MenuPreferences|Customize_Keys", CMDParams(0, 0, true)), CommandStatus::ran);
  const platform::DialogRecord* record = program.context.dialogs->recorder().last();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->templateId, kShortcutsDialogId);
  EXPECT_TRUE(record->closed);
}

}  // namespace
