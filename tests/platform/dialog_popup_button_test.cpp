// Pop-up buttons on a dialog: the template's menu, the value a choice sets, the maximum, the text
// shown, and presses that choose nothing.

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"

namespace platform::testing {
namespace {

constexpr std::int16_t kPopupDialog = 140;
constexpr short kUnitsMenu = 9201, kOtherMenu = 9202;
// Item numbers count from 1, so item 3 sits at index 2 of the template's items; hence the
// subtraction in SetUp.
constexpr int kUnits = 3, kNoMenu = 4;

// Puts the units menu into the shared MenuList before a test opens its dialog. The list outlives
// each test, so the ids inserted here and in the tests are taken out again in TearDown.
class PopupButtonTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Menu& units = MenuList::instance().insert(kUnitsMenu, "", MenuList::Placement::Hierarchical);
    for (const char* text : {"Pixels", "Inches", "Centimetres"}) units.appendItem(text);
    // With "Inches" switched off, a release on a dead item can be told from a release on a live
    // one.
    units.disableItem(2);
    DialogTemplate t;
    t.width = 300;
    t.height = 120;
    t.defaultItem = 1;
    t.cancelItem = 2;
    t.items = {item(DialogItemType::Button, {210, 86, 78, 22}, "OK"),
               item(DialogItemType::Button, {120, 86, 78, 22}, "Cancel"),
               item(DialogItemType::PopupButton, {16, 16, 160, 22}),
               item(DialogItemType::PopupButton, {16, 48, 160, 22})};
    t.items[kUnits - 1].resourceId = kUnitsMenu;
    t.items[kNoMenu - 1].resourceId = 9299;  // a menu nobody made
    addTemplate(MakeResType("DLOG"), kPopupDialog, t);
  }
  void TearDown() override {
    MenuList::instance().remove(kUnitsMenu);
    // Runs after each test although just one inserts this menu, so remove has to put up with an id
    // that is not in the list.
    MenuList::instance().remove(kOtherMenu);
    DialogFixture::TearDown();
  }
  // The screen point of a menu item dropped from the button with `value` chosen.
  Point onMenuItem(Dialog& d, int item, short value, short menuItem) {
    // Item rectangles count from the corner of the dialog's content; adding the content's own
    // corner gives screen points.
    const Rect c = d.contentBounds(), r = d.itemRect(item);
    const Rect b =
        popupMenuBounds(backend_.screen(), *d.itemMenu(item), {c.x + r.x, c.y + r.y + r.height / 2}, value);
    // Rows start one pixel below the menu's top edge, and half a row more reaches the middle. Item
    // 3 lies 1 + 2.5 rows down.
    return {b.x + 20, b.y + 1 + (menuItem - 1) * kPopupItemHeight + kPopupItemHeight / 2};
  }
};

TEST_F(PopupButtonTest, TheTemplatesMenuValueAndMaximum) {
  auto d = open(kPopupDialog);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->itemMenu(kUnits), MenuList::instance().find(kUnitsMenu));
  EXPECT_EQ(d->itemMenuId(kUnits), kUnitsMenu);
  // The template sets no value: a pop-up starts on item 1. Its maximum of 3 counts the menu's
  // items, the disabled one included.
  EXPECT_EQ(d->itemValue(kUnits), 1);
  EXPECT_EQ(d->itemMaximum(kUnits), 3);
  EXPECT_EQ(d->itemMenu(kNoMenu), nullptr);
  EXPECT_EQ(d->itemMaximum(kNoMenu), 0);
  d->setItemValue(kUnits, 3);
  EXPECT_EQ(d->itemValue(kUnits), 3) << "a pop-up's value is an item number, not on or off";
}

