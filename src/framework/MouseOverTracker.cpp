#include "framework/MouseOverTracker.h"

MouseOverTracker& MouseOverTracker::Instance() {
  static MouseOverTracker tracker;
  return tracker;
}
