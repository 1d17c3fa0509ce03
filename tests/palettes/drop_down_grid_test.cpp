// The drop-down list's cells and its grid of icons in the selector window: where the grid opens
// beside its control, which cell a point lands on, and how a pick, Escape or a press elsewhere
// close it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "ScopedRestore.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "palettes/controls/DropDownListControl.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

// Runs a drop-down list against a headless screen. The fixture makes one floating window, ties a
// selector object to it and publishes it as the global selector window. A test then builds its own
// list, opens it into that window and sends it presses written in content coordinates. Outcomes
// are read from the list's selection, open state and pick count, and from the window's bounds and
// visibility. Grid cells sit 35 pixels apart after a 4 pixel margin, five to a row, and the rows
// view uses 21 pixel rows, so the expected positions are sums of those.
std::vector<std::uint8_t> Icon(std::uint32_t rgb) {
  // Four 16-bit bounds take the first 8 bytes and 30 x 30 four-byte pixels follow, 3608 bytes in
  // all. Copying with memcpy avoids assuming any alignment of the byte buffer.
  std::vector<std::uint8_t> icon(8 + 30 * 30 * 4);
  const std::int16_t bounds[4] = {0, 0, 30, 30};
  std::memcpy(icon.data(), bounds, sizeof bounds);
  for (size_t i = 0; i < 30 * 30; ++i) std::memcpy(icon.data() + 8 + i * 4, &rgb, 4);
  return icon;
}

// A list of `count` cells "k0", "k1"... that counts its picks; its filter keeps the first `kept`.
class TestList : public CDropDownListControl {
 public:
  explicit TestList(int count) {
    // Just cell 1 gets a display name; the others stay empty so that the fallback to the key can
    // be tested. Multiplying by i + 1 keeps cell 0 from being black.
    for (int i = 0; i < count; ++i)
      m_cells.push_back(std::make_unique<CellInfo>("k" + std::to_string(i), i == 1 ? "One" : "",
                                                   Icon(0x102030u * std::uint32_t(i + 1))));
  }
  // Selecting by index from a test does not come through here, so the count tells a real pick from
  // a selection that was merely set.
  void OnSelectionChanged() override { ++picks; }
  int picks = 0;
  // Far above the largest list built here (32 cells), so the filter changes nothing until a test
  // lowers it.
  size_t kept = 1000;

 protected:
  void FilterCells(Cells& cells) override {
    // The guard lets resize do nothing but shrink; growing would append empty cell pointers.
    if (cells.size() > kept) cells.resize(kept);
  }
};

class DropDownGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    make_window_queue();
    reset_window_queue();
    window = &backend.screen().createWindow(platform::WindowLayer::Floating, "", {0, 0, 200, 240}, false);
    window->setFrameBoxes(false, false);
    blessD(&selector, kSelectorWindowKind);
    selector.Init(&selector, window);
    // ShowListWindow is given nothing but an anchor, and this is the window it opens. keepSelector
    // puts the earlier pointer back after the test.
    glSelectorWindow = window;
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the backend and its window
    // still exist while the object lets go of them.
    selector.Destroy(&selector);
    reset_window_queue();
  }

  // A press at a point of the selector window's content.
  platform::Event PressAt(short h, short v) const {
    // The content origin is read at the time of the call, and opening a list moves the window.
    // Build the event after ShowListWindow, or it will point at the old place.
    const platform::Rect content = platform::contentRect(*window);
    platform::Event press;
    press.type = platform::EventType::MouseDown;
    press.where = {content.x + h, content.y + v};
    return press;
  }

  // Declared ahead of host, which takes its address. Members go in reverse order, so the hooks and
  // the global window pointer are restored while the backend is still alive.
  platform::HeadlessBackend backend{640, 480};
  ScopedWindowObjectHooks host{{.backend = &backend}};
  ScopedRestore<platform::Window*> keepSelector{glSelectorWindow};
  platform::Window* window = nullptr;
  selector_window_obj selector;
};

