/*
 * Defines the shared ColorSetHooks record that color_set_hooks() hands out.
 */
#include "colour/ColorSetHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ColorSetHooks, color_set_hooks)
