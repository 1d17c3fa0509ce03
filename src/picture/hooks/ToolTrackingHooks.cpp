/*
 * Holds the tool tracking record and its scoped replacement, which swaps the whole record, so
 * nested scopes must end in reverse order.
 */
#include "picture/hooks/ToolTrackingHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ToolTrackingHooks, tool_tracking_hooks)

ToolTrackingHooksScope::ToolTrackingHooksScope(ToolTrackingHooks const& replacement)
    : previous_(tool_tracking_hooks()) {
  tool_tracking_hooks() = replacement;
}

ToolTrackingHooksScope::~ToolTrackingHooksScope() { tool_tracking_hooks() = previous_; }
