// The menu bar: titles across the top of the screen, the menus they drop, the items they light and
// the choice a release gives; the shortcut texts the dropped menus show.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/PopupMenu.h"

namespace {

using platform::Menu;
using platform::MenuList;
using platform::Point;
using platform::Rect;

constexpr short kFile = 9101, kEdit = 9102, kView = 9104;
constexpr short kRecent = 250;  // a submenu's id fits the item's mark

class MenuBarTest : public ::testing::Test {
 public:  // the cases' lambdas reach the helpers
  void SetUp() override {
    MenuList& list = MenuList::instance();
    Menu& file = list.insert(kFile, "File", MenuList::Placement::Bar);
    file.appendItem("New");
    file.appendItem("-");
    file.disableItem(2);
    file.appendItem("Open");
    file.disableItem(3);
    file.appendItem("Recent");
    file.setItemCommand(4, platform::kSubmenuCommand);
    file.setItemMark(4, char(kRecent));
    Menu& edit = list.insert(kEdit, "Edit", MenuList::Placement::Bar);
    edit.appendItem("Undo");
    edit.setEnabled(false);
    Menu& view = list.insert(kView, "View", MenuList::Placement::Bar);
    view.appendItem("Zoom");
    Menu& recent = list.insert(kRecent, "Recent", MenuList::Placement::Hierarchical);
    recent.appendItem("a.tif");
    recent.appendItem("b.tif");
    platform::setMenuOpening([this](Menu& m) { opened.push_back(m.id()); });
    platform::setMenuBarShown(true);
  }
  void TearDown() override {
    platform::setMenuOpening(nullptr);
    platform::setMenuBarShown(false);
    platform::setMenuBarHilite(0);
    for (short id : {kFile, kEdit, kRecent, kView}) MenuList::instance().remove(id);
  }

  Rect Title(short id) const {
    for (const platform::MenuBarTitle& t : platform::menuBarTitles())
      if (t.menu->id() == id) return t.rect;
    ADD_FAILURE() << "no title for menu " << id;
    return {};
  }
  Point OnTitle(short id) const {
    const Rect r = Title(id);
    return {r.x + r.width / 2, r.height / 2};
  }
  Rect Dropped(short id, Point topLeft) {
    return platform::droppedMenuBounds(backend.screen(), *MenuList::instance().find(id), topLeft);
  }
  Rect FileMenu() { return Dropped(kFile, {Title(kFile).x, platform::kMenuBarHeight}); }
  static Point OnItem(const Rect& menu, short item) {
    return {menu.x + 20,
            menu.y + 1 + (item - 1) * platform::kPopupItemHeight + platform::kPopupItemHeight / 2};
  }
  Rect RecentMenu() {
    const Rect f = FileMenu();
    return Dropped(kRecent, {f.x + f.width - 2, f.y + 3 * platform::kPopupItemHeight});
  }
  std::size_t WindowCount() { return backend.screen().windowsBackToFront().size(); }

  long Select(Point press, const std::vector<Point>& moves) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
      platform::Event e;
      e.type = i + 1 == moves.size() ? platform::EventType::MouseUp : platform::EventType::MouseMoved;
      e.where = moves[i];
      backend.inject(e);
    }
    return platform::MenuSelect(backend, press);
  }

  platform::HeadlessBackend backend{480, 320};
  std::vector<short> opened;
};

