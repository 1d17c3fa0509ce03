// The band imaging of the document display: the module state that canvas::Image and
// canvas::ImageDepth (declared in picture/model/Canvas.h) read, the shared scratch row buffer that they
// and the selection-obeying writes use, and the scratch tiles of the wet-paint display.
//
// A redraw paints a window area band by band: for each band, canvas::Image fills a buffer of
// band-width rows with the window background, the document's tiles, its layers, shapes and text
// and the mask channels shown; canvas::ImageDepth paints the impasto depth for the lighting pass.
#pragma once

#include <cstdint>

#include "picture/display/BandImagingRegion.h"
#include "picture/display/DisplayArea.h"

class CanvasTransforms;
class ITile;
class canvas;

// One block of four equal quarters of ppof_pixel_cnt pixels each.
extern uint32_t* ppof_buf;
extern uint32_t* ppof_buf2;
extern uint32_t* ppof_buf3;
extern uint32_t* ppof_buf4;
extern int32_t ppof_pixel_cnt;

// Frees the block and allocates four quarters of n pixels each; on failure the block is gone,
// the count 0 and the result false. Callers grow it only when it is missing or too small.
bool reallocate_ppof_buffer(int n);
// Makes sure each quarter holds at least n pixels; false when it cannot.
bool ensure_ppof_buffer(int n);
void free_ppof_buffer();

// The displacement of the selected layers while they are dragged (document pixels; 0 otherwise).
// The layer-dragging code sets it; the display draws selected items moved by it.
extern short drag_delta_x;
extern short drag_delta_y;

// The window's visible area, set by the display for the window it draws; none: all of it.
extern PixelRegion const* pVisRgn;

// The scratch tiles of the wet-paint display, taken from the raster engine on first use.
extern ITile* wet_tile;
extern ITile* marker_tile;
// Returns both scratch tiles to the raster engine (at quit).
void release_wet_display_tiles();

// Draws the editing decorations of the selected text layers that meet window area `band` into
// `buffer` (window pixel (band.left, band.top) first, rows `stride` pixels apart) while a tool that
// edits text or paths is current, through text_renderer_hooks().render_selection.
void draw_text_selection(canvas* doc, CanvasTransforms const& view, Rect const& band, uint32_t* buffer,
                         long stride);

// How a redraw written straight into the window went.
enum class StraightRedraw { kNotDrawn, kDrawn, kStopped };
// Draws window area `area` of the document straight into the window pixels `target` from the
// document's kept composite, opaque, as canvas::Image and DisplayArea::CopyBand together would:
// only a view that is not averaged and shows nothing but what the kept composite holds. kNotDrawn:
// nothing was written (the area is to be drawn band by band). kStopped: a click interrupted the
// making of the tiles (checked as the band drawing checks when `undrawn` is given) and nothing was
// written.
StraightRedraw draw_kept_view(canvas* doc, CanvasTransforms const& view, Rect const& area,
                              WindowPixels const& target, PixelRegion* undrawn);
