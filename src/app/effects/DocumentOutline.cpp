/*
 * Converts between document points and screen points for the current edit area and draws the
 * outline on its window's overlay. Points pass through 16.16 fixed point on their way to and from
 * the edit area's own mapping. Drawing and hit testing share that mapping, so a handle is hit
 * where it was drawn.
 */
#include "app/effects/DocumentOutline.h"

#include <cmath>

#include "app/dialogs/DialogServices.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "shapes/ShapeBounds.h"

namespace {

// The half added before truncating rounds a non-negative value to the nearest 1/65536: 1.5 becomes
// 98304.
int32_t ToFixed(double v) { return int32_t(std::trunc(v * 65536.0 + 0.5)); }

}  // namespace

Rect outlined_rect(canvas* doc) {
  Rect u{};
  // A failed call and an empty or inverted union both fall back to the document. Rect runs top,
  // left, bottom, right, hence height before width.
  if (!calculate_union_floater_rect(&u) || u.bottom <= u.top || u.right <= u.left)
    u = Rect{0, 0, doc->height, doc->width};
  return u;
}

DocumentOutline::DocumentOutline() : area_(TsryEditArea::GetCurrent()) {
  // An edit area without a window counts as none, so the other methods test only area_ before
  // using its window.
  if (area_ && !area_->GetWindow()) area_ = nullptr;
}

platform::Point DocumentOutline::Window(outline_point p) const {
  int32_t fixed[2] = {ToFixed(p.x), ToFixed(p.y)};
  Point w{};
  area_->picture_fixed_to_window_point(fixed, &w);
  // The edit area's Point holds the vertical part first, platform::Point the horizontal, so the
  // two are swapped here.
  return platform::Point{w.h, w.v};
}

void DocumentOutline::Invert(std::vector<outline_point> const& corners,
                             std::vector<outline_point> const& handles) {
  if (!area_) return;
  platform::Window* window = area_->GetWindow();
  Rect image = area_->GetImageRect();
  clip_image_area(*area_, &image);
  platform::Point const origin = platform::contentOrigin(*window);
  platform::Rect const clip{origin.x + image.left, origin.y + image.top, image.right - image.left,
                            image.bottom - image.top};
  for (outline_point const& h : handles) {
    platform::Point const w = Window(h);
    // Five one-pixel rows, each from x - 2 to x + 2, make up the square.
    for (int dy = -2; dy <= 2; ++dy) {
      int const y = origin.y + w.y + dy;
      window->overlay().drawPolyline({{origin.x + w.x - 2, y}, {origin.x + w.x + 2, y}}, false, clip);
    }
  }
  std::vector<platform::Point> line;
  for (outline_point const& c : corners) {
    platform::Point const w = Window(c);
    line.push_back({origin.x + w.x, origin.y + w.y});
  }
  window->overlay().drawPolyline(line, true, clip);
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

bool DocumentOutline::InContent(platform::Point screen) const {
  return area_ && platform::contentRect(*area_->GetWindow()).contains(screen);
}

outline_point DocumentOutline::PictureAt(platform::Point screen) const {
  if (!area_) return {};
  platform::Rect const content = platform::contentRect(*area_->GetWindow());
  Point local{short(screen.y - content.y), short(screen.x - content.x)};
  int32_t fixed[2] = {0, 0};
  area_->window_point_to_picture_fixed(&local, fixed);
  return {fixed[0] / 65536.0, fixed[1] / 65536.0};
}

bool DocumentOutline::OnHandle(outline_point handle, platform::Point screen) const {
  if (!area_) return false;
  platform::Rect const content = platform::contentRect(*area_->GetWindow());
  platform::Point const w = Window(handle);
  int const x = screen.x - content.x, y = screen.y - content.y;
  // The half-open test matches the drawn square: with w.x at 100 it accepts 98 to 102.
  return x >= w.x - 2 && x < w.x + 3 && y >= w.y - 2 && y < w.y + 3;
}

platform::ModalFilter DocumentOutline::PressFilter(std::function<void(platform::Point screen)> drag) const {
  return PressEventFilter([drag = std::move(drag)](platform::Event const& e) { drag(e.where); });
}

platform::ModalFilter DocumentOutline::PressEventFilter(
    std::function<void(platform::Event const&)> drag) const {
  platform::ModalFilter const keys = StandardModalFilter();
  // The filter holds `this`, so the outline must outlive it; `drag` is moved in and belongs to the
  // filter.
  return [this, keys, drag = std::move(drag)](platform::Dialog& d, platform::Event& e, int& hit) {
    if (e.type == platform::EventType::MouseDown && InContent(e.where) &&
        !platform::contentRect(d.window()).contains(e.where)) {
      drag(e);
      hit = 0;
      return true;
    }
    return keys(d, e, hit);
  };
}
