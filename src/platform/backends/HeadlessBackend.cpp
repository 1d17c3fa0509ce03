/*
 * Waits on the clock, giving it the quit signal's wake descriptor.
 */
#include "platform/backends/HeadlessBackend.h"

#include "base/Clock.h"
#include "base/QuitSignal.h"

namespace platform {

void HeadlessBackend::idle(std::uint64_t ms) { clock().sleep(ms, QuitSignal::wakeFd()); }

}  // namespace platform
