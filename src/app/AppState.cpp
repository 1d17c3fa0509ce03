/*
 * Builds the shell's one record on the first app_state() call; the destructor is defined here
 * because the unique_ptr member needs PowerNotices complete.
 */
#include "app/AppState.h"

#include "platform/backends/PowerNotices.h"

AppState::AppState() = default;
AppState::~AppState() = default;

AppState& app_state() {
  static AppState state;
  return state;
}
