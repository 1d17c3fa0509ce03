// The list buddy: items in rows or a grid inside a palette rectangle, the item under a point (the
// scroll bar's strip is none), clicks that select, double-click only within two pixels, a control-
// click that opens the contextual menu and selects nothing, a release outside the palette that tears
// the item off, and the view mode kept in the settings file with the selection kept in view.
#include <unistd.h>

#include <string>
#include <vector>

#include "DropDownFixture.h"
#include "base/ResourceStore.h"
#include "palettes/controls/ListBuddy.h"

namespace {

using dropdowntest::DropDownFixture;
using namespace palettes;

class TestListBuddy : public CListBuddy {
 public:
  explicit TestListBuddy(int count) : CListBuddy(77, false) {
    for (int i = 0; i < count; ++i)
      m_items.push_back(std::make_unique<CListItem>("Item " + std::to_string(i + 1)));
  }
  void OnChange() override { ++changes; }
  void DoubleClick() override { ++doubles; }
  void TearOff(Point global) override { torn.push_back(global); }
  bool ContextualMenu(const platform::Event&, bool show) override {
    menus += show ? 1 : 0;
    return true;
  }
  int changes = 0, doubles = 0, menus = 0;
  std::vector<Point> torn;
};

class ListBuddy : public DropDownFixture {
 protected:
  const Rect list{10, 10, 150, 190};  // 180 wide, the last 11 the scroll bar's
  // A click at a point of the list, released `dh`, `dv` (screen pixels) further on.
  bool Click(CListBuddy& buddy, short h, short v, long when, int dh = 0, int dv = 0,
             unsigned short keys = 0) {
    const platform::Event e = PressAndRelease(h, v, dh, dv);
    return buddy.OnHit(window, list, Point{v, h}, when, keys ? keys : std::uint16_t(e.modifiers));
  }
};

TEST_F(ListBuddy, AnEmptyListHasNoRowsAndTakesNoClick) {
  TestListBuddy buddy(0);
  buddy.ReadSettings();
  buddy.ResetData();
  short min = -1, max = -1, value = -1, page = -1;
  buddy.GetScrollMetrics(&min, &max, &value, &page);
  EXPECT_EQ(max, 0);
  EXPECT_EQ(buddy.GetSelected(), 0);
  EXPECT_FALSE(buddy.OnHit(window, list, Point{20, 20}, 100, 0));
  EXPECT_EQ(buddy.GetSelectedIcon(), nullptr);
}

TEST_F(ListBuddy, ThePointsOfTheGridAndOfTheScrollStrip) {
  TestListBuddy buddy(12);
  buddy.ReadSettings();
  ASSERT_EQ(buddy.GetMode(), CListBuddy::kGridMode) << "the grid without a stored mode";
  struct Case {
    short h, v;
    int index;
  } const cases[] = {
      {10, 10, 1},         // the corner counts as the first pixel in
      {10 + 34, 12, 2},    // the pitch is 34: neighbours share their border
      {12, 10 + 34, 6},    // the second row
      {190 - 11, 20, -1},  // the scroll bar's strip
      {9, 20, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(buddy.MapPointToIndex(list, Point{c.v, c.h}), c.index) << c.h << "," << c.v;
}

TEST_F(ListBuddy, ClicksSelectDoubleClickWithinTwoPixelsAndControlClickOpensTheMenu) {
  TestListBuddy buddy(12);
  buddy.ReadSettings();
  buddy.ResetData();
  ASSERT_EQ(buddy.GetSelected(), 1);
  EXPECT_TRUE(Click(buddy, 50, 20, 100));
  EXPECT_EQ(buddy.GetSelected(), 2);
  EXPECT_TRUE(Click(buddy, 53, 20, 110));
  EXPECT_EQ(buddy.doubles, 0) << "three pixels apart";
  EXPECT_TRUE(Click(buddy, 55, 21, 120));
  EXPECT_EQ(buddy.doubles, 1) << "two pixels apart, in time";
  EXPECT_TRUE(Click(buddy, 55, 21, 200));
  EXPECT_EQ(buddy.doubles, 1) << "too late";
  // A control-click on another item opens the menu and leaves the selection.
  const int changes = buddy.changes;
  EXPECT_TRUE(buddy.OnHit(window, list, Point{60, 150}, 300, platform::kControl));
  EXPECT_EQ(buddy.menus, 1);
  EXPECT_EQ(buddy.GetSelected(), 2);
  EXPECT_EQ(buddy.changes, changes);
}

TEST_F(ListBuddy, AReleaseOutsideThePaletteSelectsThenTearsOff) {
  TestListBuddy buddy(12);
  buddy.ReadSettings();
  buddy.ResetData();
  EXPECT_TRUE(Click(buddy, 20, 50, 100, 400, 0));  // dragged far right, past the window
  EXPECT_EQ(buddy.GetSelected(), 6);
  ASSERT_EQ(buddy.torn.size(), 1u);
  const platform::Point at = Global(20 + 400, 50);
  EXPECT_EQ(buddy.torn[0].h, at.x);
  EXPECT_EQ(buddy.torn[0].v, at.y);
  EXPECT_TRUE(Click(buddy, 20, 50, 200));
  EXPECT_EQ(buddy.torn.size(), 1u) << "released inside";
}

TEST_F(ListBuddy, TheModeIsStoredAndSwitchingKeepsTheSelectionInView) {
  TestListBuddy buddy(60);
  buddy.ReadSettings();
  buddy.ResetData();
  EXPECT_TRUE(Click(buddy, 20, 20 + 3 * 34, 100));  // the fourth row's first cell
  ASSERT_EQ(buddy.GetSelected(), 16);
  for (short mode : {CListBuddy::kRowMode, CListBuddy::kGridMode}) {
    ASSERT_TRUE(buddy.ChangeMode(mode));
    short min, max, first, page;
    buddy.GetScrollMetrics(&min, &max, &first, &page);
    const int row = (buddy.GetSelected() - 1) / buddy.GetColumns();
    EXPECT_GE(row, first) << mode;
    EXPECT_LT(row, first + page) << mode;
  }
  EXPECT_FALSE(buddy.ChangeMode(CListBuddy::kGridMode)) << "the mode in force";
  buddy.ChangeMode(CListBuddy::kRowMode);
  // Two bytes, most significant first.
  const std::int16_t before = store().CurrentFile();
  store().UseFile(settings);
  platform::ResourceHandle res = store().GetOne(CListBuddy::kSettingsType, 77);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->data, (std::vector<std::uint8_t>{0, 1}));
  store().Release(res);
  if (before >= 0) store().UseFile(before);
  TestListBuddy again(3);
  again.ReadSettings();
  EXPECT_EQ(again.GetMode(), CListBuddy::kRowMode);
}

// Counts the settings file's writes: each ends in the rename of its temp file.
int g_writes = 0;
int CountingRename(const char* from, const char* to) {
  ++g_writes;
  return ::rename(from, to);
}

// Reading the settings sets the mode they hold, which is not written back; a new mode is.
TEST_F(ListBuddy, ReadingTheStoredModeDoesNotWriteItAgain) {
  TestListBuddy first(3);
  first.ReadSettings();
  first.ChangeMode(CListBuddy::kRowMode);
  const platform::AtomicWriteIO& system = platform::GetAtomicWriteIO();
  const platform::AtomicWriteIO counting{system.write, system.fsync, system.close, CountingRename};
  platform::SetAtomicWriteIO(&counting);
  g_writes = 0;
  TestListBuddy again(3);
  again.ReadSettings();
  EXPECT_EQ(again.GetMode(), CListBuddy::kRowMode);
  EXPECT_EQ(g_writes, 0);
  EXPECT_TRUE(again.ChangeMode(CListBuddy::kGridMode));
  EXPECT_EQ(g_writes, 1);
  platform::SetAtomicWriteIO(nullptr);
  TestListBuddy third(3);
  third.ReadSettings();
  EXPECT_EQ(third.GetMode(), CListBuddy::kGridMode);
}

}  // namespace
