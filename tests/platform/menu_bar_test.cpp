// The menu bar: titles across the top of the screen, the menus they drop, the items they light and
// the choice a release gives; the shortcut texts the dropped menus show.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/PopupMenu.h"

namespace {

using platform::Menu;
using platform::MenuList;
using platform::Point;
using platform::Rect;

// A choice carries the menu's id in its upper 16 bits and the item's number in the lower 16, so
// File's first item gives 9101 * 65536 + 1 = 596443137.
constexpr short kFile = 9101, kEdit = 9102, kView = 9104;
constexpr short kRecent = 250;  // a submenu's id fits the item's mark

// The menus, the opening hook, the bar's visibility and its lit title are reached through global
// calls and outlive a test, so SetUp builds them and TearDown undoes them. The backend, with its
// screen and event queue, belongs to each test alone.
class MenuBarTest : public ::testing::Test {
 public:  // the cases' lambdas reach the helpers
  void SetUp() override {
    MenuList& list = MenuList::instance();
    // File has one item of each kind the tests need. Items count from 1: New is enabled, 2 is a
    // separator, 3 is disabled and 4 opens a submenu.
    Menu& file = list.insert(kFile, "File", MenuList::Placement::Bar);
    file.appendItem("New");
    file.appendItem("-");
    file.disableItem(2);
    file.appendItem("Open");
    file.disableItem(3);
    file.appendItem("Recent");
    file.setItemCommand(4, platform::kSubmenuCommand);
    // The mark holds the submenu's id when the command is kSubmenuCommand. Where char is signed,
    // 250 is stored as -6, so code reading it back has to treat it as unsigned.
    file.setItemMark(4, char(kRecent));
    Menu& edit = list.insert(kEdit, "Edit", MenuList::Placement::Bar);
    edit.appendItem("Undo");
    // The whole menu is disabled, not just its item: its title can still light up, but nothing
    // drops from it.
    edit.setEnabled(false);
    Menu& view = list.insert(kView, "View", MenuList::Placement::Bar);
    view.appendItem("Zoom");
    Menu& recent = list.insert(kRecent, "Recent", MenuList::Placement::Hierarchical);
    recent.appendItem("a.tif");
    recent.appendItem("b.tif");
    // The hook notes each menu's id as it is about to drop, so the tests can check which menus
    // opened and in what order. It captures this fixture, so TearDown has to clear it before the
    // fixture is gone.
    platform::setMenuOpening([this](Menu& m) { opened.push_back(m.id()); });
    platform::setMenuBarShown(true);
  }
  void TearDown() override {
    platform::setMenuOpening(nullptr);
    platform::setMenuBarShown(false);
    platform::setMenuBarHilite(0);
    for (short id : {kFile, kEdit, kRecent, kView}) MenuList::instance().remove(id);
  }

  // Finds the title by menu id in the bar's current layout. A missing title records a failure and
  // gives an empty rectangle, because a fatal assertion cannot be used in a function that returns
  // a value.
  Rect Title(short id) const {
    for (const platform::MenuBarTitle& t : platform::menuBarTitles())
      if (t.menu->id() == id) return t.rect;
    ADD_FAILURE() << "no title for menu " << id;
    return {};
  }
  // The height is taken from the top of the screen, where the bar lies.
  Point OnTitle(short id) const {
    const Rect r = Title(id);
    return {r.x + r.width / 2, r.height / 2};
  }
  // Works out where a menu would drop without dropping it, so positions can be had before tracking
  // starts. The id must be in the menu list, as the result of find is dereferenced.
  Rect Dropped(short id, Point topLeft) {
    return platform::droppedMenuBounds(backend.screen(), *MenuList::instance().find(id), topLeft);
  }
  Rect FileMenu() { return Dropped(kFile, {Title(kFile).x, platform::kMenuBarHeight}); }
  // The middle of an item's row, below a one-pixel edge: item 3 is at menu.y + 1 + 2 rows + half a
  // row. It assumes an unscrolled menu whose first row is item 1.
  static Point OnItem(const Rect& menu, short item) {
    return {menu.x + 20,
            menu.y + 1 + (item - 1) * platform::kPopupItemHeight + platform::kPopupItemHeight / 2};
  }
  // The submenu hangs from File's fourth item, three rows down, and overlaps File's right edge by
  // two pixels. These offsets have to match those used by the tracking, or the points aimed at the
  // submenu's items miss them.
  Rect RecentMenu() {
    const Rect f = FileMenu();
    return Dropped(kRecent, {f.x + f.width - 2, f.y + 3 * platform::kPopupItemHeight});
  }
  // Dropped menus count among the screen's windows, so an equal count before and after shows that
  // none was left behind.
  std::size_t WindowCount() { return backend.screen().windowsBackToFront().size(); }

