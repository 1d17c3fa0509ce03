// Palettes as a user sees them: a description with a temporal palette and a standard palette
// docked left, each holding buttons, loaded by the item factory on a headless screen; the screen
// is compared with its reference at the end of the fade-in, with the temporal palette active
// under the pointer, unpinned, and after the standard palette's lower end was dragged down.
// JOT_WRITE_REFERENCES=1 writes the references anew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ReferenceScreens.h"
#include "PaletteFixture.h"
#include "platform/windows/WindowLook.h"
#include "framework/macwindows/MacStandardPalette.h"
#include "framework/macwindows/MacTemporalPalette.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"

namespace palettetest {
namespace {

using namespace Vonti::Tessary::Framework;

// Loads a temporal and a standard palette from this description and works them with a simulated
// clock and pointer, comparing the composed screen with reference pictures. The fixture's
// constructor writes the text to a file, has the item factory load it and finds both windows by
// their custom type. A test then sends the finished-loading message and advances the clock, so
// that the fade-in is over before it uses the pointer. Points are worked out from the palettes'
// own bounds and turned into screen points before they are routed.
constexpr const char* kDescription = R"(<tessary-ui>
  <custom type="TemporalPalette" guid="screen-temporal" center="x=70%w;y=50%h"
          visible="data-source:screen-temporal-shown">
    <button caption="One" x="21" y="30" image-button-type="pushbutton"/>
    <button caption="Two" x="21" y="60" image-button-type="pushbutton"/>
  </custom>
  <custom type="StandardPalette" guid="screen-standard" dock="left" aspect="fixed"
          default-aspect-ratio="0.25" visible="data-source:screen-standard-shown">
    <button caption="A" x="8" y="20" width="56" image-button-type="pushbutton"/>
    <button caption="B" x="8" y="50" width="56" image-button-type="pushbutton"/>
  </custom>
</tessary-ui>
)";

class PaletteScreen : public PalettesTest {
 protected:
  PaletteScreen() : PalettesTest(640, 480) {
    // The description names both sources in its "visible" attributes, so they are added before it
    // is loaded.
    addVisibilitySource("screen-temporal-shown");
    addVisibilitySource("screen-standard-shown");
    const std::filesystem::path file = folder / "interface" / "palettes.xml";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the factory reads it.
    std::ofstream(file) << kDescription;
    // A constructor cannot use ASSERT_TRUE, which returns a value from the function. After a
    // failed load the window pointers may stay null.
    EXPECT_TRUE(ItemFactory::instance()->load(TKVStringUTF8(file.string()), true));
    for (IFrameworkObject* made : ItemFactory::instance()->getContainers()) {
      auto* window = dynamic_cast<Mac::CustomWindow*>(made);
      if (!window) continue;
      if (auto* t = dynamic_cast<Mac::TemporalPalette*>(window->customType())) {
        temporal = window;
        temporalType = t;
      }
      if (auto* s = dynamic_cast<Mac::StandardPalette*>(window->customType())) {
        standard = window;
        standardType = s;
      }
    }
  }
  // Runs before the base class is destroyed, so the factory goes while the fixture's own members
  // still exist.
  ~PaletteScreen() override { ItemFactory::shutdown(); }

  // Pending updates are drawn and the screen composed first, so the picture shows the current
  // state; the clone keeps it apart from later drawing.
  void shoot(const std::string& name) {
    drawUpdates();
    backend->screen().compose();
    const platform::Surface shot = backend->screen().surface().clone();
    referencescreens::ExpectLikeReference(shot, name, 2, "jot-palette-diffs");
  }

  // Posts the event and flushes the mouse events at once, so the queue does not deliver it as
  // well. The caller passes the returned copy to a route function. buttons holds the buttons down
  // after the event: 1 for a press or a drag, 0 for a release or a plain move.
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
  // Screen point of a point of a palette's window.
  static Point onScreen(Mac::CustomWindow* w, Point local) {
    const Rect frame = w->getObjectRect();
    return {frame.x + local.x, frame.y + local.y};
  }

