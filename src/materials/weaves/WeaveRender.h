// Turning a weave's drawdown into 32-bit pixels, flat or shaded, and the weave paint source the
// fills read through weave_start, weave_get and weave_end.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct weaving;

// Each of red, green and blue times 2/3 (rounded down), the top byte cleared.
constexpr uint32_t shadowpix(uint32_t c) {
  return ((((c >> 16) & 0xFFu) * 2 / 3) << 16) | ((((c >> 8) & 0xFFu) * 2 / 3) << 8) | ((c & 0xFFu) * 2 / 3);
}

// Paints weave points `area` (weave coordinates, origin at the top-left cell) into `pixels`
// (`rowLength` pixels a row): point (y, x) lands at row bounds.top + y - area.top, column
// bounds.left + x - area.left. The drawdown is rebuilt when it does not cover the area. False
// when the drawdown cannot be had (nothing painted).
bool renderweaving(weaving& w, const Rect& area, uint32_t* pixels, int rows, int rowLength,
                   const Rect& bounds);

// The paint source over `rect` (the caller's coordinates; the weave's origin at its top-left).
// 1, or 0 with no current weave or no memory for the drawdown.
short weave_start(const Rect& rect);
// `count` pixels of row v from column h (the coordinates given to weave_start); a row at or
// below the rectangle's bottom writes nothing.
void weave_get(short v, short h, short count, uint32_t* out);
// Frees the current weave's drawdown.
void weave_end();

// Renders `rect` of the current weave into a picture (its width the row length).
void compute_weaving_square(char** pic, const Rect& rect);
// Kind 2: the current weave at its origin over the whole picture; white without a current weave.
void compute_weaving_preview(char** pic, const Rect& rect, short kind);
