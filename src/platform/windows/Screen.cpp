#include "platform/windows/Screen.h"

#include "platform/surfaces/CurrentPort.h"
#include "platform/menus/MenuBar.h"
#include "platform/windows/ScreenOverlay.h"
#include "platform/windows/WindowLook.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// A frameless window lets the pointer through where it shows nothing.
bool clearAt(const Window& window, Point screen) {
  const WindowLook look = windowLook(window);
  if (!look.frameless) return false;
  if (look.alpha <= 0) return true;
  const Rect b = window.bounds();
  const int x = screen.x - b.x, y = screen.y - b.y;
  const Surface& s = window.surface();
  if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) return true;
  return (s.pixel(x, y) >> 24) == 0;
}

}  // namespace

XorOverlay& screenOverlay() {
  static XorOverlay overlay;
  return overlay;
}

namespace {

void checkSize(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("screen size must be positive, got " + std::to_string(width) + "x" +
                                std::to_string(height));
}

}  // namespace

Screen::Screen(int width, int height) : width_(width), height_(height) { checkSize(width, height); }

void Screen::resize(int width, int height) {
  checkSize(width, height);
  width_ = width;
  height_ = height;
  surface_ = Surface();
  wholeOwed_ = false;
  owedParts_.clear();
}

void Screen::makeSurface() {
  if (surface_.empty()) surface_ = Surface(width_, height_);
}

const Surface& Screen::surface() const {
  // Composing late only fills in the pixels a reader is owed: to the reader the screen is const.
  auto& self = const_cast<Screen&>(*this);
  self.composeWhatIsOwed();
  self.makeSurface();
  return surface_;
}

void Screen::composeWhenRead(const Rect& area) {
  // A present of many parts and no read between (a long stroke): they are composed now rather
  // than kept without end.
  constexpr std::size_t kMostOwedParts = 64;
  if (wholeOwed_) return;
  if (owedParts_.size() == kMostOwedParts) composeWhatIsOwed();
  owedParts_.push_back(area);
}

void Screen::composeWhatIsOwed() {
  if (wholeOwed_) {
    compose();
    return;
  }
  const std::vector<Rect> parts = std::move(owedParts_);
  owedParts_.clear();
  for (const Rect& part : parts) compose(part);
}

Window& Screen::createWindow(WindowLayer layer, std::string title, Rect bounds, bool visible) {
  auto& slot = layerOf(layer).emplace_back(
      std::make_unique<Window>(nextId_++, layer, std::move(title), bounds, visible));
  return *slot;
}

std::unique_ptr<Window>* Screen::slotOf(WindowId id) {
  for (Layer& layer : layers_)
    for (auto& w : layer)
      if (w->id() == id) return &w;
  return nullptr;
}

void Screen::closeWindow(WindowId id) {
  // Drawing must not go on into a window that is gone.
  if (currentPort() && currentPort()->id() == id) setCurrentPort(nullptr);
  for (Layer& layer : layers_)
    std::erase_if(layer, [id](const std::unique_ptr<Window>& w) { return w->id() == id; });
}

Window* Screen::find(WindowId id) {
  auto* slot = slotOf(id);
  return slot ? slot->get() : nullptr;
}

const Window* Screen::find(WindowId id) const { return const_cast<Screen*>(this)->find(id); }

void Screen::bringToFront(WindowId id) {
  Window* w = find(id);
  if (!w) return;
  Layer& layer = layerOf(w->layer());
  auto it = std::find_if(layer.begin(), layer.end(), [id](const auto& p) { return p->id() == id; });
  std::rotate(it, it + 1, layer.end());
}

std::vector<Window*> Screen::windowsBackToFront() const {
  std::vector<Window*> all;
  for (const Layer& layer : layers_)
    for (const auto& w : layer) all.push_back(w.get());
  return all;
}

Window* Screen::frontWindow(WindowLayer which) const {
  const Layer& layer = layers_[static_cast<int>(which)];
  for (auto it = layer.rbegin(); it != layer.rend(); ++it)
    if ((*it)->visible()) return it->get();
  return nullptr;
}

Window* Screen::windowAt(Point p) const {
  if (inMenuBar(*this, p)) return nullptr;  // the bar is in front of every window
  const auto all = windowsBackToFront();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->visible() && (*it)->layer() != WindowLayer::Backdrop &&
        (*it)->layer() != WindowLayer::Overlay && (*it)->bounds().contains(p) && !clearAt(**it, p))
      return *it;
  return nullptr;
}

std::optional<WindowId> Screen::takeUpdate() {
  const auto all = windowsBackToFront();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->visible() && (*it)->needsUpdate()) {
      (*it)->validate();
      return (*it)->id();
    }
  }
  return std::nullopt;
}

