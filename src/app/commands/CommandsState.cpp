/*
 * Makes the shared record on first call, so references bound during static initialisation find it
 * constructed.
 */
#include "app/commands/CommandsState.h"

CommandsState& commands_state() {
  static CommandsState state;
  return state;
}
