/*
 * Builds the one shared menu record on the first call.
 */
#include "app/menus/MenusState.h"

MenusState& menus_state() {
  static MenusState state;
  return state;
}
