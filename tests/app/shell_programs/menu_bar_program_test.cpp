// The menu bar of the program started in process, as a user sees it: the bar's titles, File dropped
// (the commands the program has enabled, the rest grey), a submenu beside its item, Edit with Undo
// enabled after a stroke, and Undo chosen from the bar taking the stroke away and naming the Undo and
// Redo items; the shortcuts dialog
// opened from the Edit menu's preferences, showing a key that another command has.
#include <gtest/gtest.h>

#include "BrushDrawer.h"
#include "EventBuilders.h"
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
  // The stroke's brush stays among the recent brushes.
  EXPECT_LT(platform::countDifferingPixels(blank, brushdrawer::BesideDrawer(program.Screen(), blank), 0),
            stroke / 10)
      << "Undo from the bar";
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

// A click on a title as a hand makes it, each event handed over in turn: the menu stays open and
// the pointer lights its items without the button. Escape, a click on the title again or a click
// away (which paints nothing) closes it; a click on an item runs it.
TEST(MenuBarProgram, AMenuClickedOpenStaysOpenUntilAnItemItsTitleAgainOrEscape) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  platform::Backend& backend = *program.context.backend;
  platform::Menu* file = GetMenuInfo("MenuBar|File").menu;
  platform::Menu* edit = GetMenuInfo("MenuBar|Edit").menu;
  ASSERT_TRUE(file && edit);
  const platform::Surface blank = program.Screen();
  const platform::Point title = OnTitle(*file), away{400, 300};
  const platform::Point onOpen = OnItem(backend, *file, ItemOf(*file, "MenuFile|Open"));
  const platform::Point onClose = OnItem(backend, *file, ItemOf(*file, "MenuFile|Close"));
  using Events = std::vector<Event>;
  const Events clickedOpen = {Program::Pointer(EventType::MouseDown, title),
                              Program::Pointer(EventType::MouseUp, title),
                              Program::Pointer(EventType::MouseMoved, onOpen)};
  program.backend().captureAfter(int(clickedOpen.size()));
  program.Stroke(clickedOpen);
  referencescreens::ExpectLikeReference(program.backend().captured(), "menu-bar-clicked-open.png",
                                        kTolerance);

  struct Case {
    const char* name;
    Events closing;
  };
  const Case cases[] = {
      {"Escape", {testevents::Key(platform::kKeyEscape, 0, U'\x1b')}},
      {"its title clicked again",
       {Program::Pointer(EventType::MouseDown, title), Program::Pointer(EventType::MouseUp, title)}},
      {"a click away",
       {Program::Pointer(EventType::MouseDown, away), Program::Pointer(EventType::MouseUp, away)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Events events = clickedOpen;
    events.insert(events.end(), c.closing.begin(), c.closing.end());
    // Over Close afterwards: had the menu stayed, the item would light.
    events.push_back(Program::Pointer(EventType::MouseMoved, onClose));
    program.backend().captureAfter(int(events.size()));
    program.Stroke(events);
    const platform::Surface& after = program.backend().captured();
    EXPECT_TRUE(after.empty() || platform::countDifferingPixels(blank, after, 0) == 0)
        << "closed before the move";
    EXPECT_EQ(platform::countDifferingPixels(blank, program.Screen(), 0), 0u) << "nothing painted";
    EXPECT_EQ(platform::menuBarHilite(), 0);
  }

  program.Stroke(StrokeEvents(program, strokepath::Path(), false));
  const std::size_t stroke = platform::countDifferingPixels(blank, program.Screen(), 0);
  ASSERT_GT(stroke, 200u);
  const platform::Point undo = OnItem(backend, *edit, ItemOf(*edit, "MenuEdit|Undo"));
  program.Stroke({Program::Pointer(EventType::MouseDown, OnTitle(*edit)),
                  Program::Pointer(EventType::MouseUp, OnTitle(*edit)),
                  Program::Pointer(EventType::MouseMoved, undo), Program::Pointer(EventType::MouseDown, undo),
                  Program::Pointer(EventType::MouseUp, undo)});
  EXPECT_LT(platform::countDifferingPixels(blank, brushdrawer::BesideDrawer(program.Screen(), blank), 0),
            stroke / 10)
      << "Undo clicked";
  EXPECT_EQ(platform::menuBarHilite(), 0);
}

// The Window menu is taller than a 1440 × 900 screen: it keeps to the screen with an arrow at each
// end, and the wheel brings its last item into view, where the pointer lights it.
TEST(MenuBarProgram, TheWindowMenuScrollsToItsLastItem) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  platform::Backend& backend = *program.context.backend;
  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  ASSERT_TRUE(window);
  program.Screen();
  platform::bringMenuUpToDate(*window);
  platform::PopupLayout layout = DroppedLayout(backend, *window);
  ASSERT_TRUE(layout.scrolls) << window->itemCount() << " items";
  EXPECT_LE(layout.bounds.y + layout.bounds.height, 900);
  std::vector<Event> events = {Program::Pointer(EventType::MouseDown, OnTitle(*window)),
                               Program::Pointer(EventType::MouseUp, OnTitle(*window))};
  while (platform::scrollPopup(layout, *window, platform::kPopupWheelRows)) {
    Event wheel = Program::Pointer(EventType::MouseWheel, ItemPoint(layout, layout.first));
    wheel.wheelNotches = -1;
    events.push_back(wheel);
  }
  const short last = window->itemCount();
  ASSERT_EQ(layout.first + layout.rows - 1, last);
  short lit = last;
  while (lit > 0 && (!window->isItemEnabled(lit) || platform::isMenuSeparator(*window->item(lit)))) --lit;
  events.push_back(Program::Pointer(EventType::MouseMoved, ItemPoint(layout, lit)));
  program.backend().captureAfter(int(events.size()));
  program.Stroke(events);
  referencescreens::ExpectLikeReference(program.backend().captured(), "window-menu-scrolled.png", kTolerance);
  EXPECT_EQ(platform::menuBarHilite(), 0) << "closed once nothing more came";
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
