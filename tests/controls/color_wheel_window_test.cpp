// The colour wheel in a window: which pointer events it takes, its cached images (rebuilt when
// the smaller side changes, the colour triangle alone when the hue changes), the premultiplied
// pixels, and the grey look of a disabled wheel in an inactive palette.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "FormControlsFixture.h"
#include "framework/DataSource.h"
#include "framework/mac/MacColorWheel.h"
#include "platform/controls/Control.h"

namespace Vonti::Tessary::Framework {
namespace {

// Builds one wheel bound to the source "Wheel Colour" in a 320 x 200 parent, paints it once, and
// lets the tests watch it through its source, its tracking state and its pixels. at() turns a
// wheel-local pixel into a window point, and send() hands the event straight to the wheel's
// handler, so a press or drag shows up in colour() and isTracking(). Images are compared through
// copies taken between draws, because the wheel may rebuild its own buffers. The tests check wheel
// for null before they use it.
class ColorWheelWindow : public FormControlsTest {
 protected:
  // The source member is already built when this body runs, so the wheel can find it by name.
  // Fatal gtest assertions cannot be used in a constructor, so a failed build leaves wheel null
  // and skips the draw.
  ColorWheelWindow() {
    wheel = build<Mac::ColorWheel>("colorwheel", {{"data-source", "Wheel Colour"}});
    if (wheel) draw();
  }

