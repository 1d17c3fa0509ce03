// The drawer: its widths from the attributes, the slide on the fake clock (frames a sixtieth of a
// second apart, one frame when no time is given), a state that is already in effect, presses
// inside and outside, and the program's own activation.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "framework/DataSourceNames.h"
#include "framework/Messages.h"
#include "framework/controls/BrushListHooks.h"
#include "framework/macwindows/MacDrawer.h"
#include "platform/windows/Screen.h"

namespace drawertest {
namespace {

using namespace Vonti::Tessary::Framework;
using Attributes = std::map<std::string, std::string>;

// A child that keeps the messages it is sent, with their "drawer-toggle" parameter.
class MessageProbe : public Object {
 public:
  explicit MessageProbe(IFrameworkObject* parent) : Object(parent) {}
  using Object::notify;
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override {
    heard.push_back(message + ":" + parameters[Messages::kDrawer_Toggle]);
    if (message == Messages::kDrawer_Resize)
      widthsAtResize.push_back(getParent<Object>()->getObjectRect().width);
  }
  std::vector<std::string> heard;
  std::vector<long> widthsAtResize;
};

class Counter : public IDataListener {
 public:
  void onSourceChanged(const IDataSource*) override { ++count; }
  int count = 0;
};

class DrawerTest : public ControlsTest {
 protected:
  Mac::Drawer* make(Attributes attributes) {
    attributes.emplace("data-source", "drawer-state-under-test");
    attributes.emplace("width", "200");
    attributes.emplace("height", "300");
    // The drawer hears the state at once when it binds: it matches the description's.
    drawer.reset();
    state.setValue(attributes["state"] == "open");
    auto* d = new Mac::Drawer(nullptr);
    drawer.reset(d);
    d->initializeAttributes(attributes);
    d->preCreate();
    probe = new MessageProbe(d);
    d->create();
    d->postCreate();
    d->show();
    return d;
  }
  // The frames run until the slide has ended (or the time is up).
  void runSlide(std::uint64_t limitMs = 2000) {
    for (std::uint64_t t = 0; t < limitMs && drawer->isAnimating(); ++t) advance(1);
  }

  DataSource<bool> state{"drawer-state-under-test", false};
  std::unique_ptr<Mac::Drawer> drawer;
  MessageProbe* probe = nullptr;
};

TEST_F(DrawerTest, WidthsComeFromTheAttributes) {
  struct Case {
    Attributes attributes;
    long closed, width;
    bool open;
  } cases[] = {
      {{}, 51, 51, false},
      {{{"closed-width", "40"}}, 40, 40, false},
      {{{"closed-width", "40"}, {"state", "open"}}, 40, 200, true},
      {{{"state", "Open"}}, 51, 51, false},  // the word is compared exactly
      {{{"closed-width", "wide"}}, 51, 51, false},
  };
  for (const Case& c : cases) {
    Mac::Drawer* d = make(c.attributes);
    EXPECT_EQ(d->getClosedWidth(), c.closed);
    EXPECT_EQ(d->getObjectRect().width, c.width);
    EXPECT_EQ(d->getOpenWidth(), 200);
    EXPECT_EQ(d->isOpened(), c.open);
    ASSERT_NE(d->getWindowRef(), nullptr);
    EXPECT_EQ(d->getWindowRef()->bounds().width, c.width);
    EXPECT_EQ(d->getWindowRef()->layer(), platform::WindowLayer::Floating);
  }
}

TEST_F(DrawerTest, OpeningSlidesSixtyFramesASecondThenShowsTheDrawerAtTheOpenWidth) {
  Mac::Drawer* d = make({{"animation-time", "100"}});
  state.setValue(true);
  ASSERT_TRUE(d->isAnimating());
  platform::Window* overlay = d->overlayWindow();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(d->getWindowRef()->visible());  // the overlay stands in for it
  EXPECT_EQ(overlay->bounds().width, 200);
  EXPECT_NEAR(d->animationData().interval, 1.0f / 60.0f, 1e-6f);
  EXPECT_FLOAT_EQ(d->animationData().distance, 149.0f);
  // The children laid themselves out for the open width before the picture was taken.
  EXPECT_EQ(probe->widthsAtResize, (std::vector<long>{200}));
  runSlide();
  EXPECT_FALSE(d->isAnimating());
  EXPECT_EQ(d->overlayWindow(), nullptr);
  EXPECT_TRUE(d->getWindowRef()->visible());
  EXPECT_EQ(d->getWindowRef()->bounds(), d->getContentBounds());
  EXPECT_EQ(d->getWindowRef()->bounds().width, 200);
  EXPECT_EQ(probe->heard.back(), "drawer-toggle:open");
}

TEST_F(DrawerTest, WithNoAnimationTimeOneFrameRunsAndTheLastStepStillComes) {
  for (const char* time : {"0", ""}) {
    Mac::Drawer* d = make(time[0] ? Attributes{{"animation-time", time}} : Attributes{});
    state.setValue(true);
    ASSERT_TRUE(d->isAnimating()) << time;
    EXPECT_FLOAT_EQ(d->animationData().increment, 1.0f);
    advance(40);  // two sixtieths of a second: the one frame, then the end
    EXPECT_FALSE(d->isAnimating()) << time;
    EXPECT_EQ(d->overlayWindow(), nullptr);
    EXPECT_TRUE(d->getWindowRef()->visible());
    EXPECT_EQ(d->getWindowRef()->bounds().x, d->getContentBounds().x);
    state.setValue(false);
    advance(40);
    EXPECT_FALSE(d->isAnimating());
    EXPECT_EQ(d->getWindowRef()->bounds().width, 51);
  }
}

TEST_F(DrawerTest, AStateAlreadyInEffectDoesNotSlideButStillRefreshesAndTells) {
  Mac::Drawer* d = make({{"state", "open"}});
  Counter tooltip;
  IDataSource* source = DataSourceRegistry::instance().find(DataSourceNames::kDrawerOpenCloseButtonTooltip);
  ASSERT_NE(source, nullptr);
  source->registerForChangeNotifications(&tooltip, false);
  probe->heard.clear();
  state.notify();  // the source says open again: the drawer is open already
  EXPECT_FALSE(d->isAnimating());
  EXPECT_EQ(d->overlayWindow(), nullptr);
  EXPECT_EQ(tooltip.count, 1);
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"drawer-toggle:open"}));
  source->unregisterForChangeNotifications(&tooltip);
}

