// The SDL window on a display without a GPU, read back from the X server: it shows through SDL's
// software renderer, a present of a part of the screen reaches the display at its frame, and only
// the parts presented change there.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/Event.h"
#include "platform/backends/SdlBackend.h"
#include "platform/windows/Window.h"

// Last: Xlib's macros (None, Status) would break the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF, kInk = 0xFF204080;

// The display's pixels as the server shows them, read on a connection of the test's own.
class DisplayReader {
 public:
  DisplayReader() : display_(XOpenDisplay(nullptr)) {}
  ~DisplayReader() {
    if (display_) XCloseDisplay(display_);
  }
  bool open() const { return display_ != nullptr; }
  // The largest shown top-level window's origin: the backend's, on a display without a window
  // manager.
  bool windowOrigin(int& x, int& y) {
    ::Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return false;
    long best = 0;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
      if (long(a.width) * a.height <= best) continue;
      best = long(a.width) * a.height;
      x = a.x;
      y = a.y;
    }
    if (children) XFree(children);
    return best > 0;
  }
  std::uint32_t pixel(int x, int y) {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const std::uint32_t value = 0xFF000000u | (std::uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFFu);
    XDestroyImage(image);
    return value;
  }

 private:
  Display* display_;
};

void paint(platform::Window& window, platform::Rect r, std::uint32_t colour) {
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) window.surface().row(y)[x] = colour;
  window.surface().markDirty();
}

// Hands the backend its event wait until `ms` have passed: frames due meanwhile show.
void runFor(platform::Backend& backend, int ms) {
  const std::uint32_t until = SDL_GetTicks() + std::uint32_t(ms);
  while (SDL_GetTicks() < until) backend.waitNextEvent(platform::kEveryEvent, 1);
}

TEST(SdlPresent, PartsShowAtTheirFrameThroughTheSoftwareRendererAndNothingElseChanges) {
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ::unsetenv("SDL_RENDER_DRIVER");
  std::string error;
  std::unique_ptr<platform::SdlBackend> backend = platform::SdlBackend::open(320, 200, error);
  ASSERT_TRUE(backend) << error;
  // Xvfb draws OpenGL with Mesa's processor rasterizers, or has none.
  EXPECT_TRUE(backend->showsInSoftware());

  platform::Window& window =
      backend->screen().createWindow(platform::WindowLayer::Document, "doc", {0, 0, 320, 200});
  window.setFrameBoxes(false, false);
  paint(window, {0, 0, 320, 200}, kWhite);
  backend->present();
  runFor(*backend, 200);
  DisplayReader reader;
  ASSERT_TRUE(reader.open());
  int wx = 0, wy = 0;
  ASSERT_TRUE(reader.windowOrigin(wx, wy));
  ASSERT_EQ(reader.pixel(wx + 50, wy + 50), kWhite);

  // Two dabs asked to show, a third painted but not asked for.
  paint(window, {40, 40, 20, 20}, kInk);
  backend->present({40, 40, 20, 20});
  paint(window, {200, 120, 10, 10}, kInk);
  backend->present({200, 120, 10, 10});
  paint(window, {100, 150, 10, 10}, kInk);
  runFor(*backend, 200);

  struct Probe {
    int x, y;
    std::uint32_t shown;
    const char* what;
  } const probes[] = {
      {40, 40, kInk, "the first dab's corner"},   {59, 59, kInk, "the first dab's far corner"},
      {205, 125, kInk, "the second dab"},         {39, 50, kWhite, "left of the first dab"},
      {60, 50, kWhite, "right of the first dab"}, {105, 155, kWhite, "the dab not presented"},
      {300, 10, kWhite, "far from every dab"},
  };
  for (const Probe& p : probes) EXPECT_EQ(reader.pixel(wx + p.x, wy + p.y), p.shown) << p.what;

  // A whole present shows the rest.
  backend->present();
  runFor(*backend, 100);
  EXPECT_EQ(reader.pixel(wx + 105, wy + 155), kInk);
}

}  // namespace
