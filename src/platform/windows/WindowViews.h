#pragma once
// What a window keeps for the views in it: its own event handlers, the control that has the
// keyboard focus, the tracking regions whose entering and leaving it reports, the count of
// quick successive presses, and the program's object that answers what no handler took.
// ViewDispatch.h drives it.

#include "base/Geometry.h"
#include "platform/events/EventTargets.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Two presses make a double click when the second comes within this many ticks of the first
// and within this many pixels of it on either axis.
constexpr std::uint64_t kDoubleClickTicks = 30;
constexpr int kDoubleClickSlop = 4;

struct TrackingRegion {
  TrackingRegionId id = 0;
  Rect area;  // content coordinates
  std::uint32_t signature = 0;
  std::uint32_t ident = 0;
  bool inside = false;  // the pointer was inside when last followed
};

class WindowViews {
 public:
  EventTarget& eventTarget() { return target_; }

  Control* focus() const { return focus_; }
  void setFocus(Control* control) { focus_ = control; }

  // A region the window follows the pointer over, reporting entered and exited events for it.
  TrackingRegionId addTrackingRegion(Rect area, std::uint32_t signature, std::uint32_t ident);
  // Unknown ids are ignored.
  void releaseTrackingRegion(TrackingRegionId id);
  const TrackingRegion* trackingRegion(TrackingRegionId id) const;
  std::vector<TrackingRegion>& trackingRegions() { return regions_; }

  // The press's place in a run of quick presses at one spot: 1 for a single click, 2 for a
  // double click, and so on.
  int countClick(Point where, std::uint64_t whenTicks);

  // The program's object for the window, last in the chain; empty when none answers.
  std::function<int(UiEvent&)> objectHandler;

  // A control that goes loses the focus without being told.
  void forget(const Control* control) {
    if (focus_ == control) focus_ = nullptr;
  }

 private:
  EventTarget target_;
  Control* focus_ = nullptr;
  std::vector<TrackingRegion> regions_;
  bool pressed_ = false;
  Point lastPress_;
  std::uint64_t lastPressTicks_ = 0;
  int clickCount_ = 0;
};

}  // namespace platform