  // Queues the whole gesture before calling MenuSelect, which takes its events from the backend
  // until the menus close. The last point becomes the release and those before it moves, so three
  // points give move, move, release. The press itself is passed as an argument and not queued.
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
  // The moves are functions of the fixture because title and menu positions are known only once
  // SetUp has built the menus. The expected list of opened menus tells apart cases that all choose
  // 0: the submenu's item drops Recent, while a disabled item drops nothing more.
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
         // The pointer has to pass over item 4 first, since that is what opens the submenu the
         // next two points lie in.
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
         // The second point is where Edit's menu would be if it had dropped. The choice stays 0
         // and the hook is not called for Edit.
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
    // The fixture is shared by the cases, so menus noted by the last one are cleared.
    opened.clear();
    const std::size_t windows = WindowCount();
    EXPECT_EQ(Select(OnTitle(kFile), c.moves(*this)), c.choice);
    EXPECT_EQ(opened, c.opened) << "menus brought up to date before they dropped";
    EXPECT_EQ(WindowCount(), windows) << "every dropped menu closed";
    EXPECT_EQ(platform::menuBarHilite(), 0);
  }
}

// Drives follow() directly, without events or a choice, to see the state after each move. The
// shown menus are listed from the bar outwards, so a submenu comes after its parent.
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
  // Moving to another item of the parent closes the submenu, whereas returning to the item it
  // hangs from kept it.
  tracking.follow(OnItem(FileMenu(), 1));
  EXPECT_EQ(tracking.shownMenus(), std::vector<short>{kFile});
  tracking.follow(OnTitle(kView));
  EXPECT_EQ(tracking.shownMenus(), std::vector<short>{kView});
  EXPECT_EQ(platform::menuBarHilite(), kView);
  // Moving onto Edit still closes View and moves the light, although Edit drops nothing itself.
  tracking.follow(OnTitle(kEdit));
  EXPECT_TRUE(tracking.shownMenus().empty()) << "a disabled menu's title drops nothing";
  EXPECT_EQ(platform::menuBarHilite(), kEdit);
}

// Pointer and key events as a hand makes them after the press on File that starts the tracking.
enum class Act { Down, Up, Move, Escape, OtherKey };
// The position is left empty for key steps. EventOf calls it only for pointer steps, as calling an
// empty std::function throws.
struct Step {
  Act act;
  std::function<Point(MenuBarTest&)> at;
};

platform::Event EventOf(const Step& step, MenuBarTest& t) {
  platform::Event e;
  switch (step.act) {
    case Act::Down:
    case Act::Up:
    case Act::Move:
      e.type = step.act == Act::Down ? platform::EventType::MouseDown
               : step.act == Act::Up ? platform::EventType::MouseUp
                                     : platform::EventType::MouseMoved;
      e.where = step.at(t);
      e.button = 1;
      // The buttons field tells what is held after the event, so a release reports none.
      e.buttons = step.act == Act::Up ? 0 : platform::kLeftButton;
      break;
    case Act::Escape:
    case Act::OtherKey:
      e = testevents::Key(step.act == Act::Escape ? std::uint32_t(platform::kKeyEscape) : std::uint32_t('q'),
                          0, step.act == Act::Escape ? U'\x1b' : U'q');
      break;
  }
  return e;
}

