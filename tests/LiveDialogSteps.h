// Steps of a test that looks at a dialog on a headless screen while the dialog waits for the user.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "EventBuilders.h"
#include "base/Clock.h"
#include "platform/backends/HeadlessBackend.h"

namespace platform::testing {

// Runs the next step whenever the input queued is used up, from a timer of the event wait, so
// that a test looks at the screen while the dialog, or a pop-up menu of it, waits for the user.
// Out of steps it presses Escape, so that no dialog waits for ever.
class Steps {
 public:
  Steps(HeadlessBackend& backend, std::vector<std::function<void()>> steps)
      : backend_(backend), steps_(steps.begin(), steps.end()) {
    id_ = backend_.timers().add(platform::clock().ticks(), [this] { fire(); });
  }
  ~Steps() { backend_.timers().remove(id_); }
  bool done() const { return steps_.empty(); }

 private:
  void fire() {
    if (++calls_ > 100000) return;  // stuck: the test fails instead of hanging
    if (backend_.events().empty()) {
      if (steps_.empty()) {
        backend_.inject(testevents::Key(kKeyEscape, 0, 27));
      } else {
        std::function<void()> step = std::move(steps_.front());
        steps_.pop_front();
        step();
      }
    }
    backend_.timers().arm(id_, platform::clock().ticks());
  }

  HeadlessBackend& backend_;
  std::deque<std::function<void()>> steps_;
  TimerId id_ = 0;
  int calls_ = 0;
};

}  // namespace platform::testing
