// Softening of glass distortion's displacement store (map values scaled by 64, so the blur keeps six
// bits of fraction): one box (a row pass and a column pass) for small radii, two boxes one after the
// other from radius 3, each a running sum. The margin and the box pass are the surface texture
// heights' own (soften_sidebearing, soften_1d).
#pragma once

#include <cstdint>

#include "effects/surface/SurfaceTexture.h"
#include "raster/RasterTypes.h"

class IPictureDatabase;

// Blurs `store` around `rect` (the store's coordinates). Every read and write is bounded by
// rect.bottom and rect.right: reads past them (or before 0) wrap round with `wrap`, else repeat the
// edge. Without `preview` the progress display runs; false when stopped there. Memory refused:
// alert 11 and true (the map stays unblurred).
bool soften_long(const Rect& rect, int32_t s, bool wrap, IPictureDatabase* store, bool preview);
