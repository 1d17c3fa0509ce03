#pragma once
// Time for the whole program: milliseconds and ticks (60 a second) since start.
// Tests put a FakeClock in place so that time-outs run instantly and exactly.

#include <cstdint>
#include <functional>

namespace platform {

constexpr std::uint64_t kTicksPerSecond = 60;

constexpr std::uint64_t ticksFromMilliseconds(std::uint64_t ms) { return ms * kTicksPerSecond / 1000; }
// The first millisecond at which the given number of ticks has passed.
constexpr std::uint64_t millisecondsFromTicks(std::uint64_t ticks) {
  return (ticks * 1000 + kTicksPerSecond - 1) / kTicksPerSecond;
}

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t milliseconds() const = 0;
  std::uint64_t ticks() const { return ticksFromMilliseconds(milliseconds()); }
  // Blocks for up to `ms`, returning early when `wakeFd` (if not -1) becomes readable.
  virtual void sleep(std::uint64_t ms, int wakeFd) = 0;
};

// The real clock, counting from its construction.
class SystemClock final : public Clock {
 public:
  SystemClock();
  std::uint64_t milliseconds() const override;
  void sleep(std::uint64_t ms, int wakeFd) override;

 private:
  std::int64_t startNs_;
};

// A clock that moves only when told; sleeping advances it at once.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::uint64_t startMs = 0) : nowMs_(startMs) {}
  std::uint64_t milliseconds() const override { return nowMs_; }
  void sleep(std::uint64_t ms, int wakeFd) override;
  void advance(std::uint64_t ms);
  // Called after every advance with the new time; tests use it to make
  // something happen "while" code sleeps.
  void onAdvance(std::function<void(std::uint64_t nowMs)> hook) { hook_ = std::move(hook); }
  std::uint64_t sleptMs() const { return sleptMs_; }

 private:
  std::uint64_t nowMs_;
  std::uint64_t sleptMs_ = 0;
  std::function<void(std::uint64_t)> hook_;
};

// The clock everything reads; a SystemClock unless replaced.
Clock& clock();

// Puts a clock in place for its lifetime (tests), restoring the previous one after.
class ClockOverride {
 public:
  explicit ClockOverride(Clock& replacement);
  ~ClockOverride();
  ClockOverride(const ClockOverride&) = delete;
  ClockOverride& operator=(const ClockOverride&) = delete;

 private:
  Clock* previous_;
};

}  // namespace platform
