/*
 * Works edge by edge on 16-bit rectangles, changing the second one in place and narrowing each sum
 * back to short. Nothing here normalises a rectangle whose edges have crossed.
 */
#include "raster/math/RectFunctions.h"

#include <algorithm>

bool rects_overlap(Rect const& a, Rect const& b) {
  return a.top < b.bottom && a.bottom > b.top && a.left < b.right && a.right > b.left;
}

void offset_rect(Rect& r, short dh, short dv) {
  r.left = short(r.left + dh);
  r.right = short(r.right + dh);
  r.top = short(r.top + dv);
  r.bottom = short(r.bottom + dv);
}

void inset_rect(Rect& r, short dh, short dv) {
  r.left = short(r.left + dh);
  r.right = short(r.right - dh);
  r.top = short(r.top + dv);
  r.bottom = short(r.bottom - dv);
}

void merge_rect(Rect const& a, Rect& b) {
  b.top = std::min(a.top, b.top);
  b.left = std::min(a.left, b.left);
  b.bottom = std::max(a.bottom, b.bottom);
  b.right = std::max(a.right, b.right);
}

void intersect_rect(Rect const& a, Rect& b) {
  b.top = std::max(a.top, b.top);
  b.left = std::max(a.left, b.left);
  b.bottom = std::min(a.bottom, b.bottom);
  b.right = std::min(a.right, b.right);
}

namespace {

// Both ends are excluded, so a limit edge that merely touches the rectangle, or lies beyond it,
// moves nothing.
bool inside(short edge, short low, short high) { return edge > low && edge < high; }

}  // namespace

void parallel_clip_rect(Rect& r, Rect& s, Rect const& limit) {
  if (inside(limit.top, r.top, r.bottom)) {
    // s moves first, because the distance needs the old r.top: with r.top 0, limit.top 3 and s.top
    // 100, s.top becomes 103. Distances are copied unscaled, so r and s should share one scale.
    s.top = short(s.top + (limit.top - r.top));
    r.top = limit.top;
  }
  if (inside(limit.left, r.left, r.right)) {
    s.left = short(s.left + (limit.left - r.left));
    r.left = limit.left;
  }
  if (inside(limit.bottom, r.top, r.bottom)) {
    s.bottom = short(s.bottom - (r.bottom - limit.bottom));
    r.bottom = limit.bottom;
  }
  if (inside(limit.right, r.left, r.right)) {
    s.right = short(s.right - (r.right - limit.right));
    r.right = limit.right;
  }
}
