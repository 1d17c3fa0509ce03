/*
 * Idles by sleeping on the platform clock with the quit signal's descriptor.
 */
#include "platform/HeadlessBackend.h"

#include "platform/base/Clock.h"
#include "platform/base/QuitSignal.h"

namespace platform {

void HeadlessBackend::idle(std::uint64_t ms) { clock().sleep(ms, QuitSignal::wakeFd()); }

}  // namespace platform
