// The background window: its mode from the preferences (or 0 without a background window), a
// mode change stored at once, and the margin painted behind the docked containers, with the
// drawer's closed strip counted and the free area left clear.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ControlsFixture.h"
#include "framework/Messages.h"
#include "framework/macwindows/MacBackgroundWindow.h"
#include "framework/macwindows/MacDrawer.h"
#include "platform/windows/Screen.h"
#include "platform/events/ViewDispatch.h"

namespace backgroundtest {
namespace {

using namespace Vonti::Tessary::Framework;
using Attributes = std::map<std::string, std::string>;

// The stored mode, as the main preferences keep it.
short& storedMode() {
  static short mode = 1;
  return mode;
}

class BackgroundWindowTest : public ControlsTest {
 protected:
  BackgroundWindowTest() {
    storedMode() = 1;
    framework_host_hooks().background_mode = [] { return storedMode(); };
    framework_host_hooks().set_background_mode = [](short m) { storedMode() = m; };
    ItemFactory::initialize();
  }
  // Bound to the mode source only when asked: binding tells the window the source's mode at once.
  Mac::Background_Window* make(Attributes attributes, bool bound = false) {
    if (bound) attributes.emplace("data-source", "background-mode-under-test");
    auto* w = new Mac::Background_Window(nullptr);
    background.reset(w);
    w->initializeAttributes(attributes);
    w->preCreate();
    w->create();
    w->postCreate();
    std::map<std::string, std::string> none;
    w->notify(Messages::kApplication_FinishedLoading, none);
    return w;
  }
  // The window's pixel at a screen point once drawn.
  std::uint32_t pixelAt(int x, int y) {
    platform::Window* w = background->getWindowRef();
    platform::drawViews(*w);
    return w->surface().pixel(x, y);
  }

  DataSource<short> modeSource{"background-mode-under-test", 1};
  std::unique_ptr<Mac::Background_Window> background;
};

TEST_F(BackgroundWindowTest, TheModeComesFromThePreferencesUnlessThereIsNoBackgroundWindow) {
  struct Case {
    short stored;
    const char* none;
    short mode;
  } cases[] = {{1, "", 1}, {0, "", 0}, {3, "", 3}, {1, "yes", 0}, {1, "true", 1}};
  for (const Case& c : cases) {
    storedMode() = c.stored;
    Mac::Background_Window* w = make({{"no-background-window", c.none}});
    EXPECT_EQ(w->getMode(), c.mode) << c.stored << c.none;
    ASSERT_NE(w->getWindowRef(), nullptr);
    EXPECT_EQ(w->getWindowRef()->layer(), platform::WindowLayer::Backdrop);
    EXPECT_TRUE(w->getWindowRef()->visible());
  }
}

TEST_F(BackgroundWindowTest, AModeChangeIsStoredAtOnce) {
  Mac::Background_Window* w = make({}, true);
  modeSource.setValue(0);
  EXPECT_EQ(w->getMode(), 0);
  EXPECT_EQ(storedMode(), 0);
  modeSource.setValue(2);
  EXPECT_EQ(storedMode(), 2);
}

TEST_F(BackgroundWindowTest, TheBackdropNeverTakesThePointer) {
  make({});
  EXPECT_EQ(backend.screen().windowAt({600, 400}), nullptr);
}

TEST_F(BackgroundWindowTest, ModeZeroPaintsOnlyTheMarginsBehindDockedContainers) {
  // A container docked left and top (anchor bits), 100 wide and 60 high, holding a drawer whose
  // closed strip is 51 wide.
  auto* container = new TestWindowObject(nullptr);
  container->moveAndSize(0, 0, 100, 60);
  container->setAnchorStyle(Object::kAnchorLeft | Object::kAnchorTop);
  auto* strip = new Mac::Drawer(container);
  std::map<std::string, std::string> closedByDefault;
  strip->initializeAttributes(closedByDefault);
  ItemFactory::instance()->getContainers().push_back(container);
  storedMode() = 0;
  make({{"color", "FF336699"}, {"padding", "7"}});
  // Left margin: 4 + (100 + 51) + 7 = 162 pixels wide; top margin down to 60 + 7 - 1 = 66.
  const std::uint32_t paint = 0xFF336699u;
  struct Probe {
    int x, y;
    bool painted;
  } probes[] = {{5, 300, true},   {161, 300, true},  {163, 300, false}, {400, 60, true},
                {400, 67, false}, {635, 470, false}, {400, 300, false}};
  for (const Probe& p : probes) EXPECT_EQ(pixelAt(p.x, p.y) == paint, p.painted) << p.x << "," << p.y;
  ItemFactory::instance()->getContainers().remove(container);
  delete container;
}

TEST_F(BackgroundWindowTest, AnyOtherModePaintsTheWholeScreen) {
  make({{"color", "FF336699"}});
  for (auto [x, y] : {std::pair{0, 0}, {320, 240}, {639, 479}}) EXPECT_EQ(pixelAt(x, y), 0xFF336699u);
}

}  // namespace
}  // namespace backgroundtest
