/*
 * Keeps one host, built on the first call, and lets a scope replace it whole and restore it.
 */
#include "picture/hooks/ToolTrackingHost.h"

ToolTrackingHost& tool_tracking_host() {
  static ToolTrackingHost host;
  return host;
}

ToolTrackingHostScope::ToolTrackingHostScope(ToolTrackingHost const& replacement)
    : previous_(tool_tracking_host()) {
  tool_tracking_host() = replacement;
}

ToolTrackingHostScope::~ToolTrackingHostScope() { tool_tracking_host() = previous_; }
