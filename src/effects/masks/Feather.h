// Feathering: softens the edge of an 8-bit mask (a mask channel, or the selection held in the
// top byte of a picture's pixels) with box filters along rows and then columns, once for small
// widths and twice for larger ones. The routines open no undo frame: their callers do.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class picture;

// Filters one line's top bytes with a box of `box` pixels over the averaging table of that box;
// the ends within box / 2 and every other byte keep their values. Nothing without a table.
void feather_1d(const uint32_t* in, uint32_t* out, short count, short box, const uint8_t* table);

// The reach of a feather width (16.16): the whole pixels rf and the half-widths of the two passes
// (h2 0 for one pass); the rectangle grows by rf + h1 + h2.
struct FeatherReach {
  int rf = 0, h1 = 0, h2 = 0;
};
FeatherReach feather_reach(long feather);

// Feathers the selected mask channel or layer mask of the document within `rect` grown by the
// reach; `rect` becomes the area changed, clipped to the document. Out of memory: alert 11,
// nothing changed, `rect` as it was. A stop leaves the lines done so far, effects::aborted set.
void feather_user_mask(canvas* doc, Rect* rect, long feather);
// The same for the top bytes of the picture's colour store, or of its wet store with `wet`; with
// `recompute` a layer's mask bounds are found again afterwards.
void feather_frisket_rendering(Rect* rect, long feather, picture* pic, bool wet, bool recompute);
