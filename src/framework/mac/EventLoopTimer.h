#pragma once
// Timers on the main event loop: the platform's timer list of the screen's backend, counted on
// the platform clock. Without a backend no timer can be installed.

#include <cstdint>

#include "platform/events/Timers.h"

namespace platform {
class TimerList;
}

namespace Vonti::Tessary::Framework::Mac {

using EventLoopTimerProc = void (*)(void* data);

// A timer installed on a list; empty (`list` null) when none is.
struct EventLoopTimerRef {
  platform::TimerList* list = nullptr;
  platform::TimerId id = 0;
  explicit operator bool() const { return list != nullptr; }
};

// Whether a timer fires also while a loop of the program follows the pointer itself (a brush
// stroke): the interface's animations and pointer tracking do; work that could change what the
// stroke paints with waits for the event loop.
enum class TimerDuringTracking { kWaits, kFires };

// Fires `delayMs` from now, then every `periodMs` (0: once). Empty when there is no event loop.
EventLoopTimerRef installEventLoopTimer(double delayMs, double periodMs, EventLoopTimerProc proc, void* data,
                                        TimerDuringTracking tracking = TimerDuringTracking::kWaits);
// Removes the timer when its list is still the main event loop's; empties the reference.
void removeEventLoopTimer(EventLoopTimerRef& timer);

}  // namespace Vonti::Tessary::Framework::Mac
