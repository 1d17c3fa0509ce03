#include "picture/hooks/ToolTrackingHooks.h"

ToolTrackingHooks& tool_tracking_hooks() {
  static ToolTrackingHooks host;
  return host;
}

ToolTrackingHooksScope::ToolTrackingHooksScope(ToolTrackingHooks const& replacement)
    : previous_(tool_tracking_hooks()) {
  tool_tracking_hooks() = replacement;
}

ToolTrackingHooksScope::~ToolTrackingHooksScope() { tool_tracking_hooks() = previous_; }
