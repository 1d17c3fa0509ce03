/*
 * Defines the process's one hook record through the registry's macro.
 */
#include "app/base/DispatcherHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(DispatcherHooks, dispatcher_hooks)
