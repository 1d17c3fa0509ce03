/*
 * Instantiates the hooks record behind script_session_hooks() through the registry macro.
 */
#include "scripting/ScriptSessionHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ScriptSessionHooks, script_session_hooks)
