#include "platform/windows/Window.h"

#include <algorithm>
#include <cstring>

namespace platform {

Window::Window(WindowId id, WindowLayer layer, std::string title, Rect bounds, bool visible)
    : id_(id),
      layer_(layer),
      title_(std::move(title)),
      bounds_{bounds.x, bounds.y, std::max(1, bounds.width), std::max(1, bounds.height)},
      visible_(visible),
      closeBox_(layer != WindowLayer::Modal),
      growBox_(layer == WindowLayer::Document) {
  overlay_.resize(bounds_.width, bounds_.height);
  if (visible_) invalidate();
}

void Window::paintWhenRead(std::function<void()> paint) {
  owedPaints_.clear();
  if (paint) owedPaints_.push_back(std::move(paint));
}

void Window::paintOverWhenRead(std::function<void()> paint) {
  if (!paint) return;
  // A window nobody reads for long keeps only a few paints waiting.
  constexpr std::size_t kMostOwed = 16;
  if (owedPaints_.size() >= kMostOwed) payOwedPaintsNow();
  owedPaints_.push_back(std::move(paint));
}

void Window::payOwedPaintsNow() const {
  // Taken first: a paint that reads the surface itself finds nothing owed, and one it owes
  // anew waits for the next read.
  std::vector<std::function<void()>> owed;
  owed.swap(owedPaints_);
  for (const auto& paint : owed) paint();
}

void Window::invalidate() { updateRegion_.add(Rect{0, 0, bounds_.width, bounds_.height}); }

void Window::invalidate(const Rect& surfaceRect) {
  updateRegion_.add(rectIntersection(surfaceRect, Rect{0, 0, bounds_.width, bounds_.height}));
}

void Window::scrollRect(const Rect& surfaceRect, int dx, int dy) {
  const Rect area = rectIntersection(surfaceRect, Rect{0, 0, bounds_.width, bounds_.height});
  if (rectEmpty(area) || (dx == 0 && dy == 0)) return;
  payOwedPaints();  // what moves is what would have been read
  const Rect moved = rectIntersection(Rect{area.x + dx, area.y + dy, area.width, area.height}, area);
  if (!rectEmpty(moved)) {
    // Rows are copied in the order that never reads a row already overwritten.
    const int width = moved.width;
    const int srcX = moved.x - dx;
    Surface& surface = pixels();
    auto copyRow = [&](int y) {
      std::uint32_t* row = surface.row(y);
      const std::uint32_t* src = surface.row(y - dy) + srcX;
      std::memmove(row + moved.x, src, std::size_t(width) * sizeof(std::uint32_t));
    };
    if (dy > 0)
      for (int y = moved.y + moved.height - 1; y >= moved.y; --y) copyRow(y);
    else
      for (int y = moved.y; y < moved.y + moved.height; ++y) copyRow(y);
    surface.markDirty();
  }
  updateRegion_.offsetWithin(area, dx, dy);
  // The vacated part: what of `area` the moved pixels no longer cover.
  UpdateRegion vacated;
  vacated.add(area);
  vacated.subtract(moved);
  for (const Rect& r : vacated.rects()) updateRegion_.add(r);
}

Control& Window::addControl(std::unique_ptr<Control> control) {
  control->setWindow(this);
  controls_.push_back(std::move(control));
  return *controls_.back();
}

void Window::removeControl(const Control* control) {
  views_.forget(control);
  std::erase_if(controls_, [&](const std::unique_ptr<Control>& held) { return held.get() == control; });
}

Control* Window::controlAt(Point contentPoint) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->shown() && (*it)->bounds().contains(contentPoint)) return it->get();
  return nullptr;
}

void Window::drawControls(Point origin) {
  payOwedPaints();
  for (auto& control : controls_)
    if (control->shown()) control->draw(pixels(), origin);
}

void Window::moveTo(Point topLeft) {
  bounds_.x = topLeft.x;
  bounds_.y = topLeft.y;
}

void Window::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == bounds_.width && height == bounds_.height) return;
  // Until something reads the pixels, a new size is only a number.
  surface_ = Surface();
  look_ = WindowLook{};
  owedPaints_.clear();  // they were for the pixels just dropped; the update draws the new ones
  overlay_.resize(width, height);
  bounds_.width = width;
  bounds_.height = height;
  updateRegion_.clear();  // the old pieces no longer mean anything on the new surface
  invalidate();
}

void Window::setVisible(bool visible) {
  if (visible && !visible_) invalidate();
  visible_ = visible;
}

}  // namespace platform
