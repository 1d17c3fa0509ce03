// The Info palette's pointer read-out: the picture point a tool that tracks the pointer hands it.
#pragma once

#include "raster/RasterTypes.h"

namespace palettes {

// The point (whole document pixels) the palette's position field shows; its field refreshes
// through update category 367.
void InfoPal_SetMousePt(Point p);
Point InfoPal_GetMousePt();

}  // namespace palettes
