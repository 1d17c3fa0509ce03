#pragma once

#include "raster/RasterTypes.h"

namespace platform {
class Dialog;
}

namespace palettes {

// A dialog slider's bounds: its user item `item` less a pixel at top and bottom, after its title
// (entry `label` of string list `list`) and before a readout as wide as "99.00".
::Rect dialog_slider_bounds(platform::Dialog& d, int item, short list, short label);

}  // namespace palettes
