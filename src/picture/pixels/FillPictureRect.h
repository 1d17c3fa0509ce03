// Filling a rectangle of a picture with one colour, with the planes of watercolour and liquid-ink
// layers set to their empty state and an optional progress window.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

// Fills `r` (picture coordinates, inside the picture) of `p` with `color`: with `whole_pixel` the
// whole pixel is replaced, otherwise only red, green and blue (each pixel keeps its top byte).
// Watercolour layers get their depth, wet and mask planes cleared; liquid-ink layers the depth
// -0.5 and the mask 0xFF000000; other pictures their depth plane's fill value and no wet paint.
// Shows the busy cursor (the caller restores it). False, with nothing written, for a rectangle
// outside the picture or without a colour plane or row buffer; false also when the user stops the
// fill in its progress window, with the rows before that filled.
bool fill_picture_rect(picture* p, Rect const* r, uint32_t color, bool whole_pixel, bool progress);
