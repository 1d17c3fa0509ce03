/*
 * Passes the plug-in layer commands on to the layer functions, ignoring their parameters; the
 * invoke command acts only on a kind above zero.
 */
#include "app/brushes/PluginCommands.h"

#include "app/core/CommandsGeneric.h"
#include "picture/model/Picture.h"
#include "plugins/CommitLayer.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"

void CMDCommitPluginFloater(const CMDParams&) { commit_to_floater(nullptr); }

void CMDRevertToOriginal(const CMDParams&) { pf_revert_to_original(); }

void CMDInvokeCurrentPluginFloater(const CMDParams&) {
  if (short const kind = get_current_pfloater(); kind > 0) invoke_AIplugin_floater(kind);
}
