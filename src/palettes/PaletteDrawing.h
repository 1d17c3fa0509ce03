// Drawing a palette's content within an area (content coordinates). Until the palette objects
// draw themselves, the area is erased in the dialog background colour.
#pragma once

#include "palettes/PaletteRecords.h"
#include "raster/RasterTypes.h"

namespace palettes {

void draw_palette(palette* p, const Rect& area, short how);

}  // namespace palettes