// A click on a title leaves its menu open until an item is clicked, the title is clicked again,
// another title is clicked (its menu drops instead), the pointer clicks off the menus, or Escape;
// press, drag and release still chooses. The press that closes the menus takes its release along.
TEST_F(MenuBarTest, AClickOnATitleKeepsItsMenuOpenUntilAClickOrEscapeEndsIt) {
  // The inner lambda copies the id, because it runs long after the outer call has returned.
  const auto title = [](short id) { return [id](MenuBarTest& t) { return t.OnTitle(id); }; };
  const auto fileItem = [](short item) {
    return [item](MenuBarTest& t) { return OnItem(t.FileMenu(), item); };
  };
  const auto viewItem = [](MenuBarTest& t) {
    return OnItem(t.Dropped(kView, {t.Title(kView).x, platform::kMenuBarHeight}), 1);
  };
  // Near the lower right corner of the 480 by 320 screen, clear of the bar and of the menus
  // dropped in these cases.
  const auto away = [](MenuBarTest&) { return Point{470, 300}; };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool open;    // the menus still open after the steps
    long choice;  // once closed
    std::vector<short> shown;
  };
  // Each case begins just after the press on File. A click on an item chooses at its release, so
  // those cases end with Up. A second click on the title, or one off the menus, closes them at the
  // press, so those end with Down.
  const std::vector<Case> cases = {
      {"released on the title", {{Act::Up, title(kFile)}}, true, 0, {kFile}},
      {"then the pointer over an item, no button",
       {{Act::Up, title(kFile)}, {Act::Move, fileItem(4)}},
       true,
       0,
       {kFile, kRecent}},
      {"then moved across the bar: the titles stay",
       {{Act::Up, title(kFile)}, {Act::Move, title(kView)}},
       true,
       0,
       {kFile}},
      {"then a click on an item",
       {{Act::Up, title(kFile)}, {Act::Down, fileItem(1)}, {Act::Up, fileItem(1)}},
       false,
       (long(kFile) << 16) | 1,
       {}},
      {"then a click on a submenu's item",
       {{Act::Up, title(kFile)},
        {Act::Move, fileItem(4)},
        {Act::Down, [](MenuBarTest& t) { return OnItem(t.RecentMenu(), 2); }},
        {Act::Up, [](MenuBarTest& t) { return OnItem(t.RecentMenu(), 2); }}},
       false,
       (long(kRecent) << 16) | 2,
       {}},
      {"then a click on a disabled item: still open",
       {{Act::Up, title(kFile)}, {Act::Down, fileItem(3)}, {Act::Up, fileItem(3)}},
       true,
       0,
       {kFile}},
      {"then Escape", {{Act::Up, title(kFile)}, {Act::Escape, {}}}, false, 0, {}},
      {"then another key: still open", {{Act::Up, title(kFile)}, {Act::OtherKey, {}}}, true, 0, {kFile}},
      {"then its title clicked again", {{Act::Up, title(kFile)}, {Act::Down, title(kFile)}}, false, 0, {}},
      {"then a click off the menus", {{Act::Up, title(kFile)}, {Act::Down, away}}, false, 0, {}},
      {"then a disabled menu's title clicked",
       {{Act::Up, title(kFile)}, {Act::Down, title(kEdit)}, {Act::Up, title(kEdit)}},
       false,
       0,
       {}},
      {"then another title clicked", {{Act::Up, title(kFile)}, {Act::Down, title(kView)}}, true, 0, {kView}},
      {"then another title clicked and its item",
       {{Act::Up, title(kFile)},
        {Act::Down, title(kView)},
        {Act::Up, title(kView)},
        {Act::Down, viewItem},
        {Act::Up, viewItem}},
       false,
       (long(kView) << 16) | 1,
       {}},
      {"pressed, dragged to an item and released there",
       {{Act::Move, fileItem(1)}, {Act::Up, fileItem(1)}},
       false,
       (long(kFile) << 16) | 1,
       {}},
      {"pressed and released off the menus", {{Act::Move, away}, {Act::Up, away}}, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t windows = WindowCount();
    {
      // The inner block ends the tracking's life before the next window count. That count
      // therefore also covers cases whose menus are still open: destroying the tracking has to
      // close them.
      platform::MenuBarTracking tracking(backend);
      tracking.press(OnTitle(kFile));
      bool open = true;
      // handle() tells whether the menus are still open after the event, so the value kept is that
      // of the last step.
      for (const Step& step : c.steps) open = tracking.handle(EventOf(step, *this));
      EXPECT_EQ(open, c.open);
      EXPECT_EQ(tracking.open(), c.open);
      EXPECT_EQ(tracking.shownMenus(), c.shown);
      if (!c.open) {
        EXPECT_EQ(tracking.choice(), c.choice);
        EXPECT_EQ(WindowCount(), windows) << "every dropped menu closed";
        EXPECT_EQ(platform::menuBarHilite(), 0);
      }
    }
    EXPECT_EQ(WindowCount(), windows);

    // The same through MenuSelect, the events queued, and a release after each closing press.
    for (const Step& step : c.steps) backend.inject(EventOf(step, *this));
    // Only a case that closes on a press lacks its release. Adding one checks that MenuSelect
    // takes it too, so that it does not reach whatever lies under the menus; the empty queue below
    // proves it.
    if (!c.open && !c.steps.empty() && c.steps.back().act == Act::Down) {
      platform::Event up = EventOf(c.steps.back(), *this);
      up.type = platform::EventType::MouseUp;
      up.buttons = 0;
      backend.inject(up);
    }
    // In a case that leaves the menus open the queued events run out. MenuSelect then returns 0
    // and still closes the menus and puts out the title.
    EXPECT_EQ(platform::MenuSelect(backend, OnTitle(kFile)), c.open ? 0 : c.choice);
    EXPECT_EQ(backend.events().peek(platform::kEveryEvent), nullptr) << "the menus took every event";
    EXPECT_EQ(WindowCount(), windows);
    EXPECT_EQ(platform::menuBarHilite(), 0);
  }
}

