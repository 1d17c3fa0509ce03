/*
 * Gives out tracking regions under ids from one counter that all windows share, and counts runs of
 * quick presses.
 */
#include "platform/windows/WindowViews.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {
TrackingRegionId gNextRegion = 1;
}

TrackingRegionId WindowViews::addTrackingRegion(Rect area, std::uint32_t signature, std::uint32_t ident) {
  regions_.push_back(TrackingRegion{gNextRegion++, area, signature, ident, false});
  return regions_.back().id;
}

void WindowViews::releaseTrackingRegion(TrackingRegionId id) {
  std::erase_if(regions_, [&](const TrackingRegion& r) { return r.id == id; });
}

const TrackingRegion* WindowViews::trackingRegion(TrackingRegionId id) const {
  for (const TrackingRegion& r : regions_)
    if (r.id == id) return &r;
  return nullptr;
}

// A press is compared with the one before it, not with the first of its run: presses at ticks 0,
// 25 and 50 on one spot count 1, 2, 3. An earlier tick than the last starts a new run, which also
// keeps the unsigned subtraction from wrapping.
int WindowViews::countClick(Point where, std::uint64_t whenTicks) {
  const bool quick = pressed_ && whenTicks >= lastPressTicks_ &&
                     whenTicks - lastPressTicks_ <= kDoubleClickTicks &&
                     std::abs(where.x - lastPress_.x) <= kDoubleClickSlop &&
                     std::abs(where.y - lastPress_.y) <= kDoubleClickSlop;
  clickCount_ = quick ? clickCount_ + 1 : 1;
  pressed_ = true;
  lastPress_ = where;
  lastPressTicks_ = whenTicks;
  return clickCount_;
}

}  // namespace platform
