/*
 * Made on the first call, so other files' static references can bind to it.
 */
#include "app/core/CoreState.h"

CoreState& core_state() {
  static CoreState state;
  return state;
}
