/*
 * Hands out one shared table of callbacks, empty until subsystems fill it.
 */
#include "app/base/AppleEventTargets.h"

AppleEventTargets& apple_event_targets() {
  static AppleEventTargets targets;
  return targets;
}
