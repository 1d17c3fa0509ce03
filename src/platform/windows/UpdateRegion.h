#pragma once
// The part of a window that waits to be drawn, kept as a short list of
// rectangles in the window's surface coordinates. A rectangle inside another is
// not kept twice; past a handful the list collapses into their bounding box,
// since drawing a little more costs less than walking many pieces.

#include "base/Geometry.h"

#include <cstddef>
#include <vector>

namespace platform {

bool rectEmpty(const Rect& r);
Rect rectIntersection(const Rect& a, const Rect& b);
Rect rectUnion(const Rect& a, const Rect& b);
bool rectContainsRect(const Rect& outer, const Rect& inner);

class UpdateRegion {
 public:
  static constexpr std::size_t kMostRects = 16;

  void add(const Rect& r);
  void clear() { rects_.clear(); }
  // Takes the part inside `r` out (pieces of rectangles that cross its edges stay).
  void subtract(const Rect& r);
  // Moves the part inside `clip` by (dx, dy) and keeps only what lands inside `clip`;
  // the rest of the region stays where it is.
  void offsetWithin(const Rect& clip, int dx, int dy);

  bool empty() const { return rects_.empty(); }
  const std::vector<Rect>& rects() const { return rects_; }
  Rect bounds() const;
  bool intersects(const Rect& r) const;

 private:
  std::vector<Rect> rects_;
};

}  // namespace platform
