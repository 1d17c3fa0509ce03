#include "picture/hooks/DisplayHooks.h"

DisplayHooks& display_hooks() {
  static DisplayHooks host;
  return host;
}

DisplaySettings& display_settings() {
  static DisplaySettings settings;
  return settings;
}
