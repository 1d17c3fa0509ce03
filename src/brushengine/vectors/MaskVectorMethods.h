// The vector methods that write 8-bit mask values: a mask channel or layer mask, a frisket, or a
// layer's transparency under the eraser. Each is the mask counterpart of a colour member, with its
// weights and tests; the selection byte always comes from the run's selection words, there is no
// transparency coding, and consecutive values of a run lie mask_step bytes apart. The target is
// the low byte of the current colour. The low 4 bits of flags are the mask mode, as for colour.
#pragma once

#include "brushengine/core/PenProcedures.h"

// Blend toward the target by a 15-bit weight.
void pen_mask(VectorBrushMessage* m, BrushStateRec* s);
void flat_mask_overwrite(VectorBrushMessage* m, BrushStateRec* s);  // the coverage only gates
void mask_eraser(VectorBrushMessage* m, BrushStateRec* s);          // toward 255, fully clear
void grain_pen_opacity_mask(VectorBrushMessage* m, BrushStateRec* s);
void grain_bandpass_opacity_mask(VectorBrushMessage* m, BrushStateRec* s);

// Add the target's absorption through the colour-mix tables.
void pen_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s);
void grain_pen_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s);
void grain_bandpass_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s);
void bandpass_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s);

// Where the grain lets the dab through: the value becomes the target, or takes its absorption.
void grain_threshold_overwrite_mask(VectorBrushMessage* m, BrushStateRec* s);
void grain_threshold_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s);

// Raises a value to the dab's height, never lowers it.
void pen_zbuf_mask(VectorBrushMessage* m, BrushStateRec* s);