  Mac::CustomWindow* temporal = nullptr;
  Mac::CustomWindow* standard = nullptr;
  Mac::TemporalPalette* temporalType = nullptr;
  Mac::StandardPalette* standardType = nullptr;
};

TEST_F(PaletteScreen, PalettesFadeInBrightenUnpinAndResizeAsTheirReferences) {
  ASSERT_NE(temporal, nullptr);
  ASSERT_NE(standard, nullptr);
  ASSERT_EQ(temporal->getChildren().size(), 2u);
  // Keeps the pointer off the temporal palette, which would otherwise brighten during the fade-in.
  pointerAt(5, 5);
  ItemFactory::instance()->notify(Messages::kApplication_FinishedLoading);
  advance(300);
  // The fade-in ends at half of the 0.75 that the palette reaches once it is active.
  EXPECT_DOUBLE_EQ(platform::windowLook(*temporal->getWindowRef()).alpha, 0.375);
  EXPECT_EQ(standard->getObjectRect().x, 0);
  shoot("palettes-faded-in.png");

  // The pointer comes over the temporal palette: the tracker activates it.
  const Rect b = temporal->getDrawingBounds();
  // Centred across and three quarters of the way down, clear of the pin near the top.
  const Point body = onScreen(temporal, {b.x + b.width / 2, b.y + b.height / 2 + b.height / 4});
  pointer(platform::EventType::MouseMoved, body, 0);
  platform::routePointerMoved(backend->screen(), pointer(platform::EventType::MouseMoved, body, 0));
  advance(400);
  EXPECT_TRUE(temporal->IsActivated());
  EXPECT_DOUBLE_EQ(platform::windowLook(*temporal->getWindowRef()).alpha, 0.75);
  shoot("palettes-active.png");

  // A click on the pin, through the screen's pointer routing.
  const double s = double(long(double(b.height) * double(0.12f)));
  const Point pin = onScreen(temporal, {long(double(b.x) + (double(b.width) - s) / 2 + s / 2),
                                        long(double(b.y) + 0.05 * s + s / 2)});
  platform::routeMouseDown(backend->screen(), pointer(platform::EventType::MouseDown, pin, 1));
  platform::routeMouseUp(backend->screen(), pointer(platform::EventType::MouseUp, pin, 0));
  EXPECT_FALSE(temporalType->isPinned());
  shoot("palettes-unpinned.png");

  // The standard palette's lower end dragged 40 pixels down: the end follows the pointer.
  const long before = standard->getDrawingHeight();
  const Rect edge = standardType->getResizeBounds();
  const RectF end = standardType->getSecondEnd();
  const Point grip = onScreen(standard, {long(end.x + end.width / 2), long(end.y + end.height / 2)});
  const Point lower{grip.x, grip.y + 40};
  platform::routeMouseDown(backend->screen(), pointer(platform::EventType::MouseDown, grip, 1));
  EXPECT_TRUE(standard->isSizing());
  platform::routePointerMoved(backend->screen(), pointer(platform::EventType::MouseMoved, lower, 1));
  platform::routeMouseUp(backend->screen(), pointer(platform::EventType::MouseUp, lower, 0));
  EXPECT_FALSE(standard->isSizing());
  // The lower edge goes to the pointer, not 40 pixels on from where it was. If the grip's middle
  // lies 3 above the edge, the height grows by 40 - 3 = 37.
  const long expected = before + (long(end.y + end.height / 2) + 40 - (edge.y + edge.height));
  EXPECT_EQ(standard->getDrawingHeight(), expected);
  // The fixed aspect ratio of 0.25 makes the width follow the height, with the fraction cut off.
  EXPECT_EQ(standard->getDrawingWidth(), long(0.25f * float(expected)));
  shoot("palettes-standard-resized.png");
}

TEST_F(PaletteScreen, PointerMovesReachThePaletteAndLeavingItResetsThePart) {
  ItemFactory::instance()->notify(Messages::kApplication_FinishedLoading);
  advance(300);
  drawUpdates();
  const Rect r = temporalType->getResizeBounds();
  // Two pixels inside the left end of the resize bounds, at half height, so the part found is the
  // left one.
  const Point rim = onScreen(temporal, {r.x + 2, r.y + r.height / 2});
  platform::routePointerMoved(backend->screen(), pointer(platform::EventType::MouseMoved, rim, 0));
  EXPECT_EQ(temporal->getWindowPart(), WindowParts::kLeft);
  EXPECT_EQ(state().cursors.back(), Mac::CustomWindow::kResizeCursor);
  // Over the desktop (the clear corner of the palette's own window lets the pointer through).
  platform::routePointerMoved(backend->screen(), pointer(platform::EventType::MouseMoved, {630, 5}, 0));
  EXPECT_EQ(temporal->getWindowPart(), WindowParts::kNone);
  const Rect frame = temporal->getObjectRect();
  // The window's frame is a rectangle, but its corner is clear, and the screen finds no window
  // there.
  EXPECT_EQ(backend->screen().windowAt({int(frame.x + 1), int(frame.y + 1)}), nullptr);
}

TEST_F(PaletteScreen, DraggingTheBodyMovesTheWindowByTheScreensOffsets) {
  ItemFactory::instance()->notify(Messages::kApplication_FinishedLoading);
  advance(300);
  drawUpdates();
  const Rect b = temporal->getDrawingBounds();
  const Point body = onScreen(temporal, {b.x + b.width / 2, b.y + b.height / 2 + b.height / 4});
  const Rect before = temporal->getObjectRect();
  platform::routeMouseDown(backend->screen(), pointer(platform::EventType::MouseDown, body, 1));
  EXPECT_TRUE(temporal->isMoving());
  // Three moves of 10 left and 5 down add up to (-30, 15). The release comes at the last of these
  // points and so adds nothing.
  for (int step = 1; step <= 3; ++step)
    platform::routePointerMoved(backend->screen(), pointer(platform::EventType::MouseMoved,
                                                           {body.x - 10 * step, body.y + 5 * step}, 1));
  platform::routeMouseUp(backend->screen(),
                         pointer(platform::EventType::MouseUp, {body.x - 30, body.y + 15}, 0));
  EXPECT_EQ(temporal->getObjectRect().location(), Point(before.x - 30, before.y + 15));
  // The platform window must have moved along with the framework's own rectangle.
  EXPECT_EQ(temporal->getWindowRef()->bounds().x, int(before.x - 30));
  EXPECT_FALSE(temporal->isMoving());
}

}  // namespace
}  // namespace palettetest
