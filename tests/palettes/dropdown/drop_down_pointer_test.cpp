// The open list under the pointer: cells dragged out or picked, the closed control dragged, the
// grow box, a view-menu item that is a command, tips over the cells, and cells and previews
// drawn into other windows.
#include <unistd.h>

#include "DropDownFixture.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Screen.h"

namespace {

using dropdowntest::DropDownFixture;
using dropdowntest::Icon;
using dropdowntest::TestList;

// Drives an open list through whole pointer gestures, with the release queued before the press so
// that tracking ends inside one call. Where the release falls decides the result: a cell is picked
// or dropped elsewhere, the list is resized by whole rows, or a menu item switches the view or
// runs as a command. Drops and commands are read from the fixture's static records, and stored
// state from its settings file. Later tests send pointer moves with their own clock values to time
// the tips, and draw cells and previews into a second window.
class DropDownPointer : public DropDownFixture {};

TEST_F(DropDownPointer, APressOnAnyCellMayDragAndOneThatStaysPutPicks) {
  // The presses are at the middle of cell 0 and of cell 6, the last of seven. Moves of 9 or 10
  // pixels stay a pick. A move of 12 starts a drag, but from 21 it ends at 33, still inside cell 0
  // (4 to 38), so it neither drops nor picks.
  struct Case {
    const char* what;
    short h, v;  // the press, in the grid's content
    int dh, dv;  // the release, from the press
    int dropped;
    bool picked;
  } const cases[] = {
      {"first cell, pulled out", 4 + 17, 4 + 17, 300, 200, 1, false},
      {"last cell, pulled out", 4 + 35 + 17, 4 + 35 + 17, 300, 200, 1, false},
      {"first cell, within the dead zone", 4 + 17, 4 + 17, 9, -9, 0, true},
      {"last cell, within the dead zone", 4 + 35 + 17, 4 + 35 + 17, -10, 9, 0, true},
      {"pulled out and brought back over itself", 4 + 17, 4 + 17, 12, 12, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record is static and would still hold the previous case's drop.
    drops.clear();
    TestList list(7);
    // Cell 3 is neither of the pressed cells, so a drag that changed the selection would show.
    list.SelectByIndex(3);
    list.ShowListWindow({10, 10, 40, 60});
    const int cell = list.map_point_to_cell({c.v, c.h});
    list.mouse_down_event(PressAndRelease(c.h, c.v, c.dh, c.dv));
    ASSERT_EQ(int(drops.size()), c.dropped);
    if (c.dropped) {
      const platform::Point at = Global(c.h, c.v);
      EXPECT_EQ(drops[0].where.x, at.x + c.dh);
      EXPECT_EQ(drops[0].where.y, at.y + c.dv);
      EXPECT_EQ(drops[0].control, &list);
      EXPECT_EQ(drops[0].index, cell);
    }
    EXPECT_EQ(list.picks, c.picked ? 1 : 0);
    EXPECT_EQ(list.GetSelectedIndex(), c.picked ? cell : 3);
    EXPECT_EQ(list.IsOpen(), !c.picked) << "a drag leaves the list open";
    list.CloseList();
  }
}

// The dispatcher hands the selector window's object a press local to the window's content; the
// cell under that point is picked wherever the window stands on the screen.
TEST_F(DropDownPointer, APressThroughTheSelectorWindowPicksTheCellUnderIt) {
  TestList list(7);
  list.SelectByIndex(3);
  list.ShowListWindow({60, 120, 90, 170});
  ASSERT_EQ(selector.control, &list);
  const platform::Rect content = platform::contentRect(*window);
  // At the screen's corner, local and screen points would be the same and the test would prove
  // nothing.
  ASSERT_TRUE(content.x != 0 && content.y != 0) << "the window stands away from the screen's corner";
  const short h = 4 + 35 + 17, v = 4 + 17;
  platform::Event press = PressAndRelease(h, v, 0, 0);
  // Only the press is made local to the content; the queued release keeps its screen point.
  press.where = {press.where.x - content.x, press.where.y - content.y};
  SRW__mouse_down_event(&selector, press);
  EXPECT_EQ(list.picks, 1);
  EXPECT_EQ(list.GetSelectedIndex(), list.map_point_to_cell({v, h}));
  // Checked as a plain number as well, so that an error in the mapping cannot hide on both sides
  // of the comparison.
  EXPECT_EQ(list.GetSelectedIndex(), 1);
}

TEST_F(DropDownPointer, TheClosedControlDragsTheSelectedItemOrOpens) {
  const Rect control{100, 50, 130, 100};
  // The control covers x 50 to 100 and y 100 to 130. A release at 90, 120 is still on it and opens
  // the list; 300, 300 and 20, 110 are off it and drop the selected item instead.
  struct Case {
    platform::Point release;
    bool opens;
    int dropped;
  } const cases[] = {{{90, 120}, true, 0}, {{300, 300}, false, 1}, {{20, 110}, false, 1}};
  for (const Case& c : cases) {
    drops.clear();
    TestList list(4);
    list.SelectByIndex(2);
    list.SelectorMouseDown(control, testevents::PressQueuingRelease(backend.events(), {60, 110}, c.release));
    EXPECT_EQ(list.IsOpen(), c.opens) << c.release.x;
    ASSERT_EQ(int(drops.size()), c.dropped) << c.release.x;
    if (c.dropped) {
      EXPECT_EQ(drops[0].index, -1) << "the selected item";
      EXPECT_EQ(drops[0].where.x, c.release.x);
    }
    list.CloseList();
  }
}

TEST_F(DropDownPointer, TheGrowBoxMovesInWholeRowsWithinTheListsRows) {
  // The rows view starts with 20 rows of 21 and the grid with 4 of 35, and the distance is cut to
  // whole rows toward zero. So -200 takes off 9 rows and leaves 11, while -20 takes off none. 300
  // would add 14 but stops at the list's 25 rows, and 100 in the grid adds 2.
  struct Case {
    const char* what;
    long mode;
    int cells, dv, rows;
  } const cases[] = {
      {"rows: longer, but no taller than its rows", 1, 25, 300, 25},
      {"rows: shorter by whole rows", 1, 25, -200, 11},
      {"rows: never below the least height", 1, 25, -1000, 5},
      {"rows: less than a row changes nothing", 1, 25, -20, 20},
      {"grid: a few cells keep four rows", 2, 3, 200, 4},
      {"grid: two rows more", 2, 32, 100, 6},
  };
  short id = 21;  // a state of its own for each case
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestList list(c.cells, ++id);
    list.RedoList(c.mode);
    list.ShowListWindow({10, 10, 40, 60});
    const Rect grow = list.GrowBoxRect();
    list.mouse_down_event(PressAndRelease(short(grow.left + 7), short(grow.top + 7), 0, c.dv));
    const short ch = c.mode == 1 ? 21 : 35;
    // In the first case the bottom reaches 4 + 25 * 21 = 529, more than the 480 pixel screen: the
    // number of rows sets the limit, not the screen.
    EXPECT_EQ(list.ListRect().bottom, 4 + c.rows * ch);
    EXPECT_EQ(list.GrowBoxRect().bottom, 4 + c.rows * ch + 5) << "the grow box follows the bottom";
    EXPECT_EQ(window->bounds().height, 4 + c.rows * ch + 5 + 2);
    EXPECT_GE(window->bounds().height - 2, CDropDownListControl::kMinGrowHeight);
    CDropDownListControl::ControlState stored;
    // Read while the list is still open, so the state cannot have been written by closing it.
    ASSERT_TRUE(Stored(id, stored)) << "written on release";
    EXPECT_EQ(stored.listRect.bottom, list.ListRect().bottom);
    EXPECT_TRUE(list.IsOpen());
    list.CloseList();
  }
}

TEST_F(DropDownPointer, AViewItemThatNamesNoViewRunsAsAMenuCommand) {
  constexpr short kMenu = 30912;
  platform::Menu& menu =
      platform::MenuList::instance().insert(kMenu, "View", platform::MenuList::Placement::Off);
  for (const char* text : {"Names", "Icons", "Manage Library"}) menu.appendItem(text);
  // Item 1 names a view, so it switches, stays open and is stored. Item 3 does not: the list
  // closes, nothing is stored, and the command carries the menu ID in its upper 16 bits and the
  // item in the lower ones.
  struct Case {
    short item;
    long mode;
    bool open;
    std::vector<long> commands;
    bool stored;
  } const cases[] = {{1, 1, true, {}, true}, {3, 2, false, {(long(kMenu) << 16) | 3}, false}};
  short id = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    commands.clear();
    TestList list(8, ++id);
    list.SetViewMenu(kMenu);
    list.ShowListWindow({10, 10, 40, 60});
    const Rect button = list.MenuButtonRect();
    const platform::Rect content = platform::contentRect(*window);
    const platform::Rect dropped = platform::popupMenuBounds(
        backend.screen(), menu, {content.x + button.left, content.y + button.bottom}, 0);
    // Aims inside the item's row: item 3 is two item heights below the first.
    const platform::Point over{dropped.x + 20, dropped.y + 1 + (c.item - 1) * platform::kPopupItemHeight + 5};
    list.mouse_down_event(
        testevents::PressQueuingRelease(backend.events(), Global(button.left + 3, button.top + 3), over));
    EXPECT_EQ(list.ViewMode(), c.mode);
    EXPECT_EQ(list.IsOpen(), c.open);
    EXPECT_EQ(window->visible(), c.open);
    EXPECT_EQ(commands, c.commands);
    CDropDownListControl::ControlState state;
    EXPECT_EQ(Stored(id, state), c.stored) << "a view change is written";
    list.CloseList();
  }
  platform::MenuList::instance().remove(kMenu);
}

