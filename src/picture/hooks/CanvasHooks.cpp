/*
 * Defines, through the registry's macro, the table that canvas_hooks() hands out.
 */
#include "picture/hooks/CanvasHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(CanvasHooks, canvas_hooks)
