#pragma once
// First-in first-out queue of events; taking with a mask leaves the others in order.
// Used from the main thread only.

#include "platform/base/Event.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

namespace platform {

class EventQueue {
 public:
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

 private:
  std::deque<Event> events_;
  Point lastPointer_;
  std::uint16_t lastModifiers_ = 0;
};

}  // namespace platform