TEST_F(DropDownPointer, ACellsTipShowsAfterElevenTicksOfRest) {
  TestList list(7);
  list.RedoList(1);
  list.ShowListWindow({10, 10, 40, 60});
  // Builds an event whose point is local to the content and whose time is given by hand, so the
  // waits do not depend on a real clock.
  auto at = [](short h, short v, std::uint64_t when,
               platform::EventType type = platform::EventType::MouseMoved) {
    platform::Event e;
    e.type = type;
    e.where = {h, v};
    e.when = when;
    return e;
  };
  const short h = 60, v = 4 + 2 * 21 + 8;  // over the third row
  // The first event at a new place just notes it, and the second starts the wait at 101. At 111
  // ten ticks have passed and there is no tip; at 112 there is.
  list.update_tooltip(at(h, v, 100));
  list.update_tooltip(at(h, v, 101));  // the wait starts
  list.update_tooltip(at(h, v, 111));
  EXPECT_EQ(palettes::get_global_tool_tip(), nullptr) << "ten ticks";
  list.update_tooltip(at(h, v, 112));
  platform::Window* tip = palettes::get_global_tool_tip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->visible());
  const platform::Point origin = Global(h, v);
  // The tip stands 5 pixels right of the pointer and 20 below it, in screen coordinates.
  EXPECT_EQ(tip->bounds().x, origin.x + 5);
  EXPECT_EQ(tip->bounds().y, origin.y + 20);
  list.update_tooltip(at(h, v, 200));
  EXPECT_EQ(palettes::get_global_tool_tip(), tip) << "one tip at a time";
  list.update_tooltip(at(h, short(v + 1), 201));
  EXPECT_EQ(palettes::get_global_tool_tip(), nullptr) << "a move takes it away";
  list.update_tooltip(at(h, short(v + 1), 202));
  // Thirteen ticks after the wait began would be long enough for a tip, so it is the press that
  // prevents it.
  list.update_tooltip(at(h, short(v + 1), 215, platform::EventType::MouseDown));
  EXPECT_EQ(palettes::get_global_tool_tip(), nullptr) << "a press shows none";

  // Off the cells no tip shows.
  list.update_tooltip(at(3, 3, 300));
  list.update_tooltip(at(3, 3, 301));
  list.update_tooltip(at(3, 3, 400));
  EXPECT_EQ(palettes::get_global_tool_tip(), nullptr);

  // Nor with tips switched off, nor while a movable modal dialog is up.
  struct Off {
    const char* why;
    bool tipsOn, modal;
  } const offs[] = {{"tips off", false, false}, {"modal dialog", true, true}};
  for (const Off& o : offs) {
    // The plus signs turn the two lambdas into plain function pointers; without them they are
    // unrelated types that the conditional cannot join.
    palette_layout_hooks().tool_tips_on = o.tipsOn ? +[] { return true; } : +[] { return false; };
    // Put back at the end of each pass, so the modal state does not leak out of its case.
    const ScopedRestore<bool (*)()> keepModal{window_object_hooks().in_moveable_modal};
    if (o.modal) window_object_hooks().in_moveable_modal = [] { return true; };
    // Same pattern as before: note the place, start the wait, then come back long after it has run
    // out.
    for (std::uint64_t when : {500, 501, 600}) list.update_tooltip(at(h, v, when));
    EXPECT_EQ(palettes::get_global_tool_tip(), nullptr) << o.why;
  }
}

