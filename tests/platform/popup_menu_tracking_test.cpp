// Pop-up menus as a hand uses them: pressed, dragged and released on an item; or clicked open and
// then an item clicked, or closed by a click elsewhere or Escape; and a pop-up taller than the
// screen, scrolled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventBuilders.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;

// Feeds pointer, key and wheel events to pop-up menu tracking and checks whether the menu stays
// open, which item it chose and how many windows are on the screen. A small menu with a separator
// and a disabled item is laid out on a headless screen, and its layout gives the points to press.
// Most tests hand events straight to the tracking object; one queues them and runs the whole
// selection loop, which must also empty the queue and remove its window.
class PopupTracking : public ::testing::Test {
 protected:
  // Items count from 1, and the separator takes a number too: 3 is the separator, 4 the disabled
  // "Screen" and 5 "Gel".
  PopupTracking() : menu(9201, "Method") {
    for (const char* item : {"Default", "Multiply", "-", "Screen", "Gel"}) menu.appendItem(item);
    menu.disableItem(4);
  }
  // The menu as it drops from the pop-up at (100, 100), its second item the current one.
  platform::PopupLayout Layout() { return platform::popupMenuLayout(backend.screen(), menu, kAt, 2); }
  // A point inside the item's row, 20 across from the menu's left edge and 9 below the row's top.
  // It is worked out from the layout, so the tests hold no fixed row positions.
  Point Row(short item) {
    const platform::PopupLayout l = Layout();
    return {l.bounds.x + 20, l.bounds.y + platform::popupRowTop(l, item) + 9};
  }
  static Event Pointer(EventType type, Point at) {
    Event e;
    e.type = type;
    e.where = at;
    e.button = 1;
    // The button state is that after the event, hence none on a release.
    e.buttons = type == EventType::MouseUp ? 0 : platform::kLeftButton;
    return e;
  }
  // Tests compare this count before and after, so windows that were already there do not matter.
  std::size_t Windows() { return backend.screen().windowsBackToFront().size(); }

  static constexpr Point kAt{100, 100};
  platform::HeadlessBackend backend{480, 320};
  platform::Menu menu;
};