TEST(DropDownCells, LookupsOutsideTheCellsGiveNothing) {
  TestList list(3);
  // Three cells have indexes 0 to 2, so -1 and 3 probe just outside both ends.
  EXPECT_EQ(list.GetKey(-1), "");
  EXPECT_EQ(list.GetKey(3), "");
  EXPECT_EQ(list.GetCell(3), nullptr);
  EXPECT_EQ(list.GetDisplayName(0), "k0") << "no display name: the key";
  EXPECT_EQ(list.GetDisplayName(1), "One");
  EXPECT_EQ(list.GetIndexByKey("k2"), 2);
  EXPECT_EQ(list.GetIndexByKey("k9"), -1);
  list.setName("k2", "Two");
  EXPECT_EQ(list.GetIndexByName("Two"), 2);
  EXPECT_EQ(list.GetCommand(0), nullptr);
}

TEST(DropDownCells, TheFilterMovesOnlyASelectionThatFellOff) {
  // With cell 4 selected and two cells kept, only indexes 0 and 1 remain, so the selection returns
  // to 0; a selection of 1 survives the same cut. Having no selection (-1) also ends at 0, even
  // when all five cells stay.
  struct Case {
    int selected;
    size_t kept;
    int after;
  } cases[] = {{4, 2, 0}, {1, 2, 1}, {-1, 5, 0}, {2, 5, 2}};
  for (const Case& c : cases) {
    TestList list(5);
    list.SelectByIndex(c.selected);
    list.kept = c.kept;
    list.ApplyFilter();
    EXPECT_EQ(list.GetCellCount(), int(std::min<size_t>(c.kept, 5)));
    EXPECT_EQ(list.GetSelectedIndex(), c.after) << c.selected << " of " << c.kept;
  }
}

TEST(DropDownCells, PreviewsCopyTheIcon) {
  TestList list(1);
  CDropDownListControl::CellInfo& cell = *list.GetCell(0);
  // A 20 by 20 preview is asked for, yet the result equals the 30 pixel icon byte for byte: no
  // scaling happens at this step.
  list.CreatePreviewIcon(cell, 20, 20);
  EXPECT_EQ(cell.previewIcon, cell.icon);
  std::unique_ptr<CDropDownListControl::CellInfo> copy = cell.clone();
  EXPECT_EQ(copy->key, "k0");
  EXPECT_EQ(copy->previewIcon, cell.icon);
}

TEST_F(DropDownGrid, OpensBesideItsControlWhereTheScreenHasRoom) {
  // 149 is the 4 pixel margin, four rows of 35 and 5 below; 212 is five columns of 35 and 37 more
  // for what lies beside them.
  const short h = 149 + 2, w = 212 + 2;  // the content and the one-pixel frame
  // Rect runs top, left, bottom, right. In the first case the window starts one pixel below 130
  // and one right of 50. From 430 a window 151 high would pass 480, so it moves to x 101 and is
  // pushed up to 480 - 151 = 329. Beside a control ending at 560 a width of 214 would pass 640, so
  // it goes left, to 499 - 214 = 285.
  struct Case {
    const char* where;
    Rect anchor;
    short left, top;
  } cases[] = {
      {"room below", {100, 50, 130, 100}, 51, 131},
      {"at the bottom: to the right", {400, 50, 430, 100}, 101, short(480 - h)},
      {"at the bottom right: to the left", {400, 500, 430, 560}, short(499 - w), short(480 - h)},
  };
  for (const Case& c : cases) {
    TestList list(3);
    list.ShowListWindow(c.anchor);
    EXPECT_TRUE(list.IsOpen());
    EXPECT_TRUE(window->visible());
    EXPECT_EQ(selector.control, &list);
    EXPECT_EQ(window->bounds().x, c.left) << c.where;
    EXPECT_EQ(window->bounds().y, c.top) << c.where;
    EXPECT_EQ(window->bounds().width, w) << c.where;
    list.CloseList();
    EXPECT_FALSE(window->visible());
  }
}