// Draws into a window of its own and reads its content.
class OtherWindow : public DropDownFixture {
 protected:
  void SetUp() override {
    DropDownFixture::SetUp();
    other = &backend.screen().createWindow(platform::WindowLayer::Floating, "", {300, 20, 200, 100}, false);
    other->setFrameBoxes(false, false);
  }
  std::uint32_t at(int h, int v) const {
    const platform::Point o = platform::contentOrigin(*other);
    return other->surface().pixel(o.x + h, o.y + v) & 0xFFFFFF;
  }
  platform::Window* other = nullptr;
};

TEST_F(OtherWindow, PreviewsAreSizedByTheirMode) {
  struct Case {
    // The square is centred on 30, so a side of 20 covers 20 to 39. The checks take its first and
    // last corner pixels and the white ones just outside at 19 and 40.
    CDropDownListControl::PreviewMode mode;
    short side;  // the drawn square: the icon's 10, twice that, or the target's 36
  } const cases[] = {{CDropDownListControl::kPreviewIconSize, 10},
                     {CDropDownListControl::kPreviewDouble, 20},
                     {CDropDownListControl::kPreviewFill, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TestList list(3);
    // A 10 pixel preview in a colour of its own shows that the preview is drawn and not the 30
    // pixel icon.
    list.GetCell(1)->previewIcon = Icon(0x00FF00, 10);
    other->surface().fill(0xFFFFFFFF);
    const Rect r{10, 10, 50, 50};  // 36 square inside its 2-pixel margin, centre 30
    // The Point names row 0, column 1, which is cell 1.
    list.DrawPreview(&r, Point{0, 1}, other, c.mode);
    const short half = short(c.side / 2);
    EXPECT_EQ(at(30 - half, 30 - half), 0x00FF00u);
    EXPECT_EQ(at(30 + half - 1, 30 + half - 1), 0x00FF00u);
    EXPECT_EQ(at(30 - half - 1, 30), 0xFFFFFFu);
    EXPECT_EQ(at(30 + half, 30), 0xFFFFFFu);
    EXPECT_EQ(at(11, 11), c.side == 36 ? 0xFFFFFFu : 0xFFFFFFu) << "the margin stays";
  }
  TestList list(3);
  other->surface().fill(0xFFFFFFFF);
  const Rect r{10, 10, 50, 50};
  // Column 4 of row 0 would be cell 4, but the list has three cells.
  list.DrawPreview(&r, Point{0, 4}, other, CDropDownListControl::kPreviewFill);
  EXPECT_EQ(at(30, 30), 0xFFFFFFu) << "no such cell: nothing";
  list.DrawPreview(&r, Point{0, 2}, other, CDropDownListControl::kPreviewFill);
  EXPECT_EQ(list.GetCell(2)->previewIcon, list.GetCell(2)->icon) << "made from the icon when missing";
  EXPECT_NE(at(30, 30), 0xFFFFFFu);
}

TEST_F(OtherWindow, ACellDrawsIntoAnotherWindowAsTheListDrawsIt) {
  TestList list(3);
  list.RedoList(1);
  // Magenta is not a colour this cell is drawn with, so pixels left untouched are easy to tell.
  other->surface().fill(0xFFFF00FF);
  const Rect r{10, 10, 31, 185};
  // In the rows view a row holds one name, so row 2, column 0 is cell 2. The rectangle is one row
  // in size, 175 by 21.
  list.OnListDraw(true, &r, Point{2, 0}, other);
  EXPECT_EQ(at(10, 10), 0x999999u) << "the grey frame";
  EXPECT_EQ(at(185, 31), 0x999999u) << "grown by a pixel right and below";
  EXPECT_EQ(at(186, 32), 0xFF00FFu);
  EXPECT_EQ(at(13 + 7, 13 + 7), 0x204060u + 0x1F0B05u * 2) << "cell 2's icon";
  // The same place is drawn again without a cell, so what cell 2 left there has to be erased to
  // white.
  list.OnListDraw(false, &r, Point{5, 0}, other);
  EXPECT_EQ(at(20, 20), 0xFFFFFFu) << "past the cells: erased";
}

}  // namespace

