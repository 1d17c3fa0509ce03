/*
 * Defines the colour hook record through the hooks registry macro.
 */
#include "colour/ColourHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ColourHooks, colour_hooks)
