// The list view: rows under their containers, which show while every container above is open;
// selection, revealing a row, and clicks on triangles, rows and the scroll bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/ListView.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/WindowViews.h"

namespace {

using platform::kDoubleClickTicks;
using platform::ListView;
using platform::Point;
using platform::Rect;
using Ids = std::vector<std::uint32_t>;

// File (1) holds New (2) and Recent (3), which holds a.tif (4); Edit (5) holds Undo (6).
ListView Outline() {
  // The cell function joins row id and column, so row 3 reads "3:0" and "3:1". The two columns
  // take 320 of the 340 pixels of kBounds, which leaves the clicks near its right edge clear of
  // them.
  ListView list({{"Command", 200}, {"Shortcut", 120}}, [](std::uint32_t row, int column) {
    return std::to_string(row) + ":" + std::to_string(column);
  });
  // The arguments are the row's id, its parent's id (0 for the top level) and whether it is a
  // container. A parent goes in before its children, because addRow refuses a parent the list has
  // not got.
  EXPECT_TRUE(list.addRow(1, 0, true));
  EXPECT_TRUE(list.addRow(2, 1, false));
  EXPECT_TRUE(list.addRow(3, 1, true));
  EXPECT_TRUE(list.addRow(4, 3, false));
  EXPECT_TRUE(list.addRow(5, 0, true));
  EXPECT_TRUE(list.addRow(6, 5, false));
  return list;
}

// Room for the header and four rows.
const Rect kBounds{10, 10, 340, ListView::kHeaderHeight + 4 * ListView::kRowHeight + 1};

// The line counts shown rows from 0 at the top of the view, not ids, so which row it hits depends
// on what is open and scrolled. The default x of 120 lies to the right of the triangles.
Point OnRow(int line, int x = 120) {
  return {kBounds.x + x, kBounds.y + ListView::kHeaderHeight + line * ListView::kRowHeight + 5};
}

TEST(ListView, RowsShowWhileTheirContainersAreOpen) {
  ListView list = Outline();
  // Id 0 cannot name a row, since it stands for "no parent" in addRow and "nothing selected" in
  // selected().
  EXPECT_FALSE(list.addRow(0, 0, false)) << "no id";
  EXPECT_FALSE(list.addRow(2, 0, false)) << "an id the list has";
  EXPECT_FALSE(list.addRow(7, 42, false)) << "a parent the list has not";
  struct Case {
    std::vector<std::uint32_t> open;
    Ids shown;
  };
  const Case cases[] = {
      {{}, {1, 5}},
      {{1}, {1, 2, 3, 5}},
      {{3}, {1, 5}},  // Recent is open, but File above it is not
      {{1, 3}, {1, 2, 3, 4, 5}},
      {{1, 3, 5}, {1, 2, 3, 4, 5, 6}},
      {{2}, {1, 5}},  // not a container
  };
  for (const Case& c : cases) {
    // The cases share one list and open state outlasts a hidden parent, so each container is
    // closed first. Otherwise Recent, opened in one case, would still be open in the next.
    for (std::uint32_t id : {1u, 3u, 5u}) list.setOpen(id, false);
    for (std::uint32_t id : c.open) list.setOpen(id, true);
    EXPECT_EQ(list.shownRows(), c.shown) << c.open.size();
  }
}

TEST(ListView, RevealOpensTheContainersAndScrollsTheRowIntoView) {
  ListView list = Outline();
  list.reveal(6, kBounds);
  EXPECT_TRUE(list.isOpen(5));
  EXPECT_EQ(list.shownRows(), (Ids{1, 5, 6}));
  // Edit stays open from the first reveal, so all six rows are now shown and a.tif just fits as
  // the fourth of the four visible lines.
  list.reveal(4, kBounds);
  EXPECT_TRUE(list.isOpen(1));
  EXPECT_TRUE(list.isOpen(3));
  EXPECT_EQ(list.scroll(), 0) << "a.tif is the fourth row shown: no scrolling";
  // Six rows with room for four give a largest scroll of 6 - 4 = 2, and the later request for 99
  // is held to the same limit.
  list.reveal(6, kBounds);
  EXPECT_EQ(list.scroll(), 2) << "Undo, the sixth row, at the foot";
  list.reveal(1, kBounds);
  EXPECT_EQ(list.scroll(), 0);
  list.setScroll(99, kBounds);
  EXPECT_EQ(list.scroll(), 2) << "no further than the last row at the foot";
}

TEST(ListView, ClicksOpenContainersSelectRowsAndPage) {
  ListView list = Outline();
  using Part = ListView::Part;
  struct Step {
    const char* name;
    Point at;
    Part part;
    std::uint32_t row;
    Ids shown;
    std::uint32_t selected;
    int scroll;
  };
  const Step steps[] = {
      {"File's triangle", OnRow(0, 8), Part::Disclosure, 1, {1, 2, 3, 5}, 0, 0},
      {"Recent's triangle", OnRow(2, 4 + ListView::kIndent + 4), Part::Disclosure, 3, {1, 2, 3, 4, 5}, 0, 0},
      {"New", OnRow(1), Part::Row, 2, {1, 2, 3, 4, 5}, 2, 0},
      {"the header", {kBounds.x + 40, kBounds.y + 4}, Part::Header, 0, {1, 2, 3, 4, 5}, 2, 0},
      {"the scroll bar below its thumb",
       {kBounds.x + kBounds.width - 7, kBounds.y + kBounds.height - 3},
       Part::PageDown,
       0,
       {1, 2, 3, 4, 5},
       2,
       1},
      {"the scroll bar above its thumb",
       {kBounds.x + kBounds.width - 7, kBounds.y + ListView::kHeaderHeight + 2},
       Part::PageUp,
       0,
       {1, 2, 3, 4, 5},
       2,
       0},
      {"File's triangle again", OnRow(0, 8), Part::Disclosure, 1, {1, 5}, 2, 0},
      {"below the rows", OnRow(3), Part::None, 0, {1, 5}, 2, 0},
      {"outside", {0, 0}, Part::None, 0, {1, 5}, 2, 0},
  };
  for (const Step& s : steps) {
    // The click changes the list and also reports what it hit; row is 0 when the part hit belongs
    // to no row.
    const ListView::Hit hit = list.click(kBounds, s.at);
    EXPECT_EQ(hit.part, s.part) << s.name;
    EXPECT_EQ(hit.row, s.row) << s.name;
    EXPECT_EQ(list.shownRows(), s.shown) << s.name;
    EXPECT_EQ(list.selected(), s.selected) << s.name;
    EXPECT_EQ(list.scroll(), s.scroll) << s.name;
  }
}

TEST(ListView, TheSelectedRowIsDrawnLit) {
  ListView list = Outline();
  list.select(5);
  platform::Surface surface(360, 120);
  surface.fill(0xFF000000);
  {
    platform::CairoContext cr(surface);
    list.draw(cr, kBounds);
  }
  const Point file = OnRow(0, 300), edit = OnRow(1, 300);
  EXPECT_EQ(surface.pixel(file.x, file.y), 0xFFFFFFFFu);
  EXPECT_NE(surface.pixel(edit.x, edit.y), 0xFFFFFFFFu) << "Edit, selected";
  list.select(42);
  EXPECT_EQ(list.selected(), 5u) << "a row the list has not is not selected";
}

// A second press on the same row within the double-click time is a double click; a press on
// another row or elsewhere, a late one, or the press after a double click starts again.
TEST(ListView, ASecondPressOnTheSameRowSoonAfterIsADoubleClick) {
  using Hit = ListView::Hit;
  // The hits are built by hand, so the timing is tested without going through click().
  const Hit row2{ListView::Part::Row, 2}, row3{ListView::Part::Row, 3}, header{ListView::Part::Header, 0};
  struct Press {
    Hit hit;
    std::uint64_t when;
    bool twice;
  };
  const struct {
    const char* name;
    std::vector<Press> presses;
  } cases[] = {
      {"twice soon", {{row2, 100, false}, {row2, 100 + kDoubleClickTicks, true}}},
      {"twice too late", {{row2, 100, false}, {row2, 101 + kDoubleClickTicks, false}}},
      {"another row", {{row2, 100, false}, {row3, 105, false}, {row3, 110, true}}},
      {"not on a row", {{header, 100, false}, {header, 105, false}}},
      {"three presses", {{row2, 100, false}, {row2, 105, true}, {row2, 110, false}, {row2, 115, true}}},
  };
  for (const auto& c : cases) {
    // The list remembers the last press, so each case needs a fresh one. The limit is inclusive: a
    // press at 100 pairs with one at 100 + kDoubleClickTicks but not one tick later. In the last
    // case 110 is soon after 105 yet counts as a first press, which 115 then completes.
    ListView list = Outline();
    for (const Press& p : c.presses)
      EXPECT_EQ(list.doubleClicked(p.hit, p.when), p.twice) << c.name << " at " << p.when;
  }
}

// A dialog's list: a black frame one pixel outside it, the rows inside.
TEST(ListView, AFramedListHasItsFrameOutsideItsBounds) {
  ListView list = Outline();
  platform::Surface surface(360, 120);
  surface.fill(0xFFFFFFFF);
  {
    platform::CairoContext cr(surface);
    list.drawFramed(cr, kBounds);
  }
  // The bounds include their left edge but not y + height, so x - 1 and y + height are the first
  // pixels outside them.
  EXPECT_EQ(surface.pixel(kBounds.x - 1, kBounds.y + 5), 0xFF000000u) << "the frame's left side";
  EXPECT_EQ(surface.pixel(kBounds.x + 5, kBounds.y + kBounds.height), 0xFF000000u) << "its bottom";
  const Point file = OnRow(0, 300);
  EXPECT_EQ(surface.pixel(file.x, file.y), 0xFFFFFFFFu) << "a row inside";
}

}  // namespace
