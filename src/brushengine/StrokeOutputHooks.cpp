/*
 * Defines the process's one record of stroke output hooks.
 */
#include "brushengine/StrokeOutputHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(StrokeOutputHooks, stroke_output_hooks)
