#include "platform/HeadlessBackend.h"

#include "platform/Clock.h"
#include "platform/QuitSignal.h"

namespace platform {

void HeadlessBackend::idle(std::uint64_t ms) { clock().sleep(ms, QuitSignal::wakeFd()); }

}  // namespace platform
