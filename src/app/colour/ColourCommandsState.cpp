/*
 * Holds the one shared record, made on the first call.
 */
#include "app/colour/ColourCommandsState.h"

ColourCommandsState& colour_commands_state() {
  static ColourCommandsState state;
  return state;
}
