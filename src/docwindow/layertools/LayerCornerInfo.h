// The position and size of the selected layers, shown in the Info palette's read-outs while a tool
// that moves layers or draws shapes is current.
#pragma once

#include "raster/RasterTypes.h"

class canvas;

namespace app {

// The selected items of `doc` at every depth, their bounds united (picture pixels); an empty
// rectangle when none is selected.
Rect selected_layers_rect(canvas* doc);
// Shows the selected layers' rectangle; empty with no current layer or nothing selected.
void update_layer_corner_info(bool tracking);

}  // namespace app
