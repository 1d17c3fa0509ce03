#pragma once
// Timers that fire from the event wait. A one-shot timer is armed for a tick, fires once when
// the wait reaches it, and stays until armed again or removed. A periodic timer counts in
// milliseconds on the platform clock and re-arms itself one period after each firing. The event
// wait never sleeps past the next armed timer. A loop that follows the pointer itself (a brush
// stroke reading its input) fires only the timers marked to run while it tracks: the interface's
// animations and pointer tracking, not work that would change what the stroke paints with. Main
// thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

using TimerId = std::uint32_t;

class TimerList {
 public:
  // A timer armed to fire at `fireTick` (the platform clock's ticks).
  TimerId add(std::uint64_t fireTick, std::function<void()> action);
  // A timer that fires first at `firstMs` (the platform clock's milliseconds) and then every
  // `periodMs`; a period of 0 fires once. Firings a late wait missed are skipped, not caught up.
  // `whileTracking`: it fires also from a loop that follows the pointer itself.
  TimerId addEvery(std::uint64_t firstMs, std::uint64_t periodMs, std::function<void()> action,
                   bool whileTracking = false);
  // Arms the timer again for `fireTick`; unknown ids are ignored.
  void arm(TimerId id, std::uint64_t fireTick);
  void disarm(TimerId id);
  // Removing a timer from inside its own action is allowed.
  void remove(TimerId id);

  bool armed(TimerId id) const;
  bool contains(TimerId id) const { return find(id) != nullptr; }
  // The earliest tick at which an armed timer fires.
  std::optional<std::uint64_t> nextFire() const;
  // The same in milliseconds.
  std::optional<std::uint64_t> nextFireMs() const;
  // Fires, in time order, every timer due at `nowTicks`; each is disarmed (a periodic one
  // re-armed for its next period) before its action runs, so an action may arm or remove it.
  // Returns how many fired.
  int fireDue(std::uint64_t nowTicks);
  // The same at `nowMs` milliseconds.
  int fireDueMs(std::uint64_t nowMs) { return fire(nowMs, false); }
  // Only the due timers marked to fire while a loop tracks the pointer; the others stay due.
  int fireDueWhileTrackingMs(std::uint64_t nowMs) { return fire(nowMs, true); }

 private:
  struct Entry {
    TimerId id;
    std::optional<std::uint64_t> fireMs;
    std::uint64_t periodMs = 0;  // 0: one-shot
    std::function<void()> action;
    bool whileTracking = false;
  };
  int fire(std::uint64_t nowMs, bool trackingOnly);
  Entry* find(TimerId id);
  const Entry* find(TimerId id) const;

  std::vector<Entry> entries_;
  TimerId nextId_ = 1;
};

}  // namespace platform
