/*
 * Supplies the menu commands for plug-in layers: commit, revert and invoke, each with an update
 * function that enables its item. Both commit and revert are enabled by looking at the current
 * layer of canvas::main_buffer. bind_plugin_commands ties the functions to their command names.
 */
#include "app/PluginCommands.h"

#include "app/CommandsGeneric.h"
#include "app/CommandsTable.h"
#include "picture/model/Picture.h"
#include "plugins/CommitLayer.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"

namespace {

// Null when there is no document, no current layer or a layer of another kind. The cast is valid
// because is_plugin_layer is asked first.
cruiser_plugin* current_plugin_layer() {
  canvas* doc = canvas::main_buffer;
  cruiser* item = doc ? doc->current_layer : nullptr;
  return is_plugin_layer(item) ? static_cast<cruiser_plugin*>(item) : nullptr;
}

void CMDCommitPluginFloater(const CMDParams&) { commit_to_floater(nullptr); }
void CMDCommitPluginFloaterUpdate(const CMDUpdateParams& params) {
  CMDUpdateEnabledWhen(params, current_plugin_layer() != nullptr);
}

void CMDRevertToOriginal(const CMDParams&) { pf_revert_to_original(); }
void CMDRevertToOriginalUpdate(const CMDUpdateParams& params) {
  cruiser_plugin const* l = current_plugin_layer();
  // Reverting needs the picture the layer was made from, so a plug-in layer without base_picture
  // leaves the item disabled.
  CMDUpdateEnabledWhen(params, l && l->base_picture);
}

// There is never a current plug-in layer kind, so the item stays disabled and runs nothing.
void CMDInvokeCurrentPluginFloater(const CMDParams&) {
  if (short const kind = get_current_pfloater(); kind > 0) invoke_AIplugin_floater(kind);
}
void CMDInvokeCurrentPluginFloaterUpdate(const CMDUpdateParams& params) {
  CMDUpdateEnabledWhen(params, get_current_pfloater() > 0);
}

}  // namespace

// The names are plain strings, so a misspelt one still compiles.
void bind_plugin_commands() {
  bind_command_handler("CMDCommitPluginFloater", &CMDCommitPluginFloater);
  bind_command_update("CMDCommitPluginFloaterUpdate", &CMDCommitPluginFloaterUpdate);
  bind_command_handler("CMDRevertToOriginal", &CMDRevertToOriginal);
  bind_command_update("CMDRevertToOriginalUpdate", &CMDRevertToOriginalUpdate);
  bind_command_handler("CMDInvokeCurrentPluginFloater", &CMDInvokeCurrentPluginFloater);
  bind_command_update("CMDInvokeCurrentPluginFloaterUpdate", &CMDInvokeCurrentPluginFloaterUpdate);
}