TEST_F(DrawerTest, APressOutsideAnOpenDrawerClosesItAndOneInsideDoesNot) {
  Mac::Drawer* d = make({});
  state.setValue(true);
  runSlide();
  const platform::Rect b = d->getWindowRef()->bounds();
  struct Case {
    platform::Point where;
    bool staysOpen;
  } cases[] = {{{b.x + 10, b.y + 10}, true}, {{b.x + b.width + 30, b.y + 10}, false}};
  for (const Case& c : cases) {
    platform::UiEvent press;
    press.type = {platform::kClassMouse, platform::kMouseDown};
    press.source.where = c.where;
    // The press watchers see it whether or not a window or control then takes it.
    platform::monitorTarget().send(press);
    runSlide();
    EXPECT_EQ(d->isOpened(), c.staysOpen);
    EXPECT_EQ(state.getValue(), c.staysOpen);
  }
}

// Every press, the drawer open or closed, inside it or not, is offered to the hidden selector
// window, which goes when the press lies outside it.
std::vector<platform::Point>* offered = nullptr;

TEST_F(DrawerTest, EveryPressIsOfferedToTheHiddenSelectorWindow) {
  ScopedRestore<BrushListHooks> kept{brush_list_hooks()};
  std::vector<platform::Point> points;
  offered = &points;
  brush_list_hooks().hide_selector_window_outside = [](platform::Point where) { offered->push_back(where); };
  std::vector<platform::Point> expected;
  for (bool open : {false, true}) {
    Mac::Drawer* d = make(open ? Attributes{{"state", "open"}} : Attributes{});
    const platform::Rect b = d->getWindowRef()->bounds();
    for (platform::Point where :
         {platform::Point{b.x + 5, b.y + 5}, platform::Point{b.x + b.width + 40, 7}}) {
      platform::UiEvent press;
      press.type = {platform::kClassMouse, platform::kMouseDown};
      press.source.where = where;
      platform::monitorTarget().send(press);
      runSlide();
      expected.push_back(where);
    }
  }
  drawer.reset();
  EXPECT_EQ(points, expected);
  offered = nullptr;
}

TEST_F(DrawerTest, AnotherProgramInFrontHidesTheDrawerWhateverItsState) {
  for (bool open : {false, true}) {
    Mac::Drawer* d = make(open ? Attributes{{"state", "open"}} : Attributes{});
    platform::sendApplicationActivation(false);
    EXPECT_FALSE(d->getWindowRef()->visible());
    platform::sendApplicationActivation(true);
    EXPECT_TRUE(d->getWindowRef()->visible());
    EXPECT_EQ(d->isOpened(), open);
  }
}

}  // namespace
}  // namespace drawertest
