// Presses on buttons as the window delivers them: double clicks, drags, click-and-hold with its
// timings, toggles that follow their data source, and the events each case fires.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/Events.h"
#include "framework/Messages.h"
#include "framework/PaletteProxy.h"
#include "framework/mac/MacButton.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {
namespace {

using Attributes = std::map<std::string, std::string>;
using platform::EventType;

struct Counts {
  int clicks = 0, doubleClicks = 0, holds = 0, drags = 0;
};

class Counter : public EventResponder, public Counts {
 public:
  void onClick(const Object*) override { ++clicks; }
  void onDoubleClick(const Object*) override { ++doubleClicks; }
  void onClickAndHold(const Object*) override { ++holds; }
  void onDrag(const Object*) override { ++drags; }
};

class ButtonPress : public ControlsTest {
 protected:
  Mac::Button* build(Attributes attributes) {
    attributes.emplace("x", "10");
    attributes.emplace("y", "10");
    attributes.emplace("width", "40");
    attributes.emplace("height", "30");
    attributes.emplace("image-button-type", "iconic");
    auto* b = dynamic_cast<Mac::Button*>(ItemFactory::instance()->createObject("button", owner, attributes));
    b->preCreate();
    b->create();
    b->postCreate();
    b->clickEvent().registerForEvent(&counter, nullptr);
    b->doubleClickEvent().registerForEvent(&counter, nullptr);
    b->clickAndHoldEvent().registerForEvent(&counter, nullptr);
    b->dragEvent().registerForEvent(&counter, nullptr);
    return b;
  }
  void press(int cx = 20, int cy = 20) {
    platform::dispatchMouseDown(*window, pointer(EventType::MouseDown, cx, cy));
  }
  void release(int cx = 20, int cy = 20) {
    platform::dispatchMouseUp(*window, pointer(EventType::MouseUp, cx, cy));
  }
  void click() {
    press();
    release();
    advance(1000);  // the next press is no double click
  }
  void queue(EventType type, int cx, int cy) { backend.inject(pointer(type, cx, cy)); }

