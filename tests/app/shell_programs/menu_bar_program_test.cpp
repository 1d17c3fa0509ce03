// The menu bar of the program started in process, as a user sees it: the bar's titles, File dropped
// (the commands the program has enabled, the rest grey), a submenu beside its item, Edit with Undo
// enabled after a stroke, and Undo chosen from the bar taking the stroke away and naming the Undo and
// Redo items; the shortcuts dialog
// opened from the Edit menu's preferences, showing a key that another command has.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandBarMenus.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "app/windows/ShortcutsDialog.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/controls/ListView.h"
#include "platform/menus/PopupMenu.h"
#include "platform/events/ShortcutKeys.h"

namespace {

using namespace inprocess;
using namespace menubar;

constexpr int kTolerance = 40;  // text antialiasing

// The first enabled item of a dropped menu that opens a submenu and shows when the menu drops;
// 0 when none does.
short FirstSubmenuItem(platform::Backend& backend, const platform::Menu& menu) {
  const platform::PopupLayout layout = DroppedLayout(backend, menu);
  for (short i = layout.first; i < layout.first + layout.rows && i <= menu.itemCount(); ++i)
    if (platform::submenuIdOf(*menu.item(i)) && menu.isItemEnabled(i)) return i;
  return 0;
}

TEST(MenuBarProgram, TheBarItsMenusAndUndoChosenFromIt) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  platform::Backend& backend = *program.context.backend;
  ASSERT_TRUE(platform::menuBarShown());
  platform::Menu* file = GetMenuInfo("MenuBar|File").menu;
  platform::Menu* edit = GetMenuInfo("MenuBar|Edit").menu;
  ASSERT_TRUE(file && edit);
  const platform::Surface blank = program.Screen();
  referencescreens::ExpectLikeReference(blank, "menu-bar.png", kTolerance);

  {
    platform::MenuBarTracking tracking(backend);
    tracking.follow(OnTitle(*file));
    ASSERT_EQ(tracking.shownMenus(), std::vector<short>{file->id()});
    EXPECT_TRUE(file->isItemEnabled(ItemOf(*file, "MenuFile|Quit"))) << "brought up to date as it dropped";
    if (!get_handler("MenuFile|Place")) {
      EXPECT_FALSE(file->isItemEnabled(ItemOf(*file, "MenuFile|Place")));
    }
    referencescreens::ExpectLikeReference(program.Screen(), "menu-bar-file.png", kTolerance);

    // The first menu of the bar with an enabled submenu on the screen: the submenu beside its item.
    bool opened = false;
    for (platform::Menu* menu : platform::MenuList::instance().barMenus()) {
      tracking.follow(OnTitle(*menu));
      const short opener = FirstSubmenuItem(backend, *menu);
      if (opener == 0) continue;
      tracking.follow(OnItem(backend, *menu, opener));
      ASSERT_EQ(tracking.shownMenus().size(), 2u) << menu->title();
      opened = true;
      break;
    }
    ASSERT_TRUE(opened) << "no menu has a submenu to open";
    referencescreens::ExpectLikeReference(program.Screen(), "menu-bar-submenu.png", kTolerance);
  }
  EXPECT_EQ(platform::countDifferingPixels(blank, program.Screen(), 0), 0u) << "the menus closed";

  program.Stroke(StrokeEvents(program, strokepath::Path(), false));
  const platform::Surface stroked = program.Screen();
  const std::size_t stroke = platform::countDifferingPixels(blank, stroked, 0);
  ASSERT_GT(stroke, 200u);
  const short undo = ItemOf(*edit, "MenuEdit|Undo");
  ASSERT_GT(undo, 0);
  {
    platform::MenuBarTracking tracking(backend);
    tracking.follow(OnTitle(*edit));
    tracking.follow(OnItem(backend, *edit, undo));
    EXPECT_TRUE(edit->isItemEnabled(undo));
    referencescreens::ExpectLikeReference(program.Screen(), "menu-bar-edit-undo.png", kTolerance);
  }

  // Undo chosen with the pointer: a press on Edit's title, a move to Undo, the release there.
  QueueChoice(backend, {OnTitle(*edit), OnItem(backend, *edit, undo)});
  program.Settle();
  EXPECT_LT(platform::countDifferingPixels(blank, program.Screen(), 0), stroke / 10) << "Undo from the bar";
  EXPECT_EQ(platform::menuBarHilite(), 0);
  // The press on the bar and the undo named the Undo and Redo items where the Edit menu has them,
  // and no other item.
  const short redo = ItemOf(*edit, "MenuEdit|Redo");
  ASSERT_GT(redo, 0);
  EXPECT_EQ(edit->item(undo)->text, "Can't Undo");
  EXPECT_EQ(edit->item(redo)->text.rfind("Redo ", 0), 0u) << edit->item(redo)->text;
  EXPECT_TRUE(edit->isItemEnabled(redo));
  EXPECT_EQ(edit->item(ItemOf(*edit, "MenuEdit|Paste"))->text, "Paste");
  EXPECT_EQ(edit->item(ItemOf(*edit, "MenuEdit|Paste_In_Place"))->text, "Paste In Place");
}

// A press and a release at a screen point, queued.
void QueueClick(platform::Backend& backend, platform::Point at) {
  Event down;
  down.type = EventType::MouseDown;
  down.where = at;
  down.button = 1;
  down.buttons = platform::kLeftButton;
  Event up = down;
  up.type = EventType::MouseUp;
  up.buttons = 0;
  backend.events().post(down);
  backend.events().post(up);
}

TEST(MenuBarProgram, TheShortcutsDialogShowingAConflict) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  platform::Backend& backend = *program.context.backend;
  const std::uint32_t ctrlZ = platform::ShortcutKeyCode('z', platform::kControl);
  ASSERT_EQ(CSCKManager::GetSCKGuid(ctrlZ), "MenuEdit|Undo");
  platform::Surface shown;
  std::string message;
  platform::DialogAnswer answer;
  answer.templateId = kShortcutsDialogId;
  answer
      .thenLook([&](platform::Dialog& d) {
        // The first menu of the outline opened, its first command chosen, Undo's key pressed.
        const platform::Rect c = d.contentBounds(), r = d.itemRect(kSckOutline);
        const int x = c.x + r.x, firstRow = c.y + r.y + platform::ListView::kHeaderHeight + 9;
        QueueClick(backend, {x + platform::ListView::kDisclosure / 2, firstRow});
        QueueClick(backend, {x + 80, firstRow + platform::ListView::kRowHeight});
        backend.events().post(testevents::Key('z', platform::kControl, U'z'));
      })
      .thenLook([&](platform::Dialog& d) {
        shown = program.Screen();
        message = d.itemText(kSckMessage);
      })
      .thenHit(kSckCancel);
  program.context.dialogs->script().push(answer);
  EXPECT_EQ(execute_command("MenuPreferences|Customize_Keys", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_NE(message.find("Undo"), std::string::npos) << message;
  referencescreens::ExpectLikeReference(shown, "shortcuts-dialog-conflict.png", kTolerance);
  EXPECT_EQ(CSCKManager::GetSCKGuid(ctrlZ), "MenuEdit|Undo") << "cancelled: the key stays Undo's";
}

}  // namespace
