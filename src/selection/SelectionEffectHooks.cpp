/*
 * Supplies the hook record behind selection_effect_hooks(); its four pointers start null.
 */
#include "selection/SelectionEffectHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(SelectionEffectHooks, selection_effect_hooks)
