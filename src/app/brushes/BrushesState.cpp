/*
 * Builds the one record on the first call and hands out that same record afterwards.
 */
#include "app/brushes/BrushesState.h"

BrushesState& brushes_state() {
  static BrushesState state;
  return state;
}
