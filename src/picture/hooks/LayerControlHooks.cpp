/*
 * Supplies two separate records, one for layer controls and one for selection paths.
 */
#include "picture/hooks/LayerControlHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(LayerControlHooks, layer_control_hooks)

JOT_HOOKS_RECORD(FrisketHooks, frisket_hooks)