TEST_F(DropDownGrid, PointsLandOnTheCellsInView) {
  TestList list(12);
  list.ShowListWindow({10, 10, 40, 60});
  // Cell 0 covers 4 to 38 and cell 1 begins at 39. The point 74, 74 is column 2 of row 2, index
  // 12, one beyond the last of twelve cells, and 3 lies in the margin.
  struct Case {
    short h, v;
    int cell;
  } cases[] = {
      {4, 4, 0},  {38, 4, 0},   {39, 4, 1}, {4 + 35 * 4, 4, 4}, {4 + 35 * 5, 4, -1},  // past the columns
      {4, 39, 5}, {74, 74, -1}, {4, 3, -1}, {3, 4, -1},
  };
  // The list's Point takes the vertical coordinate first, hence the swapped order.
  for (const Case& c : cases) EXPECT_EQ(list.map_point_to_cell({c.v, c.h}), c.cell) << c.h << "," << c.v;
  // Twelve cells are three rows: the grid of four rows does not scroll.
  list.ScrollRows(1);
  EXPECT_EQ(list.FirstVisibleRow(), 0);

  TestList many(32);  // seven rows
  // Cell 31 is in row 6. With four rows showing, the first one has to be 6 - 3 = 3, whose leftmost
  // cell is 15.
  many.SelectByIndex(31);
  many.ShowListWindow({10, 10, 40, 60});
  EXPECT_EQ(many.FirstVisibleRow(), 3) << "the selected cell's row in view";
  EXPECT_EQ(many.map_point_to_cell({4, 4}), 15);
  // Scrolling past the start stops at row 0 instead of going negative.
  many.ScrollRows(-10);
  EXPECT_EQ(many.FirstVisibleRow(), 0);
  // Seven pixels right of the fifth column is off the cells, so the press scrolls down by one row
  // and picks nothing.
  many.mouse_down_event(PressAt(4 + 5 * 35 + 7, 4 + 4 * 35 - 3));  // the scroll bar's lower half
  EXPECT_EQ(many.FirstVisibleRow(), 1);
  EXPECT_TRUE(many.IsOpen());
}

TEST_F(DropDownGrid, APickClosesAndAppliesEscapeAndPressesElsewhereOnlyClose) {
  TestList list(7);
  list.ShowListWindow({10, 10, 40, 60});
  // Column 4 of row 1 would be index 9, but the list ends at 6. A press on such an empty place
  // neither picks nor closes.
  list.mouse_down_event(PressAt(4 + 35 * 5 - 1, 4 + 35 + 1));  // beyond the last cell
  EXPECT_TRUE(list.IsOpen());
  // PressAt queues no release, and the press still ends as a pick.
  list.mouse_down_event(PressAt(4 + 35 + 1, 4 + 35 + 1));  // cell 6
  EXPECT_FALSE(list.IsOpen());
  EXPECT_FALSE(window->visible());
  EXPECT_EQ(list.GetSelectedIndex(), 6);
  EXPECT_EQ(list.picks, 1);

  list.ShowListWindow({10, 10, 40, 60});
  platform::Event escape;
  escape.type = platform::EventType::KeyDown;
  escape.keyCode = platform::kKeyEscape;
  EXPECT_TRUE(SRW__key_down_event(&selector, escape));
  EXPECT_FALSE(list.IsOpen());
  EXPECT_FALSE(SRW__key_down_event(&selector, escape)) << "closed: the key is not taken";

  list.ShowListWindow({10, 10, 40, 60});
  // An Activate event with its other fields at their defaults counts as the window losing
  // activation. The pick count stays at 1 from the earlier press.
  platform::Event deactivate;
  deactivate.type = platform::EventType::Activate;
  selector.activate_event(&selector, deactivate);
  EXPECT_FALSE(list.IsOpen());
  EXPECT_EQ(list.picks, 1);
  EXPECT_EQ(list.GetSelectedIndex(), 6);
}

TEST_F(DropDownGrid, AListThatGoesLeavesTheSelectorWindowWithoutIt) {
  {
    // The list is destroyed while still open. The selector object outlives it, so its control
    // pointer has to be cleared or it would dangle.
    TestList list(2);
    list.ShowListWindow({10, 10, 40, 60});
  }
  EXPECT_EQ(selector.control, nullptr);
  EXPECT_FALSE(window->visible());
}

