#pragma once
// One-shot timers that fire from the event wait: a timer is armed for a tick,
// fires once when the wait reaches it, and stays until armed again or removed.
// The event wait never sleeps past the next armed timer. Main thread only.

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
  // Arms the timer again for `fireTick`; unknown ids are ignored.
  void arm(TimerId id, std::uint64_t fireTick);
  void disarm(TimerId id);
  // Removing a timer from inside its own action is allowed.
  void remove(TimerId id);

  bool armed(TimerId id) const;
  // The earliest tick at which an armed timer fires.
  std::optional<std::uint64_t> nextFire() const;
  // Fires, in tick order, every timer due at `nowTicks`; each is disarmed before its
  // action runs, so an action may arm it again. Returns how many fired.
  int fireDue(std::uint64_t nowTicks);

 private:
  struct Entry {
    TimerId id;
    std::optional<std::uint64_t> fireTick;
    std::function<void()> action;
  };
  Entry* find(TimerId id);
  const Entry* find(TimerId id) const;

  std::vector<Entry> entries_;
  TimerId nextId_ = 1;
};

}  // namespace platform
