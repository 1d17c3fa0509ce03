// Softening of a height or displacement map held as 32-bit signed values (map values scaled by 64,
// so the blur keeps six bits of fraction): one box (a row pass and a column pass) for small radii,
// two boxes one after the other from radius 3, each a running sum. Glass distortion and the
// surface texture heights share it.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class IPictureDatabase;

// The margin the blur reads around its rectangle for soften amount `s` (16.16): 2r for r <= 2,
// r + 2 r2 from r = 3 on (r = floor(s), r2 = floor(71 r / 100)).
short soften_sidebearing(int32_t s);

// One box pass: out[h .. count - h - 1] = the mean (truncated) of the `width` values centred there,
// h = width / 2 (`width` odd); the h entries at each end are not written.
void soften_1d(const int32_t* in, int32_t* out, int count, int width);

// Blurs `store` around `rect` (the store's coordinates). Every read and write is bounded by
// rect.bottom and rect.right: reads past them (or before 0) wrap round with `wrap`, else repeat the
// edge. Without `preview` the progress display runs; false when stopped there. Memory refused:
// alert 11 and true (the map stays unblurred).
bool soften_long(const Rect& rect, int32_t s, bool wrap, IPictureDatabase* store, bool preview);
