// What the selection engine needs of the effects above it: softening the edge of a rendered
// selection. The effects library installs it at start-up; until then a feathered path renders
// with a hard edge (its radius is still kept, recorded and packed).
#pragma once

#include "raster/RasterTypes.h"

class picture;

struct SelectionEffects {
  // Softens the mask of the picture's colour store (its scratch store with `scratch`) within `r`
  // grown by the radius (16.16); `r` becomes the area changed, clipped to the picture. With
  // `recompute_bounds` the picture's mask bounds are found again. Out of memory: alert 11, nothing
  // changed.
  void (*feather_frisket_rendering)(Rect* r, long radius, picture* p, bool scratch,
                                    bool recompute_bounds) = nullptr;
};

// The one record of the process.
SelectionEffects& selection_effects();
