/*
 * Holds timers in an unordered list, each with an optional due time in milliseconds; an empty time
 * means disarmed. Tick-based calls are converted to milliseconds on the way in, so both kinds of
 * timer share one search and one firing loop. A fired one-shot timer stays listed without a time
 * until it is armed again or removed.
 */
#include "platform/events/Timers.h"

#include "base/Clock.h"

#include <algorithm>

namespace platform {

TimerId TimerList::add(std::uint64_t fireTick, std::function<void()> action) {
  const TimerId id = nextId_++;
  entries_.push_back(Entry{id, millisecondsFromTicks(fireTick), 0, std::move(action)});
  return id;
}

TimerId TimerList::addEvery(std::uint64_t firstMs, std::uint64_t periodMs, std::function<void()> action,
                            bool whileTracking) {
  const TimerId id = nextId_++;
  entries_.push_back(Entry{id, firstMs, periodMs, std::move(action), whileTracking});
  return id;
}

// The pointer holds until the list next grows or shrinks, so callers use it at once and keep the
// id instead.
TimerList::Entry* TimerList::find(TimerId id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
  return it == entries_.end() ? nullptr : &*it;
}

const TimerList::Entry* TimerList::find(TimerId id) const { return const_cast<TimerList*>(this)->find(id); }

void TimerList::arm(TimerId id, std::uint64_t fireTick) {
  if (Entry* e = find(id)) e->fireMs = millisecondsFromTicks(fireTick);
}

void TimerList::disarm(TimerId id) {
  if (Entry* e = find(id)) e->fireMs.reset();
}

void TimerList::remove(TimerId id) {
  std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
}

bool TimerList::armed(TimerId id) const {
  const Entry* e = find(id);
  return e && e->fireMs.has_value();
}

// Timers not marked for tracking count here too.
std::optional<std::uint64_t> TimerList::nextFireMs() const {
  std::optional<std::uint64_t> earliest;
  for (const Entry& e : entries_)
    if (e.fireMs && (!earliest || *e.fireMs < *earliest)) earliest = e.fireMs;
  return earliest;
}

std::optional<std::uint64_t> TimerList::nextFire() const {
  if (auto ms = nextFireMs()) return ticksFromMilliseconds(*ms);
  return std::nullopt;
}

int TimerList::fireDue(std::uint64_t nowTicks) { return fireDueMs(millisecondsFromTicks(nowTicks)); }

int TimerList::fire(std::uint64_t nowMs, bool trackingOnly) {
  // One at a time, looked up afresh: an action may add, arm or remove timers. A timer
  // fires at most once per call, so one that re-arms itself for now cannot spin.
  std::vector<TimerId> firedIds;
  for (;;) {
    // Ids start at 1, so 0 can mean that nothing due was found.
    TimerId due = 0;
    std::uint64_t dueMs = 0;
    for (const Entry& e : entries_)
      if (e.fireMs && *e.fireMs <= nowMs && (due == 0 || *e.fireMs < dueMs) &&
          (e.whileTracking || !trackingOnly) &&
          std::find(firedIds.begin(), firedIds.end(), e.id) == firedIds.end()) {
        due = e.id;
        dueMs = *e.fireMs;
      }
    if (due == 0) return int(firedIds.size());
    Entry* e = find(due);
    if (e->periodMs > 0) {
      // Keeps its phase; periods the wait slept through are dropped.
      std::uint64_t next = *e->fireMs + e->periodMs;
      // Rounds up to the first firing after now. Due at 100 with period 50 and now 230: next is
      // 150, one whole period (50) plus one more is added, giving 250.
      if (next <= nowMs) next += (nowMs - next) / e->periodMs * e->periodMs + e->periodMs;
      e->fireMs = next;
    } else {
      // Disarmed before the action runs, so a time the action arms is not wiped afterwards.
      e->fireMs.reset();
    }
    auto action = e->action;  // the entry may go while the action runs
    firedIds.push_back(due);
    if (action) action();
  }
}

}  // namespace platform
