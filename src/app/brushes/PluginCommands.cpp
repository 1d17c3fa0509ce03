#include "app/brushes/PluginCommands.h"

#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandBinding.h"
#include "picture/model/Picture.h"
#include "plugins/CommitLayer.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"

namespace {

void CMDCommitPluginFloater(const CMDParams&) { commit_to_floater(nullptr); }

void CMDRevertToOriginal(const CMDParams&) { pf_revert_to_original(); }

// There is never a current plug-in layer kind, so the item stays disabled and runs nothing.
void CMDInvokeCurrentPluginFloater(const CMDParams&) {
  if (short const kind = get_current_pfloater(); kind > 0) invoke_AIplugin_floater(kind);
}

}  // namespace

void bind_plugin_commands() {
  bind_command_handler("CMDCommitPluginFloater", &CMDCommitPluginFloater);
  bind_command_handler("CMDRevertToOriginal", &CMDRevertToOriginal);
  bind_command_handler("CMDInvokeCurrentPluginFloater", &CMDInvokeCurrentPluginFloater);
}
