/*
 * Supplies brush_object_hooks() through the hooks registry's macro, in one place.
 */
#include "brushlibrary/BrushObjectHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(BrushObjectHooks, brush_object_hooks)
