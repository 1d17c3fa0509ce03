// The warpproc of the transformed cloners: the run's source buffer receives the destination pixels
// and then, over them, the mapped clone-source span, so that a pixel whose source position lies
// outside the source keeps the destination pixel with its top byte 0xFF (fully outside the
// selection), and the vector method leaves it as it is.
#pragma once

#include "brushengine/core/PenProcedures.h"

void affine_warpproc(VectorBrushMessage* m, BrushStateRec* state);
void perspective_warpproc(VectorBrushMessage* m, BrushStateRec* state);
void bilinear_warpproc(VectorBrushMessage* m, BrushStateRec* state);
