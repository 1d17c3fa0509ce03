/*
 * The portable timer owns a platform one, whose constructor starts a repeating event-loop timer;
 * each firing reaches `DoTick` through the static `onTimer`.
 */
#include "framework/mac/MacTimer.h"

namespace Vonti::Tessary::Framework {

Timer::Timer(ITimerClient& client, long interval, bool whileTracking)
    : impl(std::make_unique<Mac::Timer>(client, interval, whileTracking)) {}

Timer::~Timer() = default;

namespace Mac {

Timer::Timer(ITimerClient& timerClient, long interval, bool whileTracking) : ITimerImpl(timerClient) {
  StartTimer(interval, whileTracking);
}

// The event loop holds `this` as the callback's data, so the timer must be removed before the
// object goes.
Timer::~Timer() { removeEventLoopTimer(timer); }

void Timer::StartTimer(long interval, bool whileTracking) {
  // The detour through a float can shift the period slightly: 10 ms becomes about 9.9999998.
  const float seconds = float(interval) / 1000.0f;
  timer = installEventLoopTimer(double(seconds) * 1000.0, double(seconds) * 1000.0, onTimer, this,
                                whileTracking ? TimerDuringTracking::kFires : TimerDuringTracking::kWaits);
}

void Timer::onTimer(void* data) {
  if (data) static_cast<Timer*>(data)->DoTick();
}

}  // namespace Mac
}  // namespace Vonti::Tessary::Framework
