/*
 * Looks the hook up afresh for each message, so a log installed later takes over from standard
 * error.
 */
#include "platform/PlatformLog.h"

#include <cstdio>

#include "base/hooks/HooksRegistry.h"

namespace platform {

JOT_HOOKS_RECORD(PlatformLogHooks, platform_log_hooks)

void platform_log(const std::string& message) {
  if (auto log = platform_log_hooks().log) log(message);
  else std::fprintf(stderr, "jotterine: %s\n", message.c_str());
}

}  // namespace platform
