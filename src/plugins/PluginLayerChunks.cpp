/*
 * Connects the documents' plug-in layer hooks to the host: pack goes straight to pf_pack_save_obj,
 * while unpack passes through Unpack, which turns a PgflResult into a PluginLayerRestore.
 */
#include "plugins/PluginLayerChunks.h"

#include "documents/riff/PluginLayerState.h"
#include "plugins/PluginLayers.h"

namespace {

PluginLayerRestore Unpack(std::string const& block, cruiser_plugin* layer, bool& rendered_follows,
                          bool& base_follows) {
  // Both flags are set by this call, and are false when the block is damaged.
  switch (pf_unpack_save_obj(block, layer, rendered_follows, base_follows)) {
    case PgflResult::kInstalled:
      return PluginLayerRestore::kRestored;
    case PgflResult::kDamaged:
      return PluginLayerRestore::kDamaged;
    case PgflResult::kDynamicText:  // no text layer is made from it here: its pixels stay
    case PgflResult::kNotInstalled:
      break;
  }
  return PluginLayerRestore::kNotInstalled;
}

}  // namespace

void install_plugin_layer_state_hooks() {
  PluginLayerStateHooks& hooks = plugin_layer_state_hooks();
  hooks.pack = pf_pack_save_obj;
  hooks.unpack = Unpack;
}
