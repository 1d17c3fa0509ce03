#pragma once
// The route by which an animation's step and final calls may travel: a dispatcher hands a
// callback its tick or its final call and reports the answer. This one adds nothing.

namespace Vonti::Tessary::Framework {

class ICallDispatcherCallback {
 public:
  virtual ~ICallDispatcherCallback() = default;
  virtual bool dispatcherCallbackTick() = 0;
  virtual bool dispatcherCallbackFinal() = 0;
};

class BaseCallDispatcher {
 public:
  virtual ~BaseCallDispatcher() = default;
  // False for a null callback.
  virtual bool call(ICallDispatcherCallback* callback, bool final) {
    if (!callback) return false;
    return final ? callback->dispatcherCallbackFinal() : callback->dispatcherCallbackTick();
  }
};

// Switches called around start-up, modal phases and the restoring of hidden windows. They
// change no animation.
void SkipAnimation(bool skip);
void SuspendAnimation();
void ResumeAnimation();

}  // namespace Vonti::Tessary::Framework
