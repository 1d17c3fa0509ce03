/*
 * Lays out a scroll bar from its bounds alone, maps between the value and the thumb's place, and
 * runs the press that moves it. The arrow, track and thumb rectangles are computed afresh at each
 * call, so hit testing, dragging and drawing agree without stored geometry. track finds the part
 * under the press, keeps it in held_ so that draw shows it pressed, and calls the action. For
 * arrows and pages the action has to change the value itself; a thumb drag sets it beforehand.
 */
#include "platform/controls/ScrollBar.h"

#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/UpdateRegion.h"
#include "platform/windows/Window.h"

#include <algorithm>
#include <cmath>

namespace platform {

ScrollBar::ScrollBar(Rect bounds) : Control(bounds), vertical_(bounds.width < bounds.height) {}

void ScrollBar::setValue(int value) { value_ = std::clamp(value, minimum_, maximum_); }

void ScrollBar::setMinimum(int minimum) {
  minimum_ = minimum;
  // The maximum is raised before the value is set again, because std::clamp needs its lower bound
  // not to exceed the upper.
  maximum_ = std::max(maximum_, minimum_);
  setValue(value_);
}

void ScrollBar::setMaximum(int maximum) {
  maximum_ = std::max(maximum, minimum_);
  setValue(value_);
}

int ScrollBar::thickness() const { return vertical_ ? bounds().width : bounds().height; }

Rect ScrollBar::upArrowRect() const {
  const Rect b = bounds();
  // On a short bar the arrows shrink to half its length each: 16 wide and 20 tall gives two arrows
  // of 10 and a track of 0.
  const int side = std::min(thickness(), (vertical_ ? b.height : b.width) / 2);
  return vertical_ ? Rect{b.x, b.y, b.width, side} : Rect{b.x, b.y, side, b.height};
}

Rect ScrollBar::downArrowRect() const {
  const Rect b = bounds();
  const int side = std::min(thickness(), (vertical_ ? b.height : b.width) / 2);
  return vertical_ ? Rect{b.x, b.y + b.height - side, b.width, side}
                   : Rect{b.x + b.width - side, b.y, side, b.height};
}

Rect ScrollBar::trackRect() const {
  const Rect up = upArrowRect(), down = downArrowRect();
  return vertical_ ? Rect{up.x, up.y + up.height, up.width, down.y - (up.y + up.height)}
                   : Rect{up.x + up.width, up.y, down.x - (up.x + up.width), up.height};
}

Rect ScrollBar::thumbRect() const {
  const Rect t = trackRect();
  const int length = vertical_ ? t.height : t.width;
  // Widened before subtracting, since the distance between two ints may not fit in an int.
  const long long range = (long long)maximum_ - minimum_;
  // A track shorter than the smallest thumb must leave here, as the clamp below would get a lower
  // bound above its upper one.
  if (range <= 0 || length < kSmallestThumb) return Rect{};
  // The thumb's share of the track is the view's share of everything there is to see.
  const double share = viewSize_ > 0 ? double(viewSize_) / double(viewSize_ + range) : 0.0;
  // With a track of 200, a view of 50 and a range of 150 the share is 50 / 200, so the thumb is 50
  // long and travels 150. A value 75 above the minimum then puts it 75 along.
  const int thumb = std::clamp(int(std::lround(share * length)), kSmallestThumb, length);
  const int travel = length - thumb;
  const int offset = int(std::lround(double(value_ - minimum_) / double(range) * travel));
  return vertical_ ? Rect{t.x, t.y + offset, t.width, thumb} : Rect{t.x + offset, t.y, thumb, t.height};
}

// The inverse of the offset in thumbRect. With the track starting at 20, a travel of 100 and
// values 0 to 10, a leading edge at 45 is a quarter of the way, 2.5, which rounds to 3. A thumb
// that fills the track has no travel and leaves the value alone.
int ScrollBar::valueForThumbAt(int leading) const {
  const Rect t = trackRect(), thumb = thumbRect();
  const int start = vertical_ ? t.y : t.x;
  const int travel = (vertical_ ? t.height - thumb.height : t.width - thumb.width);
  if (travel <= 0) return value_;
  const double fraction = std::clamp(double(leading - start) / travel, 0.0, 1.0);
  return minimum_ + int(std::lround(fraction * (double(maximum_) - minimum_)));
}

ControlPart ScrollBar::hitPart(Point p) const {
  if (!bounds().contains(p)) return 0;
  if (upArrowRect().contains(p)) return kUpArrow;
  if (downArrowRect().contains(p)) return kDownArrow;
  const Rect thumb = thumbRect();
  if (rectEmpty(thumb)) return 0;  // nothing to scroll: the track is inactive
  if (thumb.contains(p)) return kThumb;
  return along(p) < (vertical_ ? thumb.y : thumb.x) ? kPageUp : kPageDown;
}

ControlPart ScrollBar::track(Backend& backend, Window& window, Point contentPoint) {
  const ControlPart part = hitPart(contentPoint);
  if (part == 0) return 0;
  const Rect content = contentRect(window);
  const Point origin{content.x - window.bounds().x, content.y - window.bounds().y};
  auto toContent = [&](Point screen) { return Point{screen.x - content.x, screen.y - content.y}; };
  auto redraw = [&] {
    draw(window.surface(), origin);
    backend.present();
  };
  held_ = part;
  // The trackers work in screen coordinates while hit testing works in content coordinates, so the
  // start is converted here and each reported point back again by toContent.
  const Point start{contentPoint.x + content.x, contentPoint.y + content.y};
  if (part == kThumb) {
    const Rect thumb = thumbRect();
    // How far into the thumb the press fell; taking it off each later position keeps the thumb
    // from jumping its edge to the pointer.
    const int grip = along(contentPoint) - (vertical_ ? thumb.y : thumb.x);
    redraw();
    trackMouse(backend, start, [&](Point screen) {
      const int next = valueForThumbAt(along(toContent(screen)) - grip);
      if (next == value_) return;
      value_ = next;
      if (action) action(*this, kThumb);
      redraw();
    });
  } else {
    // Arrows and pages act only while the pointer stays on the part pressed.
    trackMouseWhileHeld(backend, start, kRepeatTicks, [&](Point screen) {
      // The part is looked up again at each repeat, so once the action has brought the thumb under
      // the pointer, paging stops there.
      const bool on = hitPart(toContent(screen)) == part;
      if (on && action) action(*this, part);
      held_ = on ? part : 0;
      redraw();
    });
  }
  held_ = 0;
  redraw();
  return part;
}

static void fillRect(cairo_t* cr, const Rect& r, double grey) {
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

// A triangle pointing up (or left) for the first arrow, down (or right) for the second.
static void drawArrow(cairo_t* cr, const Rect& r, bool vertical, bool first, bool pressed) {
  fillRect(cr, r, pressed ? 0.55 : 0.82);
  const double cx = r.x + r.width / 2.0, cy = r.y + r.height / 2.0;
  const double s = std::min(r.width, r.height) * 0.25;
  // The sign flips the triangle about its centre: -1 puts the tip towards the top or left, 1
  // towards the bottom or right.
  const double d = first ? -1.0 : 1.0;
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  if (vertical) {
    cairo_move_to(cr, cx, cy + d * s);
    cairo_line_to(cr, cx - s, cy - d * s);
    cairo_line_to(cr, cx + s, cy - d * s);
  } else {
    cairo_move_to(cr, cx + d * s, cy);
    cairo_line_to(cr, cx - d * s, cy - s);
    cairo_line_to(cr, cx - d * s, cy + s);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

void ScrollBar::draw(Surface& surface, Point origin) {
  CairoContext cr(surface);
  cairo_translate(cr, origin.x, origin.y);
  const Rect b = bounds();
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  cairo_clip(cr);
  fillRect(cr, trackRect(), held_ == kPageUp || held_ == kPageDown ? 0.78 : 0.9);
  drawArrow(cr, upArrowRect(), vertical_, true, held_ == kUpArrow);
  drawArrow(cr, downArrowRect(), vertical_, false, held_ == kDownArrow);
  const Rect thumb = thumbRect();
  if (!rectEmpty(thumb))
    fillRect(cr, Rect{thumb.x + 2, thumb.y + 2, thumb.width - 4, thumb.height - 4},
             held_ == kThumb ? 0.45 : 0.62);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_set_line_width(cr, 1.0);
  cairo_rectangle(cr, b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1);
  cairo_stroke(cr);
}

}  // namespace platform
