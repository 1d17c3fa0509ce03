// Frameless, partly clear windows: composed at their opacity, the pointer falling through where
// they show nothing, the look dropped with the surface on a resize; moves and drags routed to
// the windows' handlers with the window they belong to; the shadow blur.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/windows/OverlayWindow.h"
#include "platform/surfaces/ShadowBlur.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowLook.h"

namespace platform {
namespace {

// The test colours are black and white, so one channel is enough to tell how much of the window
// came through.
std::uint32_t Red(std::uint32_t argb) { return (argb >> 16) & 0xFF; }

class WindowLookTest : public ::testing::Test {
 protected:
  WindowLookTest() {
    // Over black, a composed pixel's red is the white window's share alone, so it can be compared
    // directly with the opacity.
    screen.setDesktopColor(0xFF000000);
    window = &screen.createWindow(WindowLayer::Floating, "", {10, 10, 20, 20});
    // The two values are frameless and alpha. Without a frame the surface's 0, 0 is the window's
    // own corner, so the painting below can use plain window coordinates.
    setWindowLook(*window, {true, 1.0});
    // The left half opaque white, the right half clear.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 10; ++x) window->surface().setPixel(x, y, 0xFFFFFFFF);
  }
  Screen screen{64, 48};
  // Owned by the screen; the pointer is only a shortcut to it.
  Window* window = nullptr;
};

TEST_F(WindowLookTest, AFramelessWindowIsAllContentAndLetsThePointerThroughWhereClear) {
  EXPECT_EQ(contentRect(*window), (Rect{10, 10, 20, 20}));
  EXPECT_EQ(findWindowPart(*window, {12, 12}), WindowPart::Content);
  EXPECT_EQ(screen.windowAt({12, 12}), window);
  // x 25 is column 15 of the window, in the half left clear, and there is no other window below.
  EXPECT_EQ(screen.windowAt({25, 12}), nullptr);
  // The pixel at 12, 12 is still opaque white in the surface. The window's opacity counts as well
  // as the pixel's, so at 0 the pointer passes through there too.
  setWindowLook(*window, {true, 0.0});
  EXPECT_EQ(screen.windowAt({12, 12}), nullptr) << "a window faded out entirely";
}

TEST_F(WindowLookTest, TheScreenComposesAWindowAtItsOpacity) {
  const struct {
    double alpha;
    int red;
  } cases[] = {{1.0, 255}, {0.5, 128}, {0.0, 0}, {7.0, 255}};
  // Half of 255 is 127.5, so the check allows 1 either way for rounding. An alpha of 7.0 is held
  // to 1.0 and gives 255.
  for (const auto& c : cases) {
    setWindowLook(*window, {true, c.alpha});
    // The window stays in place while its alpha changes, so composing has to start from the
    // desktop again. White left from the case before would show in the 0.0 case.
    screen.compose();
    EXPECT_NEAR(int(Red(screen.surface().pixel(12, 12))), c.red, 1) << c.alpha;
    EXPECT_EQ(Red(screen.surface().pixel(25, 12)), 0u);
  }
}

TEST_F(WindowLookTest, ANewSurfaceStartsWithThePlainLook) {
  setWindowLook(*window, {true, 0.25});
  // The resize makes a new surface and the look goes with the old one. Code that resizes a
  // frameless window has to set its look again.
  window->resize(30, 30);
  EXPECT_FALSE(windowLook(*window).frameless);
  EXPECT_DOUBLE_EQ(windowLook(*window).alpha, 1.0);
}

// The parts of an event that the routing decides: what it became, which window it names, and where
// it is in that window.
struct Seen {
  std::uint32_t kind;
  WindowId window;
  Point location;
};
std::vector<Seen> gWindowSeen, gApplicationSeen;

// The data is the list to append to. It must decline the event, as otherwise the window's handler
// would keep the moves from the application's.
int Record(UiEvent& e, void* list) {
  static_cast<std::vector<Seen>*>(list)->push_back({e.type.kind, e.source.window, e.location});
  return kEventNotHandled;
}

TEST(PointerRouting, MovesAndDragsReachTheWindowAndTheApplication) {
  // The lists are globals, so a repeated run in the same process would start with the old entries.
  gWindowSeen.clear();
  gApplicationSeen.clear();
  HeadlessBackend backend(64, 48);
  Window& w = backend.screen().createWindow(WindowLayer::Floating, "", {10, 10, 20, 20});
  setWindowLook(w, {true, 1.0});
  // Filled opaque, because over clear pixels the pointer would fall through and the window would
  // get no move.
  w.surface().fill(0xFFFFFFFF);
  const std::vector<UiEventType> types = {{kClassMouse, kMouseMoved}, {kClassMouse, kMouseDragged}};
  const HandlerRef own = w.views().eventTarget().install(Record, types, &gWindowSeen);
  // Moves only, no drags, so the later drag does not add to the application's two entries.
  const HandlerRef app = applicationTarget().install(Record, {{kClassMouse, kMouseMoved}}, &gApplicationSeen);
  auto pointer = [](EventType type, Point at, std::uint16_t buttons) {
    Event e;
    e.type = type;
    e.where = at;
    e.button = 1;
    e.buttons = buttons;
    return e;
  };
  routePointerMoved(backend.screen(), pointer(EventType::MouseMoved, {15, 16}, 0));
  routePointerMoved(backend.screen(), pointer(EventType::MouseMoved, {50, 40}, 0));
  routeMouseDown(backend.screen(), pointer(EventType::MouseDown, {15, 16}, 1));
  // This goes in as an ordinary MouseMoved. Coming after the press, it arrives as kMouseDragged.
  routePointerMoved(backend.screen(), pointer(EventType::MouseMoved, {55, 45}, 1));
  routeMouseUp(backend.screen(), pointer(EventType::MouseUp, {55, 45}, 0));
  // Both handlers go before the checks, since a failing ASSERT leaves the test at once and would
  // leave the application target with a handler.
  removeEventHandler(own);
  removeEventHandler(app);
  ASSERT_EQ(gWindowSeen.size(), 2u);
  EXPECT_EQ(gWindowSeen[0].kind, kMouseMoved);
  EXPECT_EQ(gWindowSeen[0].location, (Point{5, 6}));
  EXPECT_EQ(gWindowSeen[1].kind, kMouseDragged) << "a drag goes to the window pressed in, wherever it is";
  // 55 - 10 and 45 - 10: the location is still measured from the window's corner, though it lies
  // well outside its 20 by 20.
  EXPECT_EQ(gWindowSeen[1].location, (Point{45, 35}));
  EXPECT_EQ(gWindowSeen[1].window, w.id());
  // The application sees every move: over the window (naming it) and over nothing.
  ASSERT_EQ(gApplicationSeen.size(), 2u);
  EXPECT_EQ(gApplicationSeen[0].window, w.id());
  // Window 0 stands for no window.
  EXPECT_EQ(gApplicationSeen[1].window, 0u);
}

TEST(ShadowBlur, APointSpreadsEvenlyAndSmallRadiiChangeNothing) {
  for (double radius : {0.5, 4.0}) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 21, 21);
    cairo_t* cr = cairo_create(image);
    // Pixels 8 to 12 each way, centred on pixel 10 of 21, so an even blur must give equal values
    // at equal distances on both sides.
    cairo_rectangle(cr, 8, 8, 5, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    blurImage(image, radius);
    // Cairo wants a flush before its pixels are read directly.
    cairo_surface_flush(image);
    auto alpha = [&](int x, int y) {
      // The stride is in bytes, so the row is found on the byte pointer before the cast to 32-bit
      // pixels.
      const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                               y * cairo_image_surface_get_stride(image));
      return int(row[x] >> 24);
    };
    if (radius < 1) {
      EXPECT_EQ(alpha(10, 10), 255);
      // Pixel 6 is two outside the square's left edge, and 14 two outside its right. A radius of
      // 0.5 leaves it clear; a radius of 4 must reach it.
      EXPECT_EQ(alpha(6, 10), 0);
    } else {
      EXPECT_LT(alpha(10, 10), 255);
      EXPECT_GT(alpha(6, 10), 0);
      EXPECT_EQ(alpha(6, 10), alpha(14, 10));
      EXPECT_EQ(alpha(10, 6), alpha(10, 14));
      EXPECT_GT(alpha(10, 10), alpha(6, 10));
    }
    cairo_surface_destroy(image);
  }
}

