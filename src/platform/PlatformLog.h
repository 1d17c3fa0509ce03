// Messages of the platform layer that the user may want to read later: the program sends them to
// its alert log (installed at start-up); until then, and in tests, they go to standard error.
#pragma once

#include <string>

namespace platform {

struct PlatformLogHooks {
  void (*log)(const std::string& message) = nullptr;
};
PlatformLogHooks& platform_log_hooks();

void platform_log(const std::string& message);

}  // namespace platform