namespace {

using dropdowntest::DropDownFixture;
using dropdowntest::TestList;

class DropDownWindow : public DropDownFixture {};

TEST_F(DropDownWindow, RowsOpenBelowThenRightThenLeftOfTheControl) {
  // The rows' window: 175 + 37 wide, 20 rows of 21 and the margins high, and its frame.
  const short w = 212 + 2, h = 4 + 20 * 21 + 5 + 2;
  // The window is 431 high. Opened at 41 it ends at 472 and fits; below 330 it would not, so it
  // goes beside the control, pushed up to 480 - 431 = 49. In the last case the right side has no
  // room for 214 pixels, so it goes left, to 499 - 214 = 285.
  struct Case {
    const char* where;
    Rect anchor;
    short left, top;
  } const cases[] = {
      {"room below", {10, 50, 40, 100}, 51, 41},
      {"at the bottom: to the right", {300, 50, 330, 100}, 101, short(480 - h)},
      {"at the bottom right: to the left", {300, 500, 330, 560}, short(499 - w), short(480 - h)},
  };
  for (const Case& c : cases) {
    TestList list(30);
    // The view is changed while the list is closed, so the window is placed by its rows size from
    // the start.
    list.RedoList(1);
    list.ShowListWindow(c.anchor);
    EXPECT_EQ(window->bounds().x, c.left) << c.where;
    EXPECT_EQ(window->bounds().y, c.top) << c.where;
    EXPECT_EQ(window->bounds().height, h) << c.where;
    list.CloseList();
  }
}

}  // namespace
