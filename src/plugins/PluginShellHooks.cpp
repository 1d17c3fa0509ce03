/*
 * Supplies plugin_shell_hooks(), the shared record of shell functions the plug-in host calls.
 */
#include "plugins/PluginShellHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(PluginShellHooks, plugin_shell_hooks)