TEST_F(MenuBarTest, AMenuTallerThanTheScreenScrollsByItsArrowsAndTheWheel) {
  constexpr short kTall = 9105;
  Menu& tall = MenuList::instance().insert(kTall, "Window", MenuList::Placement::Bar);
  constexpr short kItems = 40;
  for (short i = 1; i <= kItems; ++i) tall.appendItem("Item " + std::to_string(i));
  const Point top{Title(kTall).x, platform::kMenuBarHeight};
  // With the two arrow rows taken from 16, items 1 to 14 show at first. The layout is computed
  // before anything drops and serves for aiming at the arrows, which stay put while the items
  // scroll.
  const platform::PopupLayout dropped = platform::droppedMenuLayout(backend.screen(), tall, top);
  ASSERT_TRUE(dropped.scrolls);
  // The screen's 320 pixels less the bar: 16 rows, two of them arrows.
  EXPECT_EQ(dropped.rows, 14);
  EXPECT_EQ(dropped.first, 1);
  EXPECT_EQ(dropped.bounds.y, platform::kMenuBarHeight);
  EXPECT_LE(dropped.bounds.y + dropped.bounds.height, backend.screen().height());
  // Asks the layout for the row's top, since an item's place depends on which item is first.
  // OnItem would be wrong for a scrolled menu.
  const auto row = [](const platform::PopupLayout& l, short item) {
    return Point{l.bounds.x + 20, l.bounds.y + platform::popupRowTop(l, item) + 9};
  };
  const Point upArrow{dropped.bounds.x + 20, dropped.bounds.y + 5};
  const Point downArrow{dropped.bounds.x + 20, dropped.bounds.y + dropped.bounds.height - 5};
  EXPECT_EQ(platform::popupArrowAt(dropped, upArrow), -1);
  EXPECT_EQ(platform::popupArrowAt(dropped, downArrow), 1);
  EXPECT_EQ(platform::popupItemAt(dropped, tall, downArrow), 0) << "an arrow is no item";
  EXPECT_EQ(platform::popupItemAt(dropped, tall, row(dropped, 14)), 14);

  platform::MenuBarTracking tracking(backend);
  tracking.press(OnTitle(kTall));
  platform::Event e;
  // A release on the title leaves the menu open, which the resting and wheel steps below need.
  e.type = platform::EventType::MouseUp;
  e.where = OnTitle(kTall);
  ASSERT_TRUE(tracking.handle(e));
  // Reads the layout afresh each time, because scrolling changes it; the menu must be showing, as
  // the result is dereferenced.
  const auto first = [&] { return tracking.shownLayout(kTall)->first; };
  // Resting on the lower arrow scrolls a row at a time; on the upper one back.
  e.type = platform::EventType::MouseMoved;
  e.where = downArrow;
  tracking.handle(e);
  // Moving onto the arrow does not scroll by itself; each rest() moves one row, so three take the
  // first item from 1 to 4.
  for (int i = 0; i < 3; ++i) tracking.rest();
  EXPECT_EQ(first(), 4);
  e.where = upArrow;
  tracking.handle(e);
  tracking.rest();
  EXPECT_EQ(first(), 3);
  // The wheel: three rows a notch, down as the wheel turns towards the user, no further than the end.
  e.type = platform::EventType::MouseWheel;
  e.where = row(dropped, 5);
  // A negative count scrolls down: one notch takes the first item from 3 to 6.
  e.wheelNotches = -1;
  tracking.handle(e);
  EXPECT_EQ(first(), 6);
  // Twenty notches would be 60 rows, but the first item stops at 40 - 14 + 1 = 27, where items 27
  // to 40 fill the menu.
  e.wheelNotches = -20;
  tracking.handle(e);
  EXPECT_EQ(first(), kItems - 14 + 1);
  e.type = platform::EventType::MouseMoved;
  e.where = downArrow;
  tracking.handle(e);
  tracking.rest();
  EXPECT_EQ(first(), kItems - 14 + 1) << "the end stops it";
  // The last item, clicked where it now shows.
  const Point last = row(*tracking.shownLayout(kTall), kItems);
  EXPECT_EQ(platform::popupItemAt(*tracking.shownLayout(kTall), tall, last), kItems);
  e.type = platform::EventType::MouseDown;
  e.where = last;
  // The press on the item keeps the menu open; the release at the same place makes the choice and
  // closes it.
  ASSERT_TRUE(tracking.handle(e));
  e.type = platform::EventType::MouseUp;
  EXPECT_FALSE(tracking.handle(e));
  EXPECT_EQ(tracking.choice(), (long(kTall) << 16) | kItems);
  // TearDown removes only the four menus SetUp made, so this one is taken out here.
  MenuList::instance().remove(kTall);
}

