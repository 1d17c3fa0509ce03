/*
 * Defines the hook record that brush_library_hooks() gives its callers.
 */
#include "brushlibrary/BrushLibraryHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(BrushLibraryHooks, brush_library_hooks)
