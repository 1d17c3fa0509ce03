/*
 * Creates the shared record on first use and returns it by reference.
 */
#include "app/windows/WindowsState.h"

WindowsState& windows_state() {
  static WindowsState state;
  return state;
}
