#pragma once
// First-in first-out queue of events; taking with a mask leaves the others in order.
// Used from the main thread only.

#include "base/Event.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <set>

namespace platform {

// Sees every pointer event before it is queued, already stamped with its
// time, and every proximity change of a tablet (which is not queued).
class EventTap {
 public:
  virtual ~EventTap() = default;
  // False drops the event.
  virtual bool tapPointer(Event& event) = 0;
  virtual void tapProximity(const TabletProximity& proximity) = 0;
};

class EventQueue {
 public:
  // Puts a tap in place (null removes it); returns the one it replaces.
  EventTap* setTap(EventTap* tap);
  EventTap* tap() const { return tap_; }
  // Hands a tablet's proximity change to the tap; without a tap it is lost.
  void postProximity(const TabletProximity& proximity);

  // Queues an event, stamping its time in ticks; remembers the pointer
  // position and modifiers for events made later (null events).
  void post(Event event);
  // Removes and returns the oldest event matching `mask`.
  std::optional<Event> take(EventMask mask);
  const Event* peek(EventMask mask) const;
  // Removes and returns the oldest event matching `mask` that `accept` takes.
  std::optional<Event> takeFirst(EventMask mask, const std::function<bool(const Event&)>& accept);
  // Drops every queued event matching `mask`.
  void flush(EventMask mask);

  std::size_t size() const { return events_.size(); }
  bool empty() const { return events_.empty(); }

  // A null event at the current time, pointer and modifiers.
  Event nullEvent() const;
  Point lastPointer() const { return lastPointer_; }
  std::uint16_t lastModifiers() const { return lastModifiers_; }
  // The buttons held after the last pointer event queued.
  std::uint16_t lastButtons() const { return lastButtons_; }
  // Whether the key was down after the last key event queued (a key's down without its up yet).
  bool keyHeld(std::uint32_t keyCode) const { return heldKeys_.count(keyCode) != 0; }

 private:
  std::deque<Event> events_;
  Point lastPointer_;
  std::uint16_t lastModifiers_ = 0;
  std::uint16_t lastButtons_ = 0;
  std::set<std::uint32_t> heldKeys_;
  EventTap* tap_ = nullptr;
};

}  // namespace platform
