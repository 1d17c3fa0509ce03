/*
 * Invokes the registry macro that ties the EffectsHooks record to effects_hooks().
 */
#include "effects/core/EffectsHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(EffectsHooks, effects_hooks)
