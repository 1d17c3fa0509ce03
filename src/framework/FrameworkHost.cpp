#include "framework/FrameworkHost.h"

#include "base/hooks/HooksRegistry.h"

namespace Vonti::Tessary::Framework {

JOT_HOOKS_RECORD(FrameworkHostHooks, framework_host_hooks)

void framework_warn(FrameworkMessage message, const std::string& file, const std::string& detail) {
  if (auto warn = framework_host_hooks().warn) warn(message, file, detail);
}

bool framework_user_files_in_use() {
  auto inUse = framework_host_hooks().user_files_in_use;
  return inUse && inUse();
}

}  // namespace Vonti::Tessary::Framework
