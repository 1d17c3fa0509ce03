// The vector methods on the depth plane of impasto variants. A depth pixel's low 16 bits are its
// height (32768 the neutral level); its high 16 bits belong to the plane's owner and are kept.
// The depth tile procedures hand each run over with `depth` pointing at its depth pixels; the
// source words (pixel well depth, or the clone source's colour) come in `source`.
#pragma once

#include <cstdint>

#include "brushengine/core/PenProcedures.h"

// The average height under the current dab; the depth stores set it before the dab's tiles.
extern int32_t z_average;

void vp_vector(VectorBrushMessage* m, BrushStateRec* s);     // toward the well's depth in source
void vp_pen(VectorBrushMessage* m, BrushStateRec* s);        // raise (or lower) by the depth
void vp_pen_limit(VectorBrushMessage* m, BrushStateRec* s);  // toward the middle level, not past it
void vp_pen_grain(VectorBrushMessage* m, BrushStateRec* s);  // by the depth times the grain
void vp_clone(VectorBrushMessage* m, BrushStateRec* s);      // by the source's luminance
void vp_weaving(VectorBrushMessage* m, BrushStateRec* s);    // by the source's saturation
