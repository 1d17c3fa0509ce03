/*
 * Builds the record on first call, so static initializers elsewhere can use it.
 */
#include "app/dialogs/DialogsState.h"

DialogsState& dialogs_state() {
  static DialogsState state;
  return state;
}
