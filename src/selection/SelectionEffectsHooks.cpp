/*
 * Supplies the feathering-only record, separate from SelectionEffectHooks: setting one leaves the
 * other unchanged.
 */
#include "selection/SelectionEffectsHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(SelectionEffects, selection_effects)
