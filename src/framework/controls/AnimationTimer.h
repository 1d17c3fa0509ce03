#pragma once
// A linear fade of a float from a start value to an end value over a duration, calling a
// member operation of an object on every step and another at the end. Steps come every 41 ms
// from an event-loop timer; the elapsed fraction is read from the clock, so a late timer skips
// values rather than slowing the fade. Flag bit 0 routes each step through the dispatcher; bit 1
// routes the final call through it and lets a duration of zero or less reach the final call at
// once. A new `Animate` cancels the running one without its final call.

#include <cmath>

#include "base/Clock.h"
#include "framework/controls/CallDispatcher.h"
#include "framework/mac/EventLoopTimer.h"

namespace Vonti::Tessary::Framework {

// Starts, stops and times the animation's event-loop timer.
class TimerFunctions {
 public:
  TimerFunctions() = default;
  TimerFunctions(const TimerFunctions&) = delete;
  TimerFunctions& operator=(const TimerFunctions&) = delete;
  ~TimerFunctions() { KillTimer(); }

  // First delay and period `interval` milliseconds; whether a timer was installed. An animation
  // goes on while a stroke follows the pointer (a palette fades out under the brush).
  bool StartTimer(long interval, void* data, Mac::EventLoopTimerProc procedure) {
    timer = Mac::installEventLoopTimer(double(interval), double(interval), procedure, data,
                                       Mac::TimerDuringTracking::kFires);
    return bool(timer);
  }
  void KillTimer() {
    if (timer) Mac::removeEventLoopTimer(timer);
  }
  bool IsRunning() const { return bool(timer); }
  // Milliseconds since start-up.
  static double GetClockTime() { return double(platform::clock().milliseconds()); }

 private:
  Mac::EventLoopTimerRef timer;
};

template <class T, class V>
class AnimationTimerImplement;

template <class T>
class AnimationTimerImplement<T, float> {
 public:
  using Operation = bool (T::*)(float);
  enum : int { kDispatchSteps = 1, kDispatchFinal = 2 };

  struct AnimatedData : ICallDispatcherCallback {
    int flags = 0;
    Operation step = nullptr;
    Operation final = nullptr;
    float from = 0;
    float to = 0;
    double startTime = 0;
    float duration = 0;
    T* object = nullptr;

    bool dispatcherCallbackTick() override {
      const float t = float((TimerFunctions::GetClockTime() - startTime) / (1000.0 * double(duration)));
      if (t >= 1.0f) return false;
      if (!step) return true;
      return (object->*step)(from + (to - from) * t);
    }
    bool dispatcherCallbackFinal() override {
      if (!final || !object) return false;
      return (object->*final)(to);
    }
  };

  AnimationTimerImplement(int flags, Operation step, Operation final) {
    data.flags = flags;
    data.step = step;
    data.final = final;
  }
  virtual ~AnimationTimerImplement() = default;
  AnimationTimerImplement(const AnimationTimerImplement&) = delete;
  AnimationTimerImplement& operator=(const AnimationTimerImplement&) = delete;

  virtual T* GetThis() = 0;

  // Seconds. The result is the final call's when it is made at once, else true.
  bool Animate(float from, float to, float duration) {
    timer.KillTimer();
    data.from = from;
    data.to = to;
    data.object = GetThis();
    data.startTime = TimerFunctions::GetClockTime();
    data.duration = duration;
    if (duration > 0 || std::isnan(duration) || !(data.flags & kDispatchFinal)) {
      if (timer.StartTimer(stepInterval, this, &AnimationTimerImplement::onTimer)) return true;
    }
    if (data.final && data.object) return (data.object->*data.final)(to);
    return false;
  }
  void Terminate() { timer.KillTimer(); }
  bool IsAnimating() const { return timer.IsRunning(); }

  static void onTimer(void* userData) {
    auto* self = static_cast<AnimationTimerImplement*>(userData);
    const bool more = (self->data.flags & kDispatchSteps) ? self->dispatcher.call(&self->data, false)
                                                          : self->data.dispatcherCallbackTick();
    if (more) return;
    self->timer.KillTimer();
    if (self->data.flags & kDispatchFinal) self->dispatcher.call(&self->data, true);
    else self->data.dispatcherCallbackFinal();
  }

 protected:
  long stepInterval = 41;
  float unused = 1.0f;
  TimerFunctions timer;
  BaseCallDispatcher dispatcher;
  AnimatedData data;
};

template <class T, class V>
class AnimationTimer;

template <class T>
class AnimationTimer<T, float> : public AnimationTimerImplement<T, float> {
 public:
  using Operation = typename AnimationTimerImplement<T, float>::Operation;
  AnimationTimer(int flags, Operation step, Operation final, T* animated)
      : AnimationTimerImplement<T, float>(flags, step, final), object(animated) {}
  T* GetThis() override { return object; }

 private:
  T* object;
};

}  // namespace Vonti::Tessary::Framework