TEST_F(DropDownGrid, TheViewSwitchesBetweenRowsAndTheGrid) {
  TestList list(30);
  // The cases run in order on one list, so each starts from the mode the last one left. Modes 3
  // and -1 are refused with 0 and change nothing, 0 asks for the current mode, and asking for the
  // mode already in use is answered as a success.
  struct Case {
    long asked, answer, after;
  } const closed[] = {{1, 1, 1}, {3, 0, 1}, {-1, 0, 1}, {0, 1, 1}, {2, 2, 2}, {2, 2, 2}};
  for (const Case& c : closed) {
    EXPECT_EQ(list.RedoList(c.asked), c.answer) << c.asked;
    EXPECT_EQ(list.ViewMode(), c.after) << c.asked;
  }
  EXPECT_FALSE(window->visible()) << "closed, only the mode is kept";

  list.SelectByIndex(27);
  list.ShowListWindow({10, 10, 40, 60});
  ASSERT_EQ(list.RedoList(1), 1);
  // Twenty rows of one name each; the window follows the rows' width.
  EXPECT_EQ(list.ListRect().bottom, 4 + 20 * 21);
  EXPECT_EQ(list.ListRect().right, 4 + 175);
  EXPECT_EQ(window->bounds().width, 175 + 37 + 2);
  EXPECT_EQ(window->bounds().height, 4 + 20 * 21 + 5 + 2);
  // Row 27 is the last of the twenty in view: 27 - 19 = 8.
  EXPECT_EQ(list.FirstVisibleRow(), 8) << "the selected row in view";
  EXPECT_EQ(list.map_point_to_cell({4, 170}), 8);
  EXPECT_EQ(list.map_point_to_cell({4 + 21, 4}), 9);
  EXPECT_EQ(list.map_point_to_cell({4, 4 + 175}), -1) << "the scroll bar";
  // This is the twentieth row on show, 8 + 19 = 27, which is already selected. Picking it again
  // still counts as a pick.
  list.mouse_down_event(PressAt(100, 4 + 21 * 19 + 3));
  EXPECT_EQ(list.GetSelectedIndex(), 27);
  EXPECT_EQ(list.picks, 1);

  // Back to the grid with fewer cells than four rows' worth: still four rows.
  TestList few(3);
  few.RedoList(1);
  few.ShowListWindow({10, 10, 40, 60});
  ASSERT_EQ(few.RedoList(2), 2);
  EXPECT_EQ(few.ListRect().bottom - few.ListRect().top, 4 * 35);
  EXPECT_EQ(window->bounds().width, 212 + 2);
}

TEST_F(DropDownGrid, TheMenuButtonChoosesTheViewOrClosesTheList) {
  constexpr short kMenu = 30911;
  platform::Menu& menu =
      platform::MenuList::instance().insert(kMenu, "View", platform::MenuList::Placement::Off);
  for (const char* text : {"Names", "Icons", "Something Else"}) menu.appendItem(text);
  // Items 1 and 2 switch the view and leave the list open. Item 3 names no view, so the list
  // closes in its old mode. Item 0 stands for a release outside the menu, which chooses nothing.
  struct Case {
    short item;
    long mode;
    bool open;
  } const cases[] = {{1, 1, true}, {2, 2, true}, {3, 2, false}, {0, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    TestList list(8);
    list.SetViewMenu(kMenu);
    list.ShowListWindow({10, 10, 40, 60});
    const Rect button = list.MenuButtonRect();
    const platform::Rect content = platform::contentRect(*window);
    const platform::Point at{content.x + button.left + 3, content.y + button.top + 3};
    // Works out where the menu will drop from the button's lower left corner, so the release can
    // be aimed at an item before the menu is up.
    const platform::Rect dropped = platform::popupMenuBounds(
        backend.screen(), menu, {content.x + button.left, content.y + button.bottom}, 0);
    const platform::Point over =
        c.item
            ? platform::Point{dropped.x + 20, dropped.y + 1 + (c.item - 1) * platform::kPopupItemHeight + 5}
            : platform::Point{dropped.x - 40, dropped.y - 40};
    // The release is queued in advance because dropping the menu, tracking and choosing all happen
    // inside this one call.
    list.mouse_down_event(testevents::PressQueuingRelease(backend.events(), at, over));
    EXPECT_EQ(list.ViewMode(), c.mode);
    EXPECT_EQ(list.IsOpen(), c.open);
    EXPECT_TRUE(menu.isItemChecked(2)) << "the view when it dropped was checked";
    EXPECT_EQ(list.picks, 0) << "the menu picks no cell";
  }
  // The menu list is shared by the whole process, so the test's menu has to be taken out again.
  platform::MenuList::instance().remove(kMenu);
}

}  // namespace
