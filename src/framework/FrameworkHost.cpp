#include "framework/FrameworkHost.h"

#include "base/hooks/HooksRegistry.h"

namespace Vonti::Tessary::Framework {

JOT_HOOKS_RECORD(FrameworkHostHooks, framework_host_hooks)

void framework_warn(FrameworkMessage message, const std::string& file, const std::string& detail) {
  if (auto warn = framework_host_hooks().warn) warn(message, file, detail);
}

}  // namespace Vonti::Tessary::Framework
