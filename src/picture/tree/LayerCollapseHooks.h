// What drawing shapes and text into a picture needs of the shape and text engines: their temporary
// rasters and impasto planes. Installed at start-up; until then a shape or text with something to
// draw cannot be drawn, its collapse fails, and collapsed layers get no depth plane.
#pragma once

#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"

class cruiser;
class layer;
class picture;

struct LayerCollapseHooks {
  // Rasterises a shape (fill, stroke) into up to two layers, in the order they are to be merged;
  // `count` receives how many. A text item (body, shadow) goes to rasterize_text the same way.
  RasterOutcome (*rasterize_item)(cruiser* item, layer* rasters[2], int* count) = nullptr;
  RasterOutcome (*rasterize_text)(cruiser* item, layer* rasters[2], int* count) = nullptr;
  // How many objects (fill, stroke, body, shadow) drawing a shape or text item takes; none: one.
  short (*count_objects)(cruiser* item) = nullptr;
  // Gives a picture an impasto depth plane (true when it has one afterwards).
  bool (*create_impasto_db)(picture* p) = nullptr;
};

LayerCollapseHooks& layer_collapse_hooks();

// The rasterizer of a vector item's kind; none when it is not installed.
inline RasterOutcome (*rasterizer_of(cruiser const* item))(cruiser*, layer* [2], int*) {
  LayerCollapseHooks const& hooks = layer_collapse_hooks();
  return kind_of(item).text_item ? hooks.rasterize_text : hooks.rasterize_item;
}
