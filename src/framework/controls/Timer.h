#pragma once
// A callback at a fixed interval on the main event loop: the first tick one interval after
// construction, then every interval until the timer is destroyed. No pause, restart or change of
// rate: a client that needs another rate makes a new timer. The client must outlive its timer.

#include <memory>

namespace Vonti::Tessary::Framework {

class ITimerClient {
 public:
  virtual ~ITimerClient() = default;
  virtual void Tick() = 0;
};

class ITimerImpl {
 public:
  explicit ITimerImpl(ITimerClient& timerClient) : client(timerClient) {}
  virtual ~ITimerImpl() = default;
  void DoTick() { client.Tick(); }

 protected:
  ITimerClient& client;
};

class Timer {
 public:
  // `interval` in milliseconds. `whileTracking`: it ticks also while a stroke follows the pointer
  // in a loop of its own (the palettes' pointer tracker); otherwise it waits for the event loop.
  Timer(ITimerClient& client, long interval, bool whileTracking = false);
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

 private:
  std::unique_ptr<ITimerImpl> impl;
};

}  // namespace Vonti::Tessary::Framework
