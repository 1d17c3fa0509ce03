// The strip of the menu bar above the main screen's usable area, where an outline dropped counts
// as not moved.
#pragma once

#include "raster/RasterTypes.h"

namespace palettes {

// (0, left, top of the usable area, right) of the main screen; empty without a screen.
void GetMenuBarRect(Rect& r);

}  // namespace palettes
