/*
 * Keeps a window's bounds and surface the same size and asks for an update when its content has to
 * be drawn again. Sizes are raised to at least 1 because Surface throws on smaller ones.
 */
#include "platform/Window.h"

#include <algorithm>

namespace platform {

Window::Window(WindowId id, WindowLayer layer, std::string title, Rect bounds, bool visible)
    : id_(id),
      layer_(layer),
      title_(std::move(title)),
      bounds_{bounds.x, bounds.y, std::max(1, bounds.width), std::max(1, bounds.height)},
      visible_(visible),
      needsUpdate_(visible),
      closeBox_(layer != WindowLayer::Modal),
      growBox_(layer == WindowLayer::Document),
      surface_(bounds_.width, bounds_.height) {}

void Window::moveTo(Point topLeft) {
  bounds_.x = topLeft.x;
  bounds_.y = topLeft.y;
}

void Window::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == bounds_.width && height == bounds_.height) return;
  // Made before the bounds change, so if this throws the window keeps its old size and surface.
  surface_ = Surface(width, height);
  bounds_.width = width;
  bounds_.height = height;
  invalidate();
}

void Window::setVisible(bool visible) {
  if (visible && !visible_) invalidate();
  visible_ = visible;
}

}  // namespace platform
