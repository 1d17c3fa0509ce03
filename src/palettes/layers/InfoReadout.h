// The Info palette's read-outs: the pointer position and the selection or layer rectangle it shows,
// the entries through which the document window, the selection and the layer code hand them in
// (only while a tool that draws such a rectangle is current does the read-out take a rectangle and
// refresh its four fields), and the redraw of the whole card when the tool changes.
#pragma once

#include "raster/RasterTypes.h"

namespace palettes {

// The Info card's number, its fields' update categories, and its two pairs of icons: the colour
// ones show while the dropper is current, the corner ones under every other tool.
constexpr short kInfoCard = 36;
constexpr short kInfoPreviewCategory = 365, kInfoDocinfoCategory = 366, kInfoXYCategory = 367;
constexpr short kInfoWHCategory = 368, kInfoTLCategory = 369, kInfoBRCategory = 370;
constexpr short kInfoHSVIconCategory = 371, kInfoRGBIconCategory = 372;
constexpr short kInfoBRIconCategory = 373, kInfoTLIconCategory = 374;
constexpr short kInfoColourTool = 27;

// The pointer position (picture pixels) the pointer field shows.
void InfoPal_SetMousePt(Point pt);
Point InfoPal_GetMousePt();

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

// With the Info card made: shows the colour icons under the dropper and the corner icons under
// any other tool, refreshes every field and invalidates the card in its palette's window.
void UpdateInfoPalette();

}  // namespace palettes
