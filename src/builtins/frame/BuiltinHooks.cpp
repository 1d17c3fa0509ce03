/*
 * Defines through a macro the hook record declared in the header.
 */
#include "builtins/frame/BuiltinHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(BuiltinPluginHooks, builtin_plugin_hooks)
