// The Info palette's selection and layer rectangle read-out: the rectangle it shows, and the two
// entries through which the selection and layer code hand it a rectangle. Only while a tool that
// draws such a rectangle is current does the read-out take it and refresh its four fields.
#pragma once

#include "raster/RasterTypes.h"

namespace palettes {

// The rectangle the Info palette's size and corner fields show.
void InfoPal_SetSelRect(Rect r);
Rect InfoPal_GetSelRect();

// With the rectangle selection, oval selection, crop or path-adjuster tool (3, 4, 7, 8) current:
// `r` becomes the shown rectangle and the fields "Info XY", "Info WH", "Info TL" and "Info BR"
// are refreshed (at once with `redraw`). Under any other tool nothing changes.
void update_selection_rect_info(Rect r, bool redraw);
// The same for a layer's rectangle, under the layer adjuster or the two shape-drawing tools
// (2, 11, 12).
void update_floater_rect_info(Rect r, bool redraw);

}  // namespace palettes
