/*
 * Defines the record behind workspace_dialog_hooks(), whose hooks start null until installed.
 */
#include "workspace/DialogHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(WorkspaceDialogHooks, workspace_dialog_hooks)