  Counter counter;
};

TEST_F(ButtonPress, ADoubleClickFiresItsEventAndStartsNoHoldTimer) {
  Mac::Button* b = build({{"hold-time", "0"}});
  press();
  EXPECT_TRUE(b->hasHoldTimer());
  release();
  EXPECT_FALSE(b->hasHoldTimer());
  EXPECT_EQ(counter.clicks, 1);
  advance(100);  // within the double-click time
  press(22, 23);
  EXPECT_EQ(counter.doubleClicks, 1);
  EXPECT_FALSE(b->hasHoldTimer());
  EXPECT_EQ(b->getState(), Button::Hover);  // no button-down
}

TEST_F(ButtonPress, APressIsADragOnlyWhenTheMoveExceedsNinePixels) {
  const struct {
    int dx, dy;
    bool drag;
  } cases[] = {{9, 0, false}, {0, -9, false}, {10, 0, true}, {3, 10, true}, {-10, 2, true}};
  for (const auto& c : cases) {
    const Counts before = counter;
    Mac::Button* b = build({{"behaviour", "drag-drop"}});
    queue(EventType::MouseMoved, 20 + c.dx, 20 + c.dy);
    queue(EventType::MouseUp, 20 + c.dx, 20 + c.dy);
    press();
    EXPECT_EQ(counter.drags - before.drags, c.drag ? 1 : 0) << c.dx << "," << c.dy;
    EXPECT_EQ(b->isPressed(), !c.drag);
    const platform::Event up = backend.waitNextEvent(platform::kMouseEvents, 0);
    ASSERT_EQ(up.type, EventType::MouseUp);
    platform::dispatchMouseUp(*window, up);
    EXPECT_EQ(counter.clicks - before.clicks, c.drag ? 0 : 1) << c.dx << "," << c.dy;
    owner->removeChild(b);
    delete b;
    advance(1000);
  }
}

TEST_F(ButtonPress, HoldTimeZeroStartsTheTimerOnEveryPressAndMinusOneNever) {
  Mac::Button* always = build({{"hold-time", "0"}});
  for (int i = 0; i < 3; ++i) {
    press();
    EXPECT_TRUE(always->hasHoldTimer()) << i;
    release();
    advance(1000);
  }
  owner->removeChild(always);
  delete always;
  Mac::Button* never = build({});
  EXPECT_EQ(never->getHoldTime(), -1);
  press();
  EXPECT_FALSE(never->hasHoldTimer());
  advance(2000);
  EXPECT_EQ(counter.holds, 0);
}

TEST_F(ButtonPress, ASingleHoldFiresOnceAndTheReleaseIsNoClick) {
  build({{"hold-time", "200"}, {"interval-time", "0"}});
  press();
  advance(199);
  EXPECT_EQ(counter.holds, 0);
  advance(1);
  EXPECT_EQ(counter.holds, 1);
  advance(1000);
  EXPECT_EQ(counter.holds, 1);
  release();
  EXPECT_EQ(counter.clicks, 0);
  // The next short press is a click again.
  advance(1000);
  press();
  release();
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(ButtonPress, ARepeatingHoldFiresEveryIntervalUntilTheRelease) {
  Mac::Button* b = build({{"hold-time", "200"}, {"interval-time", "100"}});
  press();
  advance(200);
  EXPECT_EQ(counter.holds, 1);
  advance(300);
  EXPECT_EQ(counter.holds, 4);  // 200, 300, 400 and 500 ms
  release();
  EXPECT_FALSE(b->hasHoldTimer());
  EXPECT_EQ(counter.clicks, 0);
  advance(500);
  EXPECT_EQ(counter.holds, 4);
}

TEST_F(ButtonPress, LeavingTheButtonStopsARepeatingHold) {
  build({{"hold-time", "100"}, {"interval-time", "100"}});
  platform::dispatchPointerMoved(*window, pointer(EventType::MouseMoved, 20, 20));
  press();
  advance(250);
  EXPECT_EQ(counter.holds, 2);
  platform::dispatchPointerMoved(*window, pointer(EventType::MouseMoved, 200, 150));
  advance(500);
  EXPECT_EQ(counter.holds, 2);
}

TEST_F(ButtonPress, AStickyToggleIsTurnedOffByItsSourceNotByAClick) {
  DataSource<bool> source("controls-test-sticky", false);
  Mac::Button* b = build({{"behaviour", "toggle sticky"}, {"data-source", "controls-test-sticky"}});
  click();
  EXPECT_TRUE(b->isPushed());
  EXPECT_TRUE(source.getValue());
  click();
  EXPECT_TRUE(b->isPushed());
  EXPECT_EQ(counter.clicks, 2);
  source.setValue(false);
  EXPECT_FALSE(b->isPushed());
  EXPECT_EQ(b->getState(), Button::Normal);
}

TEST_F(ButtonPress, APlainToggleFlipsWithEveryClick) {
  DataSource<bool> source("controls-test-toggle", false);
  Mac::Button* b = build({{"behaviour", "toggle"}, {"data-source", "controls-test-toggle"}});
  click();
  EXPECT_TRUE(source.getValue());
  EXPECT_EQ(b->getState(), Button::Active);
  click();
  EXPECT_FALSE(source.getValue());
}

TEST_F(ButtonPress, GroupLoadedWritesADefaultTogglesValue) {
  Mac::Button* b = build({{"behaviour", "toggle"}, {"default-pushed", "true"}});
  EXPECT_TRUE(b->isPushed());
  EXPECT_EQ(b->getState(), Button::Active);
  DataSource<bool> source("controls-test-default", false);
  source.registerForChangeNotifications(b, false);  // bound without being told the value
  b->notify(Messages::kApplication_FinishedLoading);
  EXPECT_FALSE(source.getValue());
  b->notify(Messages::kGroup_FinishedLoading);
  EXPECT_TRUE(source.getValue());
  // A button that is not the default writes nothing.
  Mac::Button* other = build({{"behaviour", "toggle"}});
  DataSource<bool> untouched("controls-test-untouched", true);
  untouched.registerForChangeNotifications(other, false);
  other->notify(Messages::kGroup_FinishedLoading);
  EXPECT_TRUE(untouched.getValue());
}

TEST_F(ButtonPress, CommandButtonsWriteTheirCommandAndFollowIt) {
  DataSource<short> tool("controls-test-tool", 0);
  Mac::Button* b =
      build({{"behaviour", "toggle"}, {"command-id", "7"}, {"data-source", "controls-test-tool"}});
  click();
  EXPECT_EQ(tool.getValue(), 7);
  tool.setValue(3);
  EXPECT_FALSE(b->isPushed());
  tool.setValue(7);
  EXPECT_TRUE(b->isPushed());

  DataSource<TKVStringUTF8> named("controls-test-named", TKVStringUTF8("none"));
  Mac::Button* n =
      build({{"behaviour", "toggle"}, {"command", "Pen"}, {"data-source", "controls-test-named"}});
  named.setValue(TKVStringUTF8("Pen"));
  EXPECT_TRUE(n->isPushed());
  named.setValue(TKVStringUTF8("Brush"));
  EXPECT_FALSE(n->isPushed());
}

TEST_F(ButtonPress, ADisabledButtonNeitherChangesNorClicks) {
  Mac::Button* b = build({{"hold-time", "0"}});
  b->disable();
  press();
  EXPECT_EQ(b->getState(), Button::Normal);
  EXPECT_FALSE(b->hasHoldTimer());
  release();
  EXPECT_EQ(counter.clicks, 0);
}

TEST_F(ButtonPress, ClickResponderAttributesReachTheirResponders) {
  // The palette bridge stands in for the legacy toolkit: its proxy answers through `relay`.
  static Counter* relay = nullptr;
  Counter proxied;
  relay = &proxied;
  static int links = 0;
  links = 0;
  PaletteProxyHooks& bridge = palette_proxy_hooks();
  ScopedRestore<PaletteProxyHooks> keep(bridge);
  bridge.link = [](Object&, PaletteObjectProxy*, const std::string&, short, PaletteProxyType) {
    ++links;
    return reinterpret_cast<PaletteObjectProxy*>(relay);
  };
  bridge.dispose = [](PaletteObjectProxy*) {};
  bridge.responder = [](PaletteObjectProxy*) -> IEventResponder* { return relay; };

  build({{"onClick", "proxy"}, {"function", "tool-brush"}});
  EXPECT_EQ(links, 1);
  click();
  EXPECT_EQ(proxied.clicks, 1);
  press();
  EXPECT_EQ(proxied.doubleClicks, 0);  // no command: the double click is not the proxy's

  struct Named : EventResponder {
    explicit Named(const std::string& n) : EventResponder(n) {}
    void onClick(const Object*) override { ++clicks; }
    int clicks = 0;
  } responder("controls-test-responder");
  Mac::Button* b = build({{"onClick", "event-responder:controls-test-responder"}, {"x", "100"}});
  b->moveAndSize(100, 60, 40, 30);
  platform::dispatchMouseDown(*window, pointer(EventType::MouseDown, 110, 70));
  platform::dispatchMouseUp(*window, pointer(EventType::MouseUp, 110, 70));
  EXPECT_EQ(responder.clicks, 1);
  build({{"onClick", "event-responder:nobody"}});  // unknown: ignored
}

TEST_F(ButtonPress, AReleaseWithoutAPressIsNoClick) {
  build({});
  click();
  EXPECT_EQ(counter.clicks, 1);
  release();  // the press was used up by the click before
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(ButtonPress, AButtonThatDestroysItselfLeavesItsParentFirst) {
  Mac::Button* b = build({});
  const std::size_t before = owner->getChildren().size();
  b->postDestroyButton();
  EXPECT_EQ(owner->getChildren().size(), before - 1);
  EXPECT_EQ(window->controls().size(), 0u);  // its control went with it
}

TEST_F(ButtonPress, PushButtonsClickOnReleaseInsideOnly) {
  const struct {
    int releaseX, releaseY;
    int clicks;
  } cases[] = {{25, 15, 1}, {49, 39, 1}, {50, 20, 0}, {200, 150, 0}};
  for (const auto& c : cases) {
    const Counts before = counter;
    Mac::Button* b = build({{"image-button-type", "pushbutton"}});
    platform::dispatchMouseDown(*window,
                                testevents::PressQueuingRelease(backend.events(), screenPoint(20, 20),
                                                                screenPoint(c.releaseX, c.releaseY)));
    EXPECT_EQ(counter.clicks - before.clicks, c.clicks) << c.releaseX << "," << c.releaseY;
    owner->removeChild(b);
    delete b;
    advance(1000);
  }
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
