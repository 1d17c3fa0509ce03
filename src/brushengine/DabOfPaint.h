// The dab of paint: one dab (or one nozzle item) of the current variant laid at a given place with
// given size, angle, grain, opacity and rank values, as a stroke's output step would but without a
// stroke. Effects that scatter paint call it.
#pragma once

#include "brushengine/clone/StructuredCloneParams.h"
#include "raster/RasterTypes.h"

// pos is x, y in 16.16; size, angle, grain, opacity and the rank selectors are 16.16 fractions (0
// to 1.0) standing for a stroke's expressions; out receives the union of the rectangles laid.
void dab_of_paint(long* pos, Rect* out, long size, long angle, long grain, long opacity, long rank1,
                  long rank2, long rank3, bool keep_angle, StructuredCloneParams& params);
