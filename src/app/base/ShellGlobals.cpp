/*
 * Builds the shell record on the first call, so the header's references can bind during static
 * initialisation.
 */
#include "app/base/ShellGlobals.h"

ShellState& shell_state() {
  static ShellState state;
  return state;
}