TEST_F(PopupTracking, AClickLeavesItOpenUntilAnItemIsClickedOrItIsClosed) {
  struct Case {
    const char* name;
    std::vector<Event> after;  // the events after the opening click
    bool open;
    short chosen;
  };
  // Far enough from the menu at (100, 100) to count as a press elsewhere.
  const Point away{400, 300};
  const std::vector<Case> cases = {
      {"nothing yet", {}, true, 0},
      {"the pointer over an item", {Pointer(EventType::MouseMoved, Row(5))}, true, 0},
      {"an item clicked",
       {Pointer(EventType::MouseDown, Row(5)), Pointer(EventType::MouseUp, Row(5))},
       false,
       5},
      {"the current item clicked",
       {Pointer(EventType::MouseDown, Row(2)), Pointer(EventType::MouseUp, Row(2))},
       false,
       2},
      {"a separator clicked",
       {Pointer(EventType::MouseDown, Row(3)), Pointer(EventType::MouseUp, Row(3))},
       true,
       0},
      {"a disabled item clicked",
       {Pointer(EventType::MouseDown, Row(4)), Pointer(EventType::MouseUp, Row(4))},
       true,
       0},
      {"a press off the menu", {Pointer(EventType::MouseDown, away)}, false, 0},
      {"Escape", {testevents::Key(platform::kKeyEscape, 0, U'\x1b')}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t windows = Windows();
    platform::PopupMenuTracking tracking(backend, menu, Layout(), Row(2));
    EXPECT_EQ(tracking.lit(), 2) << "the current item under the pointer";
    // Released over the row where it was pressed, so the gesture is a click and not a drag, and
    // the menu waits for a further event.
    ASSERT_TRUE(tracking.handle(Pointer(EventType::MouseUp, Row(2)))) << "a click leaves it open";
    bool open = true;
    // Keeps the answer to the last event; with no events after the click, the menu is still open.
    for (const Event& e : c.after) open = tracking.handle(e);
    EXPECT_EQ(open, c.open);
    EXPECT_EQ(tracking.chosen(), c.chosen);
    // Counted while the tracking object still exists, so a closed menu must have removed its
    // window on the closing event and not in the destructor.
    EXPECT_EQ(Windows(), windows + (c.open ? 1 : 0));
  }
}

TEST_F(PopupTracking, PressDragReleaseChoosesAndReleasingOffTheMenuChoosesNothing) {
  struct Case {
    const char* name;
    Point release;
    bool open;
    short chosen;
  };
  const Case cases[] = {
      {"on another item", Row(5), false, 5},
      {"off the menu", {400, 300}, false, 0},
      {"on the separator", Row(3), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::PopupMenuTracking tracking(backend, menu, Layout(), Row(2));
    // Moving to the release point first makes this a drag, which is why the release chooses at
    // once and does not leave the menu open.
    tracking.handle(Pointer(EventType::MouseMoved, c.release));
    EXPECT_EQ(tracking.handle(Pointer(EventType::MouseUp, c.release)), c.open);
    EXPECT_EQ(tracking.chosen(), c.chosen);
  }
}

// Where no one is at the screen the loop cannot wait for a second click: an opening click that
// nothing follows gives the item it was let go over, as a release there always did; the press
// that closes the menu takes its release with it.
TEST_F(PopupTracking, PopUpMenuSelectWithTheEventsQueued) {
  struct Case {
    const char* name;
    std::vector<Event> queued;
    short chosen;
  };
  const Point away{400, 300};
  const std::vector<Case> cases = {
      {"dragged to an item",
       {Pointer(EventType::MouseMoved, Row(5)), Pointer(EventType::MouseUp, Row(5))},
       5},
      {"a click and nothing more", {Pointer(EventType::MouseUp, Row(2))}, 2},
      {"a click, then another item clicked",
       {Pointer(EventType::MouseUp, Row(2)), Pointer(EventType::MouseDown, Row(1)),
        Pointer(EventType::MouseUp, Row(1))},
       1},
      {"a click, then Escape",
       {Pointer(EventType::MouseUp, Row(2)), testevents::Key(platform::kKeyEscape, 0, U'\x1b')},
       0},
      {"a click, then a click away",
       {Pointer(EventType::MouseUp, Row(2)), Pointer(EventType::MouseDown, away),
        Pointer(EventType::MouseUp, away)},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t windows = Windows();
    // The events are queued before the call, since the selection loop does not return until it has
    // an answer.
    for (const Event& e : c.queued) backend.inject(e);
    // The press itself is not queued: its position, over current item 2, is the last argument.
    EXPECT_EQ(platform::popUpMenuSelect(backend, menu, kAt, 2, Row(2)), c.chosen);
    EXPECT_EQ(backend.events().peek(platform::kEveryEvent), nullptr) << "every event taken";
    EXPECT_EQ(Windows(), windows);
  }
}

TEST_F(PopupTracking, APopupTallerThanTheScreenScrollsToShowTheCurrentItemUnderThePointer) {
  platform::Menu tall(9202, "Tall");
  for (int i = 1; i <= 40; ++i) tall.appendItem("Item " + std::to_string(i));
  // Item 30 should lie at y = 160, which leaves no room above for the 29 rows before it, so the
  // layout starts at the top of the screen and scrolls.
  const platform::PopupLayout layout = platform::popupMenuLayout(backend.screen(), tall, {100, 160}, 30);
  ASSERT_TRUE(layout.scrolls);
  EXPECT_EQ(layout.bounds.y, 0);
  EXPECT_LE(layout.bounds.height, backend.screen().height());
  const Point under{120, 160};
  EXPECT_EQ(platform::popupItemAt(layout, tall, under), 30) << "the current item lies under the pointer";

  platform::PopupMenuTracking tracking(backend, tall, layout, under);
  Event wheel;
  wheel.type = EventType::MouseWheel;
  wheel.where = under;
  // Negative notches scroll towards the end, and the scroll stops there: first + rows - 1 is the
  // last item in view, and it must be exactly 40.
  wheel.wheelNotches = -5;
  tracking.handle(wheel);
  EXPECT_EQ(tracking.layout().first + tracking.layout().rows - 1, 40) << "scrolled to the end";
  // The tracking object's own layout, as the local one still describes the rows before scrolling
  // and would give a wrong place for item 40.
  const platform::PopupLayout& now = tracking.layout();
  const Point last{120, now.bounds.y + platform::popupRowTop(now, 40) + 9};
  tracking.handle(Pointer(EventType::MouseMoved, last));
  EXPECT_EQ(tracking.lit(), 40);
  EXPECT_FALSE(tracking.handle(Pointer(EventType::MouseUp, last)));
  EXPECT_EQ(tracking.chosen(), 40);
}

}  // namespace
