// Reading the picture under the brush into a well: rows padded at the picture's edges by copying
// the first and last pixel read, so that a well laid out over the pens' union rectangle needs no
// bounds checks later.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

// The picture point the dropper chose for multi-colour loading, while multicol_source_valid.
extern Point multicol_source;
extern uint8_t multicol_source_valid;

void multi_color_loading_setup(Point pt);

// Picture row y of rectangle d (picture coordinates) into out, d's width of pixels: columns beyond
// the picture copy the nearest one read, a row above or below it reads the nearest picture row.
// The colour reader goes below the layer and combines the layer over it when the brush picks up
// the underlying colour (layer_row is its scratch row, d's width), and decodes a layer's
// transparency into alpha when the brush writes it. Nothing is read when no column of d is in the
// picture.
void read_row_under_brush(picture* p, const Rect& d, int y, uint32_t* out, uint32_t* layer_row);
void read_depth_row_under_brush(picture* p, const Rect& d, int y, uint32_t* out);

// Fills the well with the picture under well_rect moved to pt (rows well_rect's width apart); the
// second buffer is scratch for the layer rows. *last becomes well_rect.
void load_buffer_with_canvas_data(Point pt, uint32_t* well, uint32_t* second, const Rect* well_rect,
                                  Rect* last);
