#pragma once
// The parts of the screen asked to be shown since the last frame: a few rectangles, kept apart
// while they lie apart (a stroke's dabs and the brush ghost far from them) and joined when they
// meet, so that a frame shows what changed and little else.

#include "base/Geometry.h"

#include <cstddef>
#include <vector>

namespace platform {

class PendingAreas {
 public:
  // More rectangles than this are joined into their bounds: each one shown costs a call.
  static constexpr std::size_t kMaxRects = 8;

  // Adds `area`, clipped to a screen of `width` x `height`; an empty one adds nothing.
  void add(const Rect& area, int width, int height);
  bool empty() const { return rects_.empty(); }
  const std::vector<Rect>& rects() const { return rects_; }
  void clear() { rects_.clear(); }

 private:
  std::vector<Rect> rects_;
};

// The smallest rectangle holding both.
Rect boundsOf(const Rect& a, const Rect& b);

}  // namespace platform
