// What duplicating items needs of the subsystems above the picture model: copies of shapes, text
// items and plug-in layers, the wet-media layers and their settings, and shared image pyramids of
// reference layers. Each subsystem installs its entries at start-up; an item whose copier is not
// installed cannot be duplicated (none), and a reference pyramid that cannot be shared leaves the
// copy an ordinary layer.
#pragma once

#include "raster/RasterTypes.h"

class canvas;
class cruiser;
class layer;
struct pyramid;

struct LayerCopyHooks {
  cruiser* (*copy_shape)(cruiser* shape) = nullptr;
  cruiser* (*copy_text)(cruiser* text) = nullptr;
  cruiser* (*copy_plugin)(cruiser* plugin) = nullptr;
  // A new watercolour or liquid-ink layer (by kind) over `r` of `doc`.
  layer* (*make_media_layer)(unsigned short kind, canvas* doc, Rect const& r) = nullptr;
  // The watercolour or ink settings of `from` given to `to`.
  void (*copy_media_settings)(layer* to, layer const* from) = nullptr;
  // One more user of a reference layer's image pyramid; false when it cannot be shared.
  bool (*share_pyramid)(pyramid* levels) = nullptr;
};

LayerCopyHooks& layer_copy_hooks();