TEST_F(MenuBarTest, TheBarIsInFrontOfEveryWindow) {
  platform::Window& window =
      backend.screen().createWindow(platform::WindowLayer::Modal, "", {0, 0, 200, 100});
  // Both points lie within the window, which starts at the screen's top left corner, but the first
  // is also in the bar. Which of the two is found there depends on whether the bar is shown.
  const Point inBar{100, 5}, below{100, 50};
  EXPECT_TRUE(platform::inMenuBar(backend.screen(), inBar));
  EXPECT_EQ(platform::findWindow(backend.screen(), inBar).window, nullptr);
  EXPECT_EQ(platform::findWindow(backend.screen(), below).window, &window);
  platform::setMenuBarShown(false);
  EXPECT_FALSE(platform::inMenuBar(backend.screen(), inBar));
  EXPECT_EQ(platform::findWindow(backend.screen(), inBar).window, &window) << "no bar: the window is there";
  platform::setMenuBarShown(true);
  window.surface().fill(0xFF000000);
  // The window's own surface reaches the screen's only when composed, so this comes before the
  // pixels are read.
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
  // Ctrl is there unless kMenuNoCommandModifier takes it away. The option modifier reads as Alt
  // and the control modifier as Super. Without a key there is no text, whatever the modifiers, and
  // kSubmenuCommand does not count as a key.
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
  // A separator shows no shortcut even when it has a key.
  separator.commandChar = 'X';
  EXPECT_EQ(platform::menuShortcutText(separator), "");
}

TEST(MenuShortcutText, ASubmenuIdAboveACharactersRangeIsKept) {
  platform::MenuItem item{"Recent"};
  item.commandChar = platform::kSubmenuCommand;
  // Where char is signed this is stored as -56, so submenuIdOf has to read it as unsigned to give
  // 200.
  item.mark = char(200);
  EXPECT_EQ(platform::submenuIdOf(item), 200);
  // With an ordinary key the item opens no submenu, and its mark is not taken for an id.
  item.commandChar = 'R';
  EXPECT_EQ(platform::submenuIdOf(item), 0);
}

}  // namespace
