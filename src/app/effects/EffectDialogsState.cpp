/*
 * Builds the shared record on first call, so static initialisers elsewhere can bind to it.
 */
#include "app/effects/EffectDialogsState.h"

EffectDialogsState& effect_dialogs_state() {
  static EffectDialogsState state;
  return state;
}
