/*
 * Defines the one shared record that selection_media_hooks() hands out.
 */
#include "selection/hooks/SelectionMediaHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(SelectionMediaHooks, selection_media_hooks)
