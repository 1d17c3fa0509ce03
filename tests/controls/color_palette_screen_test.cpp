// The colour palette as the program ships it, and two curved sliders, on a headless screen,
// compared with reviewed references (JOT_WRITE_REFERENCES=1 writes them anew): the wheel at two
// hues, disabled in an inactive palette (grey), after a drag on the ring and one in the triangle
// (the source holding the picked colour); the sliders turned 0 and 90 degrees, enabled and
// disabled.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "PaletteFixture.h"
#include "ReferenceScreens.h"
#include "TestPaths.h"
#include "framework/DataFormatters.h"
#include "framework/DataSource.h"
#include "framework/mac/MacColorWheel.h"
#include "framework/mac/MacCurvedSlider.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace palettetest {
namespace {

using namespace Vonti::Tessary::Framework;

class ColorPaletteScreen : public PalettesTest {
 protected:
  // The value labels format through the shared formatters, which an earlier case may have
  // taken away with the registry.
  ColorPaletteScreen() : PalettesTest(640, 400) { registerDefaultFormatterSources(); }
  ~ColorPaletteScreen() override { ItemFactory::shutdown(); }

  // The sliders' labels set the shared float formatter's range and precision.
  ScopedRestore<DefaultFormatters> formatters{defaultFormatters()};

  // Loads a description; the windows it made, in order.
  std::vector<Mac::CustomWindow*> load(const std::string& path) {
    EXPECT_TRUE(ItemFactory::instance()->load(TKVStringUTF8(path), true)) << path;
    std::vector<Mac::CustomWindow*> made;
    for (IFrameworkObject* object : ItemFactory::instance()->getContainers())
      if (auto* w = dynamic_cast<Mac::CustomWindow*>(object)) made.push_back(w);
    ItemFactory::instance()->notify(Messages::kApplication_FinishedLoading);
    advance(300);
    return made;
  }
  template <class T>
  static T* firstChild(Mac::CustomWindow* w) {
    for (IFrameworkObject* child : w->getChildren())
      if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
  }
  void shoot(const std::string& name) {
    drawUpdates();
    backend->screen().compose();
    referencescreens::ExpectLikeReference(backend->screen().surface().clone(), name, 2, "jot-colour-diffs");
  }
  platform::Event pointer(platform::EventType type, Point at, std::uint16_t buttons) {
    platform::Event e;
    e.type = type;
    e.where = {int(at.x), int(at.y)};
    e.when = clock.ticks();
    e.button = 1;
    e.buttons = buttons;
    backend->events().post(e);
    backend->events().flush(platform::kMouseEvents);
    return e;
  }
  // A drag on the screen from one point of the wheel to another (its local pixels).
  void drag(Mac::CustomWindow* w, Mac::ColorWheel* wheel, Point from, Point to) {
    auto screen = [&](Point local) {
      const Rect r = wheel->getWheelRect();
      const Point off = wheel->squareOffset();
      // The wheel subtracts the crosshair's radius, truncating: a whole pixel more lands exactly.
      const long rho = long(std::ceil(wheel->getCrosshairRadius()));
      const Rect frame = w->getObjectRect();
      return Point(frame.x + r.x + off.x + local.x + rho, frame.y + r.y + off.y + local.y + rho);
    };
    platform::routeMouseDown(backend->screen(), pointer(platform::EventType::MouseDown, screen(from), 1));
    const Point mid((from.x + to.x) / 2, (from.y + to.y) / 2);
    platform::routePointerMoved(backend->screen(), pointer(platform::EventType::MouseMoved, screen(mid), 1));
    platform::routePointerMoved(backend->screen(), pointer(platform::EventType::MouseMoved, screen(to), 1));
    platform::routeMouseUp(backend->screen(), pointer(platform::EventType::MouseUp, screen(to), 0));
    advance(400);
  }
};

TEST_F(ColorPaletteScreen, TheWheelShowsTheCurrentColourGreysWhenDisabledAndPicksByDragging) {
  DataSource<unsigned long> current("current-color", 0x20D88000ul);
  addVisibilitySource("color-visible");
  pointerAt(5, 5);
  const auto windows = load(SourceDir() + "/contents/interface/ColorPalette.xml");
  ASSERT_EQ(windows.size(), 1u);
  Mac::CustomWindow* palette = windows[0];
  auto* wheel = firstChild<Mac::ColorWheel>(palette);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->getCurrentColour().Get(), 0x20D88000u);
  EXPECT_DOUBLE_EQ(wheel->getThickness(), 18.0);

  DataSource<bool> enabled(true);
  wheel->onEnabledChanged(&enabled);
  shoot("color-palette-hue-a.png");
  EXPECT_GT(wheel->getRenderSize(), 100);
  current = 0xA0D88000ul;
  shoot("color-palette-hue-b.png");

  enabled.setValue(false);
  wheel->onEnabledChanged(&enabled);
  ASSERT_FALSE(palette->IsActivated());
  shoot("color-palette-disabled.png");

  // On the ring from straight below the centre round to its left: the hue follows, the
  // saturation and lightness stay.
  const int c = wheel->getCentreColumn();
  const int mid = int((wheel->getOuterRadius() + wheel->getInnerRadius()) / 2);
  enabled.setValue(true);
  wheel->onEnabledChanged(&enabled);
  drag(palette, wheel, Point(c, c + mid), Point(c - mid, c));
  EXPECT_EQ(current.getValue() >> 24, 64u);
  EXPECT_EQ(current.getValue() & 0x00FFFFFFu, 0xD88000u);
  EXPECT_FALSE(wheel->isTracking());
  shoot("color-palette-ring-drag.png");

  // In the triangle, towards its lower left: darker and less saturated, the hue kept.
  const int t = int(wheel->triangleCentre());
  drag(palette, wheel, Point(t, t), Point(t - 15, t + 20));
  const unsigned long picked = current.getValue();
  EXPECT_EQ(picked >> 24, 64u);
  EXPECT_LT((picked >> 16) & 0xFF, 0xD8u);
  EXPECT_LT((picked >> 8) & 0xFF, 0x80u);
  EXPECT_EQ(wheel->getCurrentColour().Get(), picked);
  shoot("color-palette-triangle-drag.png");
}

TEST_F(ColorPaletteScreen, CurvedSlidersTurnedAndDisabled) {
  DataSource<long> size("curved-size", 30 * 65536);
  DataSource<long> angle("curved-angle", 70 * 65536);
  addVisibilitySource("curved-one-visible");
  addVisibilitySource("curved-two-visible");
  pointerAt(5, 5);
  const auto windows = load(TestDataDir() + "/curved-sliders.xml");
  ASSERT_EQ(windows.size(), 2u);
  Mac::CurvedSlider* sliders[2] = {firstChild<Mac::CurvedSlider>(windows[0]),
                                   firstChild<Mac::CurvedSlider>(windows[1])};
  ASSERT_NE(sliders[0], nullptr);
  ASSERT_NE(sliders[1], nullptr);
  EXPECT_DOUBLE_EQ(sliders[1]->getAngularPosition(), 90.0);
  shoot("curved-sliders-enabled.png");
  DataSource<bool> enabled(false);
  for (Mac::CurvedSlider* slider : sliders) slider->onEnabledChanged(&enabled);
  shoot("curved-sliders-disabled.png");
}

}  // namespace
}  // namespace palettetest
