/*
 * Holds events in arrival order between whoever posts them and the loop that takes them by mask.
 * Posting stamps the time, lets the tap veto or alter a pointer event, then updates the remembered
 * pointer, modifiers and held keys before queuing. Those memories follow posting, not taking, so
 * they can run ahead of what the loop has seen.
 */
#include "base/EventQueue.h"

#include "base/Clock.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

bool matches(const Event& e, EventMask mask) { return (mask & maskOf(e.type)) != 0; }

bool isPointer(EventType t) {
  return t == EventType::MouseDown || t == EventType::MouseUp || t == EventType::MouseMoved;
}

bool carriesModifiers(EventType t) {
  return isPointer(t) || t == EventType::KeyDown || t == EventType::KeyUp || t == EventType::AutoKey;
}

}  // namespace

EventTap* EventQueue::setTap(EventTap* tap) { return std::exchange(tap_, tap); }

void EventQueue::postProximity(const TabletProximity& proximity) {
  if (tap_) tap_->tapProximity(proximity);
}

void EventQueue::post(Event event) {
  event.when = clock().ticks();
  if (isPointer(event.type)) {
    // The tap sees the time the queued event will carry.
    if (tap_ && !tap_->tapPointer(event)) return;
    // Read after the tap, which may have altered the event; a dropped one leaves these values as
    // they were.
    lastPointer_ = event.where;
    lastButtons_ = event.buttons;
  }
  // Other kinds, such as Update, leave the modifiers alone; their default 0 would wipe out keys
  // still held.
  if (carriesModifiers(event.type)) lastModifiers_ = event.modifiers;
  if (event.type == EventType::KeyDown || event.type == EventType::AutoKey) heldKeys_.insert(event.keyCode);
  if (event.type == EventType::KeyUp) heldKeys_.erase(event.keyCode);
  events_.push_back(event);
}

std::optional<Event> EventQueue::take(EventMask mask) {
  auto it = std::find_if(events_.begin(), events_.end(), [mask](const Event& e) { return matches(e, mask); });
  if (it == events_.end()) return std::nullopt;
  Event e = *it;
  events_.erase(it);
  return e;
}

std::optional<Event> EventQueue::takeFirst(EventMask mask, const std::function<bool(const Event&)>& accept) {
  auto it = std::find_if(events_.begin(), events_.end(),
                         [&](const Event& e) { return matches(e, mask) && accept(e); });
  if (it == events_.end()) return std::nullopt;
  Event e = *it;
  events_.erase(it);
  return e;
}

// The pointer holds until the next removal: erasing from a deque can invalidate it, posting at the
// end does not.
const Event* EventQueue::peek(EventMask mask) const {
  auto it = std::find_if(events_.begin(), events_.end(), [mask](const Event& e) { return matches(e, mask); });
  return it == events_.end() ? nullptr : &*it;
}

void EventQueue::flush(EventMask mask) {
  std::erase_if(events_, [mask](const Event& e) { return matches(e, mask); });
}

Event EventQueue::nullEvent() const {
  Event e;
  e.type = EventType::Null;
  e.when = clock().ticks();
  e.where = lastPointer_;
  e.modifiers = lastModifiers_;
  return e;
}

}  // namespace platform
