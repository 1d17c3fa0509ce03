/*
 * Stateless tests on points, ticks and rectangles; the caller keeps the previous press and passes
 * it in.
 */
#include "docwindow/layertools/LayerPointerRules.h"

#include <cstdlib>

bool is_double_click(PointerPress const& previous, std::uint64_t ticks, Point at,
                     std::uint64_t double_ticks) {
  // Ticks are unsigned, so an earlier time is ruled out before the subtraction can wrap.
  if (!previous.known || ticks < previous.ticks || ticks - previous.ticks > double_ticks) return false;
  return std::abs(at.h - previous.at.h) <= kDoubleClickReach &&
         std::abs(at.v - previous.at.v) <= kDoubleClickReach;
}

bool left_dead_zone(Point press, Point at) {
  // Exactly 5 pixels off on both axes is still inside; 6 on either axis is out.
  return std::abs(at.h - press.h) > kDragDeadZone || std::abs(at.v - press.v) > kDragDeadZone;
}

AltPress alt_press(bool copy, bool floated_copy, bool floating_on_layer) {
  if (!copy || floated_copy) return AltPress::kNothing;
  return floating_on_layer ? AltPress::kImprint : AltPress::kDuplicate;
}

bool band_selects(Point a, Point b) {
  return std::abs(a.h - b.h) >= kRubberBandMinimum || std::abs(a.v - b.v) >= kRubberBandMinimum;
}

bool rects_touch(Rect const& a, Rect const& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