TEST_F(MenuBarTest, AReleaseGivesTheMenuAndItemUnderIt) {
  struct Case {
    const char* name;
    std::function<std::vector<Point>(MenuBarTest&)> moves;
    long choice;
    std::vector<short> opened;
  };
  const std::vector<Case> cases = {
      {"an enabled item",
       [](MenuBarTest& t) { return std::vector{OnItem(t.FileMenu(), 1)}; },
       (long(kFile) << 16) | 1,
       {kFile}},
      {"a separator", [](MenuBarTest& t) { return std::vector{OnItem(t.FileMenu(), 2)}; }, 0, {kFile}},
      {"a disabled item", [](MenuBarTest& t) { return std::vector{OnItem(t.FileMenu(), 3)}; }, 0, {kFile}},
      {"the item that opens a submenu",
       [](MenuBarTest& t) { return std::vector{OnItem(t.FileMenu(), 4)}; },
       0,
       {kFile, kRecent}},
      {"an item of the submenu",
       [](MenuBarTest& t) {
         return std::vector{OnItem(t.FileMenu(), 4), OnItem(t.RecentMenu(), 1), OnItem(t.RecentMenu(), 2)};
       },
       (long(kRecent) << 16) | 2,
       {kFile, kRecent}},
      {"back on the title", [](MenuBarTest& t) { return std::vector{t.OnTitle(kFile)}; }, 0, {kFile}},
      {"off every menu",
       [](MenuBarTest&) {
         return std::vector{Point{470, 300}};
       },
       0,
       {kFile}},
      {"across to a disabled menu's title, which drops nothing",
       [](MenuBarTest& t) {
         return std::vector{t.OnTitle(kEdit), Point{t.Title(kEdit).x + 20, 40}};
       },
       0,
       {kFile}},
      {"across to another menu and its item",
       [](MenuBarTest& t) {
         const Rect v = t.Title(kView);
         return std::vector{t.OnTitle(kView), OnItem(t.Dropped(kView, {v.x, platform::kMenuBarHeight}), 1)};
       },
       (long(kView) << 16) | 1,
       {kFile, kView}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    const std::size_t windows = WindowCount();
    EXPECT_EQ(Select(OnTitle(kFile), c.moves(*this)), c.choice);
    EXPECT_EQ(opened, c.opened) << "menus brought up to date before they dropped";
    EXPECT_EQ(WindowCount(), windows) << "every dropped menu closed";
    EXPECT_EQ(platform::menuBarHilite(), 0);
  }
}

TEST_F(MenuBarTest, TrackingOpensAndClosesSubmenusAsThePointerMoves) {
  platform::MenuBarTracking tracking(backend);
  tracking.follow(OnTitle(kFile));
  EXPECT_EQ(platform::menuBarHilite(), kFile);
  EXPECT_EQ(tracking.shownMenus(), std::vector<short>{kFile});
  tracking.follow(OnItem(FileMenu(), 4));
  EXPECT_EQ(tracking.shownMenus(), (std::vector<short>{kFile, kRecent}));
  tracking.follow(OnItem(RecentMenu(), 1));
  tracking.follow(OnItem(FileMenu(), 4));  // back on the item the submenu hangs from
  EXPECT_EQ(tracking.shownMenus(), (std::vector<short>{kFile, kRecent}));
  tracking.follow(OnItem(FileMenu(), 1));
  EXPECT_EQ(tracking.shownMenus(), std::vector<short>{kFile});
  tracking.follow(OnTitle(kView));
  EXPECT_EQ(tracking.shownMenus(), std::vector<short>{kView});
  EXPECT_EQ(platform::menuBarHilite(), kView);
  tracking.follow(OnTitle(kEdit));
  EXPECT_TRUE(tracking.shownMenus().empty()) << "a disabled menu's title drops nothing";
  EXPECT_EQ(platform::menuBarHilite(), kEdit);
}

TEST_F(MenuBarTest, TheBarIsInFrontOfEveryWindow) {
  platform::Window& window =
      backend.screen().createWindow(platform::WindowLayer::Modal, "", {0, 0, 200, 100});
  const Point inBar{100, 5}, below{100, 50};
  EXPECT_TRUE(platform::inMenuBar(backend.screen(), inBar));
  EXPECT_EQ(platform::findWindow(backend.screen(), inBar).window, nullptr);
  EXPECT_EQ(platform::findWindow(backend.screen(), below).window, &window);
  platform::setMenuBarShown(false);
  EXPECT_FALSE(platform::inMenuBar(backend.screen(), inBar));
  EXPECT_EQ(platform::findWindow(backend.screen(), inBar).window, &window) << "no bar: the window is there";
  platform::setMenuBarShown(true);
  window.surface().fill(0xFF000000);
  backend.screen().compose();
  EXPECT_NE(backend.screen().surface().pixel(300, 5), 0xFF000000u) << "the bar is drawn over the window";
  EXPECT_EQ(backend.screen().surface().pixel(100, 50), 0xFF000000u);
}

TEST(MenuShortcutText, ReadsTheItemsKeyAndModifiers) {
  struct Case {
    char command;
    std::uint8_t modifiers;
    const char* text;
  };
  const Case cases[] = {
      {'S', 0, "Ctrl+S"},
      {'S', platform::kMenuShiftModifier, "Ctrl+Shift+S"},
      {'B', platform::kMenuNoCommandModifier, "B"},
      {'K', platform::kMenuOptionModifier | platform::kMenuControlModifier, "Ctrl+Alt+Super+K"},
      {0, platform::kMenuShiftModifier, ""},
      {platform::kSubmenuCommand, 0, ""},
  };
  for (const Case& c : cases) {
    platform::MenuItem item{"Save"};
    item.commandChar = c.command;
    item.shortcutModifiers = c.modifiers;
    EXPECT_EQ(platform::menuShortcutText(item), c.text) << int(c.command) << " " << int(c.modifiers);
  }
  platform::MenuItem separator{"-"};
  separator.commandChar = 'X';
  EXPECT_EQ(platform::menuShortcutText(separator), "");
}

TEST(MenuShortcutText, ASubmenuIdAboveACharactersRangeIsKept) {
  platform::MenuItem item{"Recent"};
  item.commandChar = platform::kSubmenuCommand;
  item.mark = char(200);
  EXPECT_EQ(platform::submenuIdOf(item), 200);
  item.commandChar = 'R';
  EXPECT_EQ(platform::submenuIdOf(item), 0);
}

}  // namespace
