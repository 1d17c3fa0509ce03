// Grid lines rendered hard-edged into a block of pixels, as the grid paper effect paints them.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct grid_def;

// Renders the lines of `def` inside `rect` (picture coordinates) into `buffer`, rows of the
// rectangle's width: first the paper colour unless `transparent`, then lines of the thickness
// rounded (at least 1 pixel) centred on their positions, or T x T dots at the crossings. Nothing
// but the paper with spacings that cannot be drawn.
void render_grid_def(grid_def const& def, uint32_t* buffer, Rect const& rect);

// The same without keeping rows: every pixel worked out.
void render_grid_def_rows(grid_def const& def, uint32_t* buffer, Rect const& rect);

// One row of the grid paper: `width` pixels of row `row` from column `left`.
void get_grid(short row, short left, short width, uint32_t* buffer);
