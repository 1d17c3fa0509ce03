/*
 * Keeps the rectangles as given, unmerged, so each query scans the list and an empty region meets
 * and contains nothing.
 */
#include "picture/display/BandImagingRegion.h"

#include <algorithm>

#include "picture/records/RectOps.h"

void PixelRegion::Add(Rect const& r) {
  if (r.top < r.bottom && r.left < r.right) rects_.push_back(r);
}

bool PixelRegion::Meets(Rect const& r) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](Rect const& k) { return sect_rect(k, r, nullptr); });
}

bool PixelRegion::Contains(short v, short h) const {
  // Bottom and right are exclusive: left 0 and right 10 hold columns 0 to 9.
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](Rect const& k) { return v >= k.top && v < k.bottom && h >= k.left && h < k.right; });
}

Rect PixelRegion::Bounds() const {
  if (rects_.empty()) return Rect{0, 0, 0, 0};
  Rect b = rects_.front();
  for (Rect const& r : rects_) b = union_rect(b, r);
  return b;
}
