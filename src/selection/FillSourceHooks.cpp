/*
 * Provides the shared record that fill_source_hooks() returns by reference.
 */
#include "selection/FillSourceHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(FillSourceHooks, fill_source_hooks)
