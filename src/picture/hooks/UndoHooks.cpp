/*
 * Provides the single record that undo_hooks() hands out for installing entries.
 */
#include "picture/hooks/UndoHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(UndoHooks, undo_hooks)
