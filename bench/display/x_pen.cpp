/*
 * Drives an X display's pointer and copies its pixels back through one Xlib connection that the
 * object owns. A successful open has to come first, because the other calls hand that connection
 * straight to Xlib. Pointer calls queue an XTest event and flush it without waiting for an answer.
 */
#include "x_pen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

XPen::~XPen() {
  // Also closes a connection that open made but then rejected for lacking XTest.
  if (display_) XCloseDisplay(display_);
}

bool XPen::open(std::string& error) {
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    error = "cannot reach the display";
    return false;
  }
  int event = 0, err = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &err, &major, &minor)) {
    error = "the display has no XTest extension";
    return false;
  }
  return true;
}

bool XPen::topWindowOrigin(int& x, int& y) {
  Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return false;
  long best = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
    // Compares areas: 800 x 600 scores 480000 and beats 500 x 900 at 450000. On a tie the window
    // met first stays.
    if (long(a.width) * a.height <= best) continue;
    best = long(a.width) * a.height;
    x = a.x;
    y = a.y;
  }
  if (children) XFree(children);
  return best > 0;
}

void XPen::move(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XFlush(display_);
}

void XPen::press() {
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XFlush(display_);
}

void XPen::release() {
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XFlush(display_);
}

std::vector<std::uint32_t> XPen::read(int x, int y, int w, int h) {
  std::vector<std::uint32_t> pixels;
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  // A failed capture gives an empty vector, so callers must check the size before indexing.
  if (!image) return pixels;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) pixels.push_back(std::uint32_t(XGetPixel(image, col, row)) & 0xFFFFFFu);
  XDestroyImage(image);
  return pixels;
}
