/*
 * Polls the pointer and hides, restores, activates or deactivates registered objects according to
 * the rectangles they occupy. The timer's tick calls `ProcessMousePosition`, which reads the
 * pointer once and hands it to the routine for the current mode. An object must register before
 * its region is set, because a region for an unknown object is dropped. Hide mode marks the
 * entries it hides, and `RestoreHiddenObjects` later works from those marks.
 */
#include "framework/MouseOverTracker.h"

#include "framework/controls/CallDispatcher.h"
#include "framework/mac/MacMouseOverTracker.h"

namespace Vonti::Tessary::Framework {
namespace {

constexpr long kTrackingInterval = 100;  // milliseconds

std::unique_ptr<MouseOverTracker>& TheTracker() {
  static std::unique_ptr<MouseOverTracker> tracker;
  return tracker;
}

}  // namespace

MouseOverTracker& MouseOverTracker::Instance() {
  // The reference matters: the assignment below must fill the holder itself, which is empty at
  // first and again after `ResetInstance`.
  auto& tracker = TheTracker();
  if (!tracker) tracker = std::make_unique<Mac::MouseOverTracker>();
  return *tracker;
}

void MouseOverTracker::ResetInstance() { TheTracker().reset(); }

MouseOverTracker* MouseOverTracker::Existing() { return TheTracker().get(); }

// It ticks through a stroke too: that is when it hides the palettes under the brush.
MouseOverTracker::MouseOverTracker() : timer_(*this, kTrackingInterval, true) {}

MouseOverTracker::~MouseOverTracker() = default;

MouseOverTracker::TrackedObjectData* MouseOverTracker::find(const IMouseTrackedObject& object) {
  for (TrackedObjectData& entry : objects_)
    if (entry.object == &object) return &entry;
  return nullptr;
}

void MouseOverTracker::Register(IMouseTrackedObject& object) { objects_.push_back({&object, Rect(), false}); }

void MouseOverTracker::UnRegister(IMouseTrackedObject& object) {
  for (auto it = objects_.begin(); it != objects_.end(); ++it) {
    if (it->object == &object) {
      objects_.erase(it);
      // Erasing invalidates the iterator, so the loop must end here; a second entry of the same
      // object stays.
      return;
    }
  }
}

void MouseOverTracker::SetOccupiedRegion(IMouseTrackedObject& object, const Rect& region) {
  if (TrackedObjectData* entry = find(object)) entry->region = region;
}

void MouseOverTracker::ProcessMousePosition() {
  const Point p = GetMousePosition();
  if (mode_ == kHide) ProcessHideMode(p);
  else if (mode_ == kActivate) ProcessActivateDeactivate(p);
}

void MouseOverTracker::ProcessHideMode(const Point& p) {
  for (TrackedObjectData& entry : objects_) {
    if (!entry.object->IsVisible() || !IsPointInRect(p, entry.region)) continue;
    entry.object->Hide();
    // An object that was already hidden for another reason never gets this far, so the restore
    // leaves it alone.
    entry.hiddenByTracker = true;
  }
}

void MouseOverTracker::ProcessActivateDeactivate(const Point& p) {
  bool activated = false;
  for (TrackedObjectData& entry : objects_) {
    IMouseTrackedObject& object = *entry.object;
    if (!object.IsVisible()) continue;
    if (!IsPointInRect(p, entry.region)) {
      if (object.IsActivated()) object.Deactivate();
    } else if (!activated && !object.IsActivated()) {
      object.Activate();
      // At most one object is activated per pass; one that was already active does not use up the
      // turn.
      activated = true;
    }
  }
}

void MouseOverTracker::RestoreHiddenObjects() {
  SuspendAnimation();
  for (TrackedObjectData& entry : objects_) {
    if (!entry.hiddenByTracker) continue;
    entry.object->RestoreVisibility();
    entry.hiddenByTracker = false;
  }
  ResumeAnimation();
}

bool MouseOverTracker::IsMouseDownOnObject(const IMouseTrackedObject&) const {
  if (!IsLeftMouseButtonDown()) return false;
  const Point p = GetMousePosition();
  for (const TrackedObjectData& entry : objects_)
    if (IsPointInRect(p, entry.region)) return true;
  return false;
}

bool MouseOverTracker::IsPointInRect(const Point& p, const Rect& r) const {
  // A region at x 10 with width 20 takes in 10 to 30, both ends included.
  return r.x <= p.x && p.x <= r.x + r.width && r.y <= p.y && p.y <= r.y + r.height;
}

}  // namespace Vonti::Tessary::Framework
