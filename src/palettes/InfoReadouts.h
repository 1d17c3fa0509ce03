// What the Info palette shows of the document: the rectangle of the selection or of the selected
// layers, fed by the tools and the layer operations. The palette draws it through its update
// categories "Info XY", "Info WH", "Info TL" and "Info BR".
#pragma once

#include "raster/RasterTypes.h"

namespace palettes {

// The update categories of the rectangle's four fields, in the order they are refreshed.
inline constexpr short kInfoRectCategories[] = {367, 368, 369, 370};

void InfoPal_SetSelRect(Rect r);
Rect InfoPal_GetSelRect();

}  // namespace palettes
