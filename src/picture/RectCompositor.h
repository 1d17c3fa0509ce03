// Compositing a whole rectangle of a document into a caller's buffer at once: thumbnails and
// bitmaps of the document. The layer tree is walked once per rectangle and each item is combined
// over all its rows, giving the same pixels as compositing the rows one by one.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;

// Composites `r` (inside the document) into `out`: `height` rows of `width` pixels, `width` also
// being the row stride; out's first pixel is r's top-left.
void pb_get_composited_bitmap(canvas* doc, uint32_t* out, short height, short width, Rect const* r);
