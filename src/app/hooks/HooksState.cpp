/*
 * Keeps the single hooks record, default-built on the first call.
 */
#include "app/hooks/HooksState.h"

HooksState& hooks_state() {
  static HooksState state;
  return state;
}