// A black shadow takes a quicker way (its alpha only); it must give the same bytes as the
// general way, which a speck of colour far from the shape forces.
TEST(ShadowBlur, ABlackShapeBlursAsWhenColourIsPresent) {
  auto blurred = [](bool speck) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 24);
    cairo_t* cr = cairo_create(image);
    cairo_rectangle(cr, 6, 5, 12, 13);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    auto* last = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                  23 * cairo_image_surface_get_stride(image));
    // The far corner of the last row. Its blue equals its alpha of 1, the most that cairo's
    // premultiplied format allows.
    if (speck) last[59] = 0x01000001u;
    // Tells cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(image);
    blurImage(image, 6.0);
    cairo_surface_flush(image);
    std::vector<std::uint32_t> left;
    for (int y = 0; y < 24; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                               y * cairo_image_surface_get_stride(image));
      // Columns 0 to 35 are kept and the speck sits in column 59, so the copies can differ only by
      // the way the blur was done.
      left.insert(left.end(), row, row + 36);  // out of the speck's reach
    }
    cairo_surface_destroy(image);
    return left;
  };
  const std::vector<std::uint32_t> quick = blurred(false), general = blurred(true);
  EXPECT_EQ(quick, general);
  // Row 10, column 3 of the copy is three pixels left of the shape, which begins at column 6.
  // Without this check, two images left unblurred would also count as equal.
  EXPECT_NE(quick[10 * 36 + 3], 0u) << "the shadow spreads past the shape";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// An overlay above everything: made hidden and centred, composed with its alpha over the window
