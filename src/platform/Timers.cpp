#include "platform/Timers.h"

#include <algorithm>

namespace platform {

TimerId TimerList::add(std::uint64_t fireTick, std::function<void()> action) {
  const TimerId id = nextId_++;
  entries_.push_back(Entry{id, fireTick, std::move(action)});
  return id;
}

TimerList::Entry* TimerList::find(TimerId id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
  return it == entries_.end() ? nullptr : &*it;
}

const TimerList::Entry* TimerList::find(TimerId id) const { return const_cast<TimerList*>(this)->find(id); }

void TimerList::arm(TimerId id, std::uint64_t fireTick) {
  if (Entry* e = find(id)) e->fireTick = fireTick;
}

void TimerList::disarm(TimerId id) {
  if (Entry* e = find(id)) e->fireTick.reset();
}

void TimerList::remove(TimerId id) {
  std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
}

bool TimerList::armed(TimerId id) const {
  const Entry* e = find(id);
  return e && e->fireTick.has_value();
}

std::optional<std::uint64_t> TimerList::nextFire() const {
  std::optional<std::uint64_t> earliest;
  for (const Entry& e : entries_)
    if (e.fireTick && (!earliest || *e.fireTick < *earliest)) earliest = e.fireTick;
  return earliest;
}

int TimerList::fireDue(std::uint64_t nowTicks) {
  // One at a time, looked up afresh: an action may add, arm or remove timers. A timer
  // fires at most once per call, so one that re-arms itself for now cannot spin.
  std::vector<TimerId> firedIds;
  for (;;) {
    TimerId due = 0;
    std::uint64_t dueTick = 0;
    for (const Entry& e : entries_)
      if (e.fireTick && *e.fireTick <= nowTicks && (due == 0 || *e.fireTick < dueTick) &&
          std::find(firedIds.begin(), firedIds.end(), e.id) == firedIds.end()) {
        due = e.id;
        dueTick = *e.fireTick;
      }
    if (due == 0) return int(firedIds.size());
    Entry* e = find(due);
    e->fireTick.reset();
    auto action = e->action;  // the entry may go while the action runs
    firedIds.push_back(due);
    if (action) action();
  }
}

}  // namespace platform