  // Draws the wheel as its window would.
  void draw() {
    // The painted pixels are thrown away; the call is made for what OnDraw leaves behind in the
    // wheel.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 200);
    cairo_t* cr = cairo_create(surface);
    wheel->OnDraw(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::vector<std::uint32_t> copy(Mac::ColorWheel::Image which) const {
    const std::uint32_t* p = wheel->image(which);
    const int s = wheel->getRenderSize();
    // Rows follow one another without padding, s * s pixels in all. A missing image gives an empty
    // vector, and two empty vectors compare equal, so check that the images exist before comparing
    // copies.
    return p ? std::vector<std::uint32_t>(p, p + s * s) : std::vector<std::uint32_t>();
  }
  platform::UiEvent mouse(std::uint32_t kind, long wx, long wy) {
    platform::UiEvent e;
    e.type = {platform::kClassMouse, kind};
    e.hasLocation = true;
    e.location = {int(wx), int(wy)};
    return e;
  }
  // The window point that the wheel reads as its local pixel (x, y).
  platform::UiEvent at(std::uint32_t kind, int lx, int ly) {
    const Point off = wheel->squareOffset();
    const Rect r = wheel->getWheelRect();
    const long rho = long(wheel->getCrosshairRadius());
    // With the pane at (0, 0) and the square at offset (60, 0), local (2, 2) becomes window (62 +
    // rho, 2 + rho). Leaving out the crosshair radius would shift the point the wheel reads by
    // that much.
    return mouse(kind, r.x + off.x + lx + rho, r.y + off.y + ly + rho);
  }
  int send(platform::UiEvent e) { return wheel->windowEventHandler(e); }
  unsigned long colour() const { return source.getValue(); }

  // The top byte is the hue, here 0x40 = 64; the lower three bytes hold saturation and lightness.
  // Hue runs clockwise on the screen, from 0 straight below the centre through 64 on the left to
  // 128 straight above.
  DataSource<unsigned long> source{"Wheel Colour", 0x40C08000ul};
  Mac::ColorWheel* wheel = nullptr;
};

TEST_F(ColorWheelWindow, FillsItsParentSquareAndCentred) {
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->getWheelRect(), Rect(0, 0, 320, 200));
  EXPECT_EQ(wheel->getRenderSize(), 200);
  // The smaller side, 200, becomes the square, and the width left over is split evenly: (320 -
  // 200) / 2 = 60.
  EXPECT_EQ(wheel->squareOffset(), Point(60, 0));
  const platform::Rect pane = wheel->getControlRef()->bounds();
  EXPECT_EQ(pane.width, 320);
  EXPECT_EQ(pane.height, 200);
  EXPECT_EQ(wheel->getCurrentColour().Get(), 0x40C08000u);
}

TEST_F(ColorWheelWindow, TakesAPressOnlyOnItsRingOrTriangleAndMovesOnlyWhileTracking) {
  ASSERT_NE(wheel, nullptr);
  const int c = wheel->getCentreColumn();
  // Halfway between the two radii, so that the point stays on the ring even after it is cut to a
  // whole pixel.
  const int mid = int((wheel->getOuterRadius() + wheel->getInnerRadius()) / 2);
  // Drags and releases without a press on the wheel pass on.
  EXPECT_EQ(send(at(platform::kMouseDragged, c, c + mid)), platform::kEventNotHandled);
  EXPECT_EQ(send(at(platform::kMouseUp, c, c + mid)), platform::kEventNotHandled);
  // A press in a corner of the square, outside both.
  EXPECT_EQ(send(at(platform::kMouseDown, 2, 2)), platform::kEventNotHandled);
  // The refused press must not have started tracking, or this drag would set the hue to 0.
  EXPECT_EQ(send(at(platform::kMouseDragged, c, c + mid)), platform::kEventNotHandled);
  EXPECT_EQ(colour(), 0x40C08000ul);

  // Straight below the centre on the ring: hue 0, saturation and lightness kept.
  EXPECT_EQ(send(at(platform::kMouseDown, c, c + mid)), platform::kEventHandled);
  EXPECT_TRUE(wheel->isTracking());
  EXPECT_EQ(colour(), 0x00C08000ul);
  // A quarter turn on from straight below, so the hue becomes 256 / 4 = 64.
  EXPECT_EQ(send(at(platform::kMouseDragged, c - mid, c)), platform::kEventHandled);
  EXPECT_EQ(colour() >> 24, 64u);
  EXPECT_EQ(send(at(platform::kMouseUp, c - mid, c)), platform::kEventHandled);
  EXPECT_FALSE(wheel->isTracking());
  EXPECT_EQ(send(at(platform::kMouseDragged, c, c + mid)), platform::kEventNotHandled);
  // Had the drag after the release been taken, the hue would be back at 0.
  EXPECT_EQ(colour() >> 24, 64u);

  // Other kinds and events without a location pass on.
  EXPECT_EQ(send(at(platform::kMouseMoved, c, c + mid)), platform::kEventNotHandled);
  // The point lies on the ring, where a press is otherwise taken, so the refusal comes from the
  // missing location and not from a miss.
  platform::UiEvent bare = at(platform::kMouseDown, c, c + mid);
  bare.hasLocation = false;
  EXPECT_EQ(wheel->windowEventHandler(bare), platform::kEventNotHandled);
}

TEST_F(ColorWheelWindow, APressThroughTheWindowReachesTheWheelBeforeTheWindow) {
  ASSERT_NE(wheel, nullptr);
  const int c = wheel->getCentreColumn();
  const int mid = int((wheel->getOuterRadius() + wheel->getInnerRadius()) / 2);
  const Point off = wheel->squareOffset();
  const long rho = long(wheel->getCrosshairRadius());
  // The same sum as in at(), without the wheel rectangle's origin, which is (0, 0) here.
  const int wx = int(off.x + c + rho), wy = int(off.y + c - mid + rho);
  EXPECT_EQ(platform::dispatchMouseDown(*window, pointer(platform::EventType::MouseDown, wx, wy)),
            platform::kEventHandled);
  EXPECT_EQ(colour() >> 24, 128u) << "straight above the centre";
  platform::dispatchMouseUp(*window, pointer(platform::EventType::MouseUp, wx, wy));
  EXPECT_FALSE(wheel->isTracking());
}

TEST_F(ColorWheelWindow, AHiddenPaneTakesNoEvents) {
  ASSERT_NE(wheel, nullptr);
  const int c = wheel->getCentreColumn();
  const int mid = int((wheel->getOuterRadius() + wheel->getInnerRadius()) / 2);
  // Tracking has to be under way before the pane is hidden, so that the drag below is refused for
  // the hiding and not for want of a press.
  ASSERT_EQ(send(at(platform::kMouseDown, c, c + mid)), platform::kEventHandled);
  wheel->getControlRef()->setShown(false);
  EXPECT_EQ(send(at(platform::kMouseDragged, c - mid, c)), platform::kEventNotHandled);
  EXPECT_EQ(send(at(platform::kMouseUp, c - mid, c)), platform::kEventNotHandled);
  EXPECT_EQ(send(at(platform::kMouseDown, c, c + mid)), platform::kEventNotHandled);
  // The hue is still the 0 that the press set; the drag to the left would have made it 64.
  EXPECT_EQ(colour() >> 24, 0u);
}

TEST_F(ColorWheelWindow, ImagesAreRebuiltWhenTheSmallerSideChangesAndTheColourTriangleWhenTheHueDoes) {
  ASSERT_NE(wheel, nullptr);
  // The cast walks the four image kinds by number. The copies below would all be empty, and so
  // equal, if the images were missing.
  for (int i = 0; i < 4; ++i) ASSERT_NE(wheel->image(Mac::ColorWheel::Image(i)), nullptr);
  const auto greyTriangle = copy(Mac::ColorWheel::kGreyTriangle);
  const auto colourTriangle = copy(Mac::ColorWheel::kColourTriangle);
  const auto colourRing = copy(Mac::ColorWheel::kColourRing);

  // A new hue: the colour triangle alone follows it.
  source = 0xA0C08000ul;
  draw();
  EXPECT_NE(copy(Mac::ColorWheel::kColourTriangle), colourTriangle);
  EXPECT_EQ(copy(Mac::ColorWheel::kGreyTriangle), greyTriangle);
  EXPECT_EQ(copy(Mac::ColorWheel::kColourRing), colourRing);

  // A wider parent keeps the smaller side: nothing is rebuilt.
  owner->moveAndSize(0, 0, 360, 200);
  wheel->onParentSizeChanged();
  draw();
  EXPECT_EQ(wheel->getRenderSize(), 200);
  EXPECT_EQ(copy(Mac::ColorWheel::kGreyTriangle), greyTriangle);

  // A lower one changes it: all four are made at the new size, each in its own look.
  owner->moveAndSize(0, 0, 360, 150);
  wheel->onParentSizeChanged();
  draw();
  // Fatal on purpose: pixel() below uses 150 as its row length and would read the wrong place, or
  // past the end, at another size.
  ASSERT_EQ(wheel->getRenderSize(), 150);
  EXPECT_EQ(wheel->squareOffset(), Point(105, 0));
  const int c = wheel->getCentreColumn();
  const int mid = int((wheel->getOuterRadius() + wheel->getInnerRadius()) / 2);
  const int tx = int(wheel->triangleCentre());
  auto pixel = [&](Mac::ColorWheel::Image which, int x, int y) { return wheel->image(which)[y * 150 + x]; };
  // Ignores alpha. Premultiplying scales the three channels alike, so a grey stays grey, but a
  // fully transparent pixel passes too; that is why the alpha of the sampled points is checked
  // first.
  auto isGrey = [](std::uint32_t p) {
    return ((p >> 16) & 0xFF) == ((p >> 8) & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF);
  };
  for (auto which : {Mac::ColorWheel::kColourRing, Mac::ColorWheel::kGreyRing}) {
    EXPECT_EQ(pixel(which, c, c + mid) >> 24, 255u) << which;
    EXPECT_EQ(pixel(which, c, c), 0u) << which;
  }
  for (auto which : {Mac::ColorWheel::kColourTriangle, Mac::ColorWheel::kGreyTriangle})
    EXPECT_EQ(pixel(which, tx, tx) >> 24, 255u) << which;
  EXPECT_FALSE(isGrey(pixel(Mac::ColorWheel::kColourRing, c, c + mid)));
  EXPECT_TRUE(isGrey(pixel(Mac::ColorWheel::kGreyRing, c, c + mid)));
  EXPECT_TRUE(isGrey(pixel(Mac::ColorWheel::kGreyTriangle, tx, tx)));
}

TEST_F(ColorWheelWindow, PixelsAreStoredPremultiplied) {
  ASSERT_NE(wheel, nullptr);
  struct Case {
    int alpha, red, green, blue;
    std::uint32_t stored;
  };
  const Case cases[] = {
      {255, 255, 100, 3, 0xFFFF6403u},
      {128, 255, 100, 3, 0x80803202u},  // 100 * 128 / 255 = 50.2 -> 50, 3 -> 1.5 -> 2
      {0, 255, 255, 255, 0x00000000u},
      {1, 128, 127, 255, 0x01010001u},  // 0.502 -> 1, 0.498 -> 0
  };
  for (const Case& k : cases) {
    // The last argument, false, selects the grey ring, which is read back below. Column 3 of row 4
    // is index 4 * 200 + 3 = 803, and the stored value is laid out as alpha, red, green, blue from
    // the top byte down.
    wheel->OutputRingPixel(3, 4, k.alpha, k.red, k.green, k.blue, false);
    EXPECT_EQ(wheel->image(Mac::ColorWheel::kGreyRing)[4 * wheel->getRenderSize() + 3], k.stored) << k.alpha;
  }
}

TEST_F(ColorWheelWindow, ADisabledWheelInAnInactivePaletteIsGrey) {
  ASSERT_NE(wheel, nullptr);
  // What the drawing shows at the ring straight above the centre.
  auto shown = [&]() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 200);
    cairo_t* cr = cairo_create(surface);
    wheel->OnDraw(cr);
    cairo_destroy(cr);
    // Cairo asks for a flush before the surface's memory is read directly.
    cairo_surface_flush(surface);
    const int c = wheel->getCentreColumn();
    const int mid = int((wheel->getOuterRadius() + wheel->getInnerRadius()) / 2);
    // The stride counts bytes, so it is added to the byte pointer before the cast to 32-bit
    // pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(surface) + (c - mid) * cairo_image_surface_get_stride(surface));
    // Copied out before the surface is destroyed, since row points into its memory.
    const std::uint32_t p = row[wheel->squareOffset().x + c];
    cairo_surface_destroy(surface);
    return ((p >> 16) & 0xFF) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF);
  };
  DataSource<bool> enabled(false);
  struct Case {
    bool active, enabled, grey;
  };
  // Neither condition is enough alone: a disabled wheel in an active palette and an enabled one in
  // an inactive palette both keep their colours.
  for (const Case& k : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                        Case{true, true, false}}) {
    if (k.active) wheel->onActivate();
    else wheel->onDeactivate();
    enabled.setValue(k.enabled);
    // The wheel was not built with this source, so the test hands it over after each change.
    wheel->onEnabledChanged(&enabled);
    EXPECT_EQ(shown(), k.grey) << "active " << k.active << " enabled " << k.enabled;
  }
}

TEST_F(ColorWheelWindow, AWheelTooSmallForItsRingStillDrawsCleanly) {
  ASSERT_NE(wheel, nullptr);
  // Below the ring's thickness the radii turn negative; the marks must not poison the drawing.
  for (long side : {30L, 12L, 3L}) {
    owner->moveAndSize(0, 0, side, side);
    wheel->onParentSizeChanged();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* cr = cairo_create(surface);
    wheel->OnDraw(cr);
    // A Cairo context keeps its first error and ignores later drawing, so one look at the end
    // covers the whole of OnDraw. It has to come before the context is destroyed.
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS) << side;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    EXPECT_EQ(wheel->getRenderSize(), side);
  }
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