// below, never the window under the pointer, and gone with its object.
TEST(OverlayWindowTest, FloatsAboveAllAndLetsThePointerThrough) {
  Screen screen{64, 48};
  screen.setDesktopColor(0xFF000000);
  // Covers the whole screen in the modal layer, so the overlay has to rise above even that, and
  // the pointer has a window to fall through to.
  Window& modal = screen.createWindow(WindowLayer::Modal, "", {0, 0, 64, 48});
  setWindowLook(modal, {true, 1.0});
  modal.surface().fill(0xFF0000FF);
  {
    OverlayWindow overlay(screen, 10, 8);
    // Centred on the screen: (64 - 10) / 2 is 27 and (48 - 8) / 2 is 20.
    EXPECT_EQ(overlay.bounds(), (Rect{27, 20, 10, 8}));
    EXPECT_FALSE(overlay.shown());
    overlay.surface().setPixel(1, 1, 0xFFFFFFFF);
    overlay.show(true);
    overlay.moveTo({5, 5});
    // Showing and moving leave no update pending; the overlay is composed from the pixels written
    // straight to its surface.
    EXPECT_FALSE(overlay.window().needsUpdate());
    screen.compose();
    // The pixel painted at 1, 1 is at 6, 6 on the screen after the move to 5, 5.
    EXPECT_EQ(screen.surface().pixel(6, 6), 0xFFFFFFFFu) << "painted: the overlay on top";
    EXPECT_EQ(screen.surface().pixel(7, 6), 0xFF0000FFu) << "clear: the window below shows";
    // The overlay is opaque at this very point, so it is passed over for being an overlay and not
    // for being clear.
    EXPECT_EQ(screen.windowAt({6, 6}), &modal);
    EXPECT_EQ(screen.windowsBackToFront().back(), &overlay.window());
  }
  // The overlay's scope has ended and its window went with it, leaving the modal one.
  EXPECT_EQ(screen.windowsBackToFront().size(), 1u);
}

}  // namespace
}  // namespace platform
