/*
 * Holds the one scripting state, built on the first call.
 */
#include "scripting/ScriptingState.h"

ScriptingState& scripting_state() {
  static ScriptingState state;
  return state;
}
