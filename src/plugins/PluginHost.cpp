/*
 * Expands JOT_HOOKS_RECORD once for PluginHost, under the name plugin_host.
 */
#include "plugins/PluginHost.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(PluginHost, plugin_host)
