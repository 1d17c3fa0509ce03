/*
 * Backs the program's time with a steady clock, or with whichever clock a ClockOverride has put in
 * gCurrent, the one pointer that clock() consults on every call.
 */
#include "base/Clock.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace platform {
namespace {

std::int64_t steadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

SystemClock& systemClock() {
  static SystemClock instance;
  return instance;
}

Clock* gCurrent = nullptr;

}  // namespace

SystemClock::SystemClock() : startNs_(steadyNanoseconds()) {}

std::uint64_t SystemClock::milliseconds() const {
  return static_cast<std::uint64_t>((steadyNanoseconds() - startNs_) / 1'000'000);
}

void SystemClock::sleep(std::uint64_t ms, int wakeFd) {
  if (ms == 0) return;
  if (wakeFd < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  pollfd pfd{wakeFd, POLLIN, 0};
  // poll takes an int, so a longer wait is cut to INT_MAX milliseconds.
  const int timeout = static_cast<int>(std::min<std::uint64_t>(ms, INT_MAX));
  (void)::poll(&pfd, 1, timeout);  // EINTR simply ends the sleep early
}

void FakeClock::sleep(std::uint64_t ms, int /*wakeFd*/) {
  sleptMs_ += ms;
  advance(ms);
}

void FakeClock::advance(std::uint64_t ms) {
  nowMs_ += ms;
  // The time has already moved, so a hook that reads this clock gets the new value.
  if (hook_) hook_(nowMs_);
}

Clock& clock() { return gCurrent ? *gCurrent : systemClock(); }

ClockOverride::ClockOverride(Clock& replacement) : previous_(gCurrent) { gCurrent = &replacement; }

// Nested overrides must end in reverse order, since each restores the pointer it found.
ClockOverride::~ClockOverride() { gCurrent = previous_; }

}  // namespace platform
