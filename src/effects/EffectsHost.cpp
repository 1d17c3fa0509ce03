/*
 * Expands the hooks registry's record macro for EffectsHost, as effects_host.
 */
#include "effects/EffectsHost.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(EffectsHost, effects_host)
