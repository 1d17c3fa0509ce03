// The mosaic's outlines over the document window while its dialog runs: the selected tiles in
// red after every redraw and scroll, one tile in red or in the grout colour as the selection tool
// drags, and every tile's outline or outset in the exclusive-or overlay (drawn again, they go).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

class TsryEditArea;
struct mosaic_tile;

// Lines in the window's content with a one-pixel pen of `rgb`, not smoothed, clipped to the
// image area; nothing without a window.
void with_image_pen(TsryEditArea& area, uint32_t rgb, std::function<void(cairo_t*)> const& draw);

void show_selected_tiles(TsryEditArea& area);
void show_single_tile(TsryEditArea& area, mosaic_tile const* t);
void erase_single_tile(TsryEditArea& area, mosaic_tile const* t);
void show_outsets(TsryEditArea& area);
void show_boundaries(TsryEditArea& area);
