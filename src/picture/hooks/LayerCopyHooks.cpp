/*
 * Supplies the record through which item duplication reaches its installed copiers.
 */
#include "picture/hooks/LayerCopyHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(LayerCopyHooks, layer_copy_hooks)
