// A backend without a display whose input pump replays a recorded pen stroke in real time: each
// sample is queued once its time has come, and every present is handed to an observer with the
// time it was shown.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/backends/Backend.h"

using BenchClock = std::chrono::steady_clock;

struct PenSample {
  platform::Point where;  // screen pixels
  float pressure;
  double seconds;  // since the stroke began
};

class PumpBackend final : public platform::Backend {
 public:
  PumpBackend(int width, int height) : Backend(width, height) {}

  const char* name() const override { return "bench"; }
  // A pen is held to it: the brush tool pumps for the rest of a stroke until the pen lifts.
  bool deliversLiveInput() const override { return true; }

  // The pen comes near the tablet (before a stroke) or goes away (after it).
  void penInProximity(bool entering);
  // Starts replaying `samples` now: the first goes down, the last comes up, the others move.
  void play(std::vector<PenSample> samples);
  bool playing() const { return next_ < samples_.size(); }
  // Forgets the stroke replayed last: none of its samples counts as delivered any more.
  void stop();
  // How many samples have been queued.
  std::size_t deliveredCount() const { return next_; }
  // When each sample was queued (valid for those queued so far).
  std::vector<BenchClock::time_point> const& delivered() const { return delivered_; }
  // How late the pump queued samples behind their recorded times, in all.
  BenchClock::duration lateness() const { return lateness_; }

  // Called with each composed screen as it is shown.
  std::function<void(platform::Surface const&, BenchClock::time_point)> onPresent;

 protected:
  void pumpNativeEvents() override;
  void idle(std::uint64_t ms) override;
  void showScreen(platform::Surface const& composed) override;

 private:
  BenchClock::time_point dueTime(std::size_t i) const;

  std::vector<PenSample> samples_;
  std::vector<BenchClock::time_point> delivered_;
  std::size_t next_ = 0;
  BenchClock::time_point start_;
  BenchClock::duration lateness_{};
};
