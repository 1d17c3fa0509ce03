/*
 * Passes the framework's warnings and questions to installable functions, reading the slot at each
 * call so that a newly installed one counts from the next call on.
 */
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

std::wstring framework_localized_path(const std::wstring& path) {
  auto localized = framework_host_hooks().localized_path;
  return localized ? localized(path) : path;
}

}  // namespace Vonti::Tessary::Framework
