#pragma once
// The event-loop timer behind a framework `Timer`.

#include "framework/controls/Timer.h"
#include "framework/mac/EventLoopTimer.h"

namespace Vonti::Tessary::Framework::Mac {

class Timer : public ITimerImpl {
 public:
  Timer(ITimerClient& client, long interval, bool whileTracking = false);
  ~Timer() override;

  // First delay and period both `interval` milliseconds (through seconds in single precision).
  void StartTimer(long interval, bool whileTracking = false);
  static void onTimer(void* data);
  bool isInstalled() const { return bool(timer); }

 private:
  EventLoopTimerRef timer;
};

}  // namespace Vonti::Tessary::Framework::Mac
