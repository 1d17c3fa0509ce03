/*
 * Reads and updates two command keys held in the shared effect dialog state.
 */
#include "app/effects/LastEffectMemory.h"

#include "app/effects/EffectDialogsState.h"

namespace {

EffectDialogsState::LastEffects& memory() { return effect_dialogs_state().last_effects; }

}  // namespace

const std::string& last_effect() { return memory().last; }
const std::string& second_last_effect() { return memory().second; }

void set_last_effect(const char* key) {
  if (!key || memory().last == key) return;
  // The old key must move down before it is overwritten: A then B, followed by C, leaves C then A.
  memory().second = memory().last;
  memory().last = key;
}

void reset_last_effects() { memory() = EffectDialogsState::LastEffects{}; }
