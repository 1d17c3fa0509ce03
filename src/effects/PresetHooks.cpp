/*
 * Provides the shared hooks record reached through preset_hooks().
 */
#include "effects/PresetHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(PresetHooks, preset_hooks)
