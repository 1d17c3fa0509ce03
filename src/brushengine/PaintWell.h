// The paint well: the brush's paint runs out towards the colour already on the canvas
// (resaturation) and picks that colour up (bleed), dab by dab.
#pragma once

#include <cstdint>

#include "brushengine/core/BrushTracking.h"
#include "raster/RasterTypes.h"

// The colour picked up under the last dab.
extern uint32_t pickup_color;

// The paint a stroke starts with at point `pt`: from the clone source (mapped with `map`) or the
// current colour `c` resaturated against the colour under the point. With `from_clone` and no
// clone source the result is 1.
uint32_t well_init(BrushSavePnt* pt, uint32_t c, bool from_clone, bool map);
// Before a dab at `pt` of `radius` (16.16): picks up the colour under it when the brush bleeds,
// and sets the dab's colour from the last paint `c` and the resaturation `resat`.
void well_preproc(Point pt, int32_t radius, uint32_t c, float resat, BrushTrackingState* bts);
// After a dab: the paint that the next dab starts from.
uint32_t well_postproc(BrushTrackingState* bts);

// The current colour from the clone source around the 16.16 position pos (x, y).
void clone_sample_color(long* pos);
