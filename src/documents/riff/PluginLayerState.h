// A plug-in layer's saved state in a document: the resource 'PGFL' 0 of its record. The plug-in
// host, which stands above the documents, packs and unpacks the block through this record; the
// block it deals in is in file order (big-endian fields).
#pragma once

#include <string>

class cruiser_plugin;
struct RIFF_IO_Block;

// What reading a plug-in layer's saved state found.
enum class PluginLayerRestore {
  kRestored,      // the layer has its kind and pack data back
  kNotInstalled,  // its plug-in is not here: the layer is kept as its rendered pixels
  kDamaged,       // the block is damaged or missing: kept as its rendered pixels
};

struct PluginLayerStateHooks {
  // The layer's block, as the two flags say what records follow; false when none can be made.
  bool (*pack)(cruiser_plugin* layer, std::string& block, bool rendered_follows, bool base_follows) = nullptr;
  // Restores a new layer from its block and tells what records follow it.
  PluginLayerRestore (*unpack)(std::string const& block, cruiser_plugin* layer, bool& rendered_follows,
                               bool& base_follows) = nullptr;
};
PluginLayerStateHooks& plugin_layer_state_hooks();

// Whether the layer's base picture is written after its own pixels.
bool plugin_base_follows(cruiser_plugin const* layer);
// Adds the layer's 'PGFL' 0 to its record; false (nothing added) when the host cannot pack it.
bool add_plugin_layer_state(RIFF_IO_Block* record, cruiser_plugin* layer, bool rendered_follows,
                            bool base_follows);
// Restores a new layer from its record's 'PGFL' 0; a missing or unreadable resource is damage.
PluginLayerRestore read_plugin_layer_state(RIFF_IO_Block* record, cruiser_plugin* layer,
                                           bool& rendered_follows, bool& base_follows);
