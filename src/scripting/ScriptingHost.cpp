/*
 * Instantiates the hooks record behind scripting_host() through the registry macro.
 */
#include "scripting/ScriptingHost.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ScriptingHost, scripting_host)
