#include "platform/backends/PendingAreas.h"

#include <algorithm>

namespace platform {
namespace {

// Overlapping or edge to edge: shown as one, they cost no more pixels than apart.
bool meet(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

Rect boundsOf(const Rect& a, const Rect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return Rect{left, top, right - left, bottom - top};
}

void PendingAreas::add(const Rect& area, int width, int height) {
  const int left = std::max(area.x, 0), top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, width);
  const int bottom = std::min(area.y + area.height, height);
  if (left >= right || top >= bottom) return;
  Rect joined{left, top, right - left, bottom - top};
  // Whatever the new rectangle meets joins it, and what the joined one then meets, until none does.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      if (!meet(rects_[i], joined)) continue;
      joined = boundsOf(rects_[i], joined);
      rects_.erase(rects_.begin() + std::ptrdiff_t(i));
      grew = true;
      break;
    }
  }
  rects_.push_back(joined);
  if (rects_.size() > kMaxRects) {
    Rect all = rects_.front();
    for (const Rect& r : rects_) all = boundsOf(all, r);
    rects_.assign(1, all);
  }
}

}  // namespace platform
