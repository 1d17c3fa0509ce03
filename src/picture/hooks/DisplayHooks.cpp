/*
 * Holds the display's hook table and its preferences, both handed out by reference.
 */
#include "picture/hooks/DisplayHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(DisplayHooks, display_hooks)

DisplaySettings& display_settings() {
  static DisplaySettings settings;
  return settings;
}