bool Screen::updatePending() const {
  for (const Window* w : windowsBackToFront())
    if (w->visible() && w->needsUpdate()) return true;
  return false;
}

void Screen::compose() {
  makeSurface();
  wholeOwed_ = false;
  owedParts_.clear();
  ++wholeComposes_;
  surface_.fill(desktopColor_);
  {
    CairoContext cr(surface_);
    composeWindows(cr, windowsBackToFront());
  }
  invertOverlays(Rect{0, 0, surface_.width(), surface_.height()});
}

void Screen::compose(const Rect& area) {
  // The rest of the screen is not as the last present left it: all of it is composed.
  if (wholeOwed_) {
    compose();
    return;
  }
  makeSurface();
  const int left = std::max(area.x, 0), top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, surface_.width());
  const int bottom = std::min(area.y + area.height, surface_.height());
  if (left >= right || top >= bottom) return;
  const std::vector<Window*> windows = windowsBackToFront();
  // An opaque window over all of the area hides the desktop and every window behind it: a window
  // composed over anything gives its own pixel where that pixel is opaque.
  const std::size_t first = copyOpaqueCover(windows, left, top, right, bottom);
  if (first == 0) {
    for (int y = top; y < bottom; ++y)
      std::fill(surface_.row(y) + left, surface_.row(y) + right, desktopColor_);
  }
  surface_.markDirty();
  {
    CairoContext cr(surface_);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_clip(cr);
    composeWindows(cr, windows, first);
  }
  invertOverlays(Rect{left, top, right - left, bottom - top});
}

std::size_t Screen::copyOpaqueCover(const std::vector<Window*>& windows, int left, int top, int right,
                                    int bottom) {
  for (std::size_t i = windows.size(); i-- > 0;) {
    const Window& w = *windows[i];
    if (!w.visible()) continue;
    const Rect b = w.bounds();
    const Surface& s = w.surface();
    const int x = left - b.x, y = top - b.y, width = right - left;
    const bool covers = x >= 0 && y >= 0 && right - b.x <= std::min(b.width, s.width()) &&
                        bottom - b.y <= std::min(b.height, s.height());
    if (!covers) continue;
    // A see-through window over the area is composed over one behind it that is opaque there
    // (the brush ring's clear window over the document's).
    if (windowLook(w).alpha < 1.0) continue;
    std::uint32_t opaque = 0xFF000000u;
    for (int row = 0; row < bottom - top; ++row) {
      const std::uint32_t* from = s.row(y + row) + x;
      std::uint32_t* to = surface_.row(top + row) + left;
      for (int k = 0; k < width; ++k) {
        to[k] = from[k];
        opaque &= from[k];
      }
      if (opaque < 0xFF000000u) break;
    }
    if (opaque >= 0xFF000000u) return i + 1;
  }
  return 0;
}

void Screen::invertOverlays(const Rect& area) {
  bool inverted = false;
  for (Window* w : windowsBackToFront()) {
    if (!w->visible() || w->overlay().empty()) continue;
    const Rect b = w->bounds();
    for (Point p : w->overlay().pixels()) {
      const Point at{b.x + p.x, b.y + p.y};
      // Only where this window is what the screen shows.
      if (!area.contains(at) || windowAt(at) != w) continue;
      surface_.row(at.y)[at.x] ^= 0x00FFFFFFu;
      inverted = true;
    }
  }
  if (!screenOverlay().empty()) {
    for (Point p : screenOverlay().pixels()) {
      if (!area.contains(p) || p.x >= surface_.width() || p.y >= surface_.height()) continue;
      surface_.row(p.y)[p.x] ^= 0x00FFFFFFu;
      inverted = true;
    }
  }
  if (inverted) surface_.markDirty();
}

void Screen::composeWindows(cairo_t* cr, const std::vector<Window*>& windows, std::size_t first) const {
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (std::size_t i = first; i < windows.size(); ++i) {
    Window* w = windows[i];
    if (!w->visible()) continue;
    const Rect b = w->bounds();
    cairo_set_source_surface(cr, w->surface().cairoSurface(), b.x, b.y);
    const double alpha = windowLook(*w).alpha;
    if (alpha >= 1.0) {
      cairo_rectangle(cr, b.x, b.y, b.width, b.height);
      cairo_fill(cr);
    } else {
      cairo_save(cr);
      cairo_rectangle(cr, b.x, b.y, b.width, b.height);
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, alpha);
      cairo_restore(cr);
    }
  }
  // The menu bar goes on last, in front of every window.
  if (menuBarShown()) drawMenuBar(cr, width(), menuBarHilite());
}

}  // namespace platform
