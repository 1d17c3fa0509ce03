// What the selection engine needs of the effects above it: softening the edge of a rendered
// selection, and resampling rows of values. The effects and the transforms install them at
// start-up; until then a feathered path renders with a hard edge (its radius is still kept,
// recorded and packed) and a layer mask cannot be resampled.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

struct SelectionEffectHooks {
  // Softens the mask of the picture's colour store (its scratch store with `scratch`) within `r`
  // grown by the radius (16.16); `r` becomes the area changed, clipped to the picture. With
  // `recompute_bounds` the picture's mask bounds are found again. Out of memory: alert 11, nothing
  // changed.
  void (*feather_frisket_rendering)(Rect* r, long radius, picture* p, bool scratch,
                                    bool recompute_bounds) = nullptr;
  // Resamples src_rows rows of src_columns 32-bit words into dst_rows rows of dst_columns,
  // pulling and pushing rows in order; 0 when done, anything else a failure.
  short (*resizepic)(bool bicubic, int src_rows, int src_columns, int dst_rows, int dst_columns,
                     short (*get)(void*, uint32_t*), void* src, short (*put)(void*, uint32_t*), void* dst,
                     bool abortable, tile_data_type kind, double minimum, double maximum) = nullptr;
  // The seed fill: from (x, y) over the pixels `is_interior` admits (and marks, so that it never
  // admits one twice), each run handed to `span_routine` once; 0 when done, -1 when stopped by
  // `abort_flood` or out of memory.
  int (*flood_fill)(int x, int y, int (*is_interior)(int, int),
                    void (*span_routine)(int, int, int)) = nullptr;
  void (*abort_flood)() = nullptr;
};

// The one record of the process.
SelectionEffectHooks& selection_effect_hooks();
