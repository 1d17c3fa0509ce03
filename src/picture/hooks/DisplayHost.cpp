/*
 * Keeps the display host and settings as function-local statics, built on first use.
 */
#include "picture/hooks/DisplayHost.h"

DisplayHost& display_host() {
  static DisplayHost host;
  return host;
}

DisplaySettings& display_settings() {
  static DisplaySettings settings;
  return settings;
}
