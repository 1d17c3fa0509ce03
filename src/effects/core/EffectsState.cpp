/*
 * Builds the shared record on first call, so namespace-scope references elsewhere can bind during
 * start-up.
 */
#include "effects/core/EffectsState.h"

namespace effects {

EffectsState& effects_state() {
  static EffectsState state;
  return state;
}

}  // namespace effects
