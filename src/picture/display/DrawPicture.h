// The document display: how a rectangle of a document reaches the screen. A redraw images the
// window area band by band into one band buffer (the document and its layers, then the impasto
// lighting and the tracing paper), passes each band through the output preview when colour
// management is on and copies it into the window; the window is shown once at the end. Pending
// clicks and keys (not the space bar) interrupt it; the area left undrawn is collected for later.
#pragma once

#include "raster/RasterTypes.h"

class DisplayArea;
class PixelRegion;
class canvas;
class picture;

// Draws the part of the area's document that lies in `picture_rect` (picture coordinates), or the
// whole image area when it is null. With `undrawn` the redraw can be interrupted and the window
// area not drawn is added to it. True when the redraw stopped early, or when the band buffer could
// not be had (then the whole window area is undrawn).
bool draw_picture(DisplayArea const& area, Rect const* picture_rect, PixelRegion* undrawn);
// The same for the document's edit area; false when it has none.
bool draw_picture(canvas* doc, Rect const* picture_rect, PixelRegion* undrawn);
bool Tessary_draw_picture(canvas* doc, Rect const* picture_rect, PixelRegion* undrawn);

// Whether a redraw of `area` shows tracing paper, and from which picture (null when it does not).
picture* tracing_paper_source(DisplayArea const& area);

// At quit: returns the display's scratch tiles and buffers.
void deinitializeDisplayCode();