TEST_F(PopupButtonTest, AChoiceSetsTheValueAndHitsTheItem) {
  struct Case {
    const char* name;
    short releasedOn;  // a menu item, 0 for off the menu
    int hit;
    int value;
  };
  // Each case opens a fresh dialog with item 1 chosen. Choosing item 1 again changes nothing yet
  // still counts as a hit, while a disabled item or a release elsewhere gives hit 0 and keeps the
  // value.
  const Case cases[] = {
      {"another item", 3, kUnits, 3},
      {"the chosen item again", 1, kUnits, 1},
      {"a disabled item", 2, 0, 1},
      {"off the menu", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = open(kPopupDialog);
    ASSERT_TRUE(d);
    const std::size_t windows = backend_.screen().windowsBackToFront().size();
    const Point release = c.releasedOn ? onMenuItem(*d, kUnits, 1, c.releasedOn) : Point{630, 470};
    // The whole gesture is queued before the dialog sees the press, so the move and the release
    // are already waiting.
    mouse(EventType::MouseDown, at(*d, kUnits));
    mouse(EventType::MouseMoved, release);
    mouse(EventType::MouseUp, release);
    int hit = 0;
    // Peeking first avoids waiting on an empty queue. A case without a hit runs until the queue is
    // drained.
    while (backend_.events().peek(kEveryEvent)) {
      if (d->handleEvent(backend_.waitNextEvent(kEveryEvent, 0), hit)) break;
    }
    EXPECT_EQ(hit, c.hit);
    EXPECT_EQ(d->itemValue(kUnits), c.value);
    EXPECT_EQ(backend_.screen().windowsBackToFront().size(), windows) << "the menu closed";
  }
}

TEST_F(PopupButtonTest, AButtonWithoutAMenuOrDisabledTakesNoClick) {
  auto d = open(kPopupDialog);
  ASSERT_TRUE(d);
  d->setItemEnabled(kUnits, false);
  // One item has a menu but is disabled, the other is enabled but has no menu; either reason alone
  // must stop the click.
  for (int item : {kUnits, kNoMenu}) {
    click(at(*d, item));
    int hit = 0;
    while (backend_.events().peek(kEveryEvent)) d->handleEvent(backend_.waitNextEvent(kEveryEvent, 0), hit);
    EXPECT_EQ(hit, 0) << "item " << item;
    EXPECT_EQ(d->itemValue(item), 1);
  }
}

TEST_F(PopupButtonTest, AnotherMenuAndTheChosenItemsTextShow) {
  auto d = open(kPopupDialog);
  ASSERT_TRUE(d);
  Menu& other = MenuList::instance().insert(kOtherMenu, "", MenuList::Placement::Hierarchical);
  other.appendItem("A very long name that cannot fit in the button at all");
  d->setItemMenu(kNoMenu, &other, kOtherMenu);
  d->setItemMaximum(kNoMenu, 1);
  EXPECT_EQ(d->itemMenuId(kNoMenu), kOtherMenu);
  d->draw();
  // The text is cut before the arrows: the column of the arrows shows only them.
  const Rect c = d->contentBounds(), r = d->itemRect(kNoMenu);
  // Composing comes before the surface is handed out, so the pixels read below include what draw
  // has just painted.
  const Surface& screen = [&]() -> const Surface& {
    backend_.screen().compose();
    return backend_.screen().surface();
  }();
  int dark = 0;
  // Scans one row at mid-height, offsets 8 to 139 of the 160-pixel button, and counts pixels whose
  // lowest colour byte is below half.
  for (int x = r.x + 8; x < r.x + r.width - 20; ++x)
    if ((screen.pixel(c.x + x, c.y + r.y + r.height / 2) & 0xFF) < 0x80) ++dark;
  EXPECT_GT(dark, 5) << "the chosen item's text shows";
  // Offset 141 is compared at mid-height and near the top edge, above the line of text. Equal
  // colours mean that no letter reached this column.
  EXPECT_EQ(screen.pixel(c.x + r.x + r.width - 19, c.y + r.y + r.height / 2),
            screen.pixel(c.x + r.x + r.width - 19, c.y + r.y + 3))
      << "nothing of the text runs into the arrows' column";
}

}  // namespace
}  // namespace platform::testing
