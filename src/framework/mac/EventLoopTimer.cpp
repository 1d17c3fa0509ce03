/*
 * Puts callbacks on the current backend's timer list and takes them off again. The list is looked
 * up afresh on every call, and the returned reference pairs it with the timer's id, so a later
 * removal can tell whether that list is still the one in use.
 */
#include "framework/mac/EventLoopTimer.h"

#include <algorithm>
#include <cmath>

#include "base/Clock.h"
#include "framework/FrameworkHost.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

platform::TimerList* MainEventLoop() {
  auto backend = framework_host_hooks().backend;
  platform::Backend* b = backend ? backend() : nullptr;
  return b ? &b->timers() : nullptr;
}

// NaN, zero and negatives become 0; 2.5 becomes 3. The cap of 1e15 keeps llround's result within
// range.
std::uint64_t WholeMilliseconds(double ms) {
  return std::isnan(ms) || ms <= 0 ? 0 : std::uint64_t(std::llround(std::min(ms, 1e15)));
}

}  // namespace

EventLoopTimerRef installEventLoopTimer(double delayMs, double periodMs, EventLoopTimerProc proc, void* data,
                                        TimerDuringTracking tracking) {
  platform::TimerList* list = MainEventLoop();
  if (!list || !proc) return {};
  const std::uint64_t first = platform::clock().milliseconds() + WholeMilliseconds(delayMs);
  const platform::TimerId id = list->addEvery(
      first, WholeMilliseconds(periodMs), [proc, data] { proc(data); },
      tracking == TimerDuringTracking::kFires);
  return {list, id};
}

void removeEventLoopTimer(EventLoopTimerRef& timer) {
  // A list that is no longer the main loop's went with its backend.
  if (timer.list && timer.list == MainEventLoop()) timer.list->remove(timer.id);
  timer = {};
}

}  // namespace Vonti::Tessary::Framework::Mac
