// The vector methods that composite one run of a dab into 32-bit colour pixels, of the document's
// colour plane (top byte: its selection) or of a layer (top byte: transparency, colour coded over
// white). set_pen_type puts one of them into vectorproc; the tile procedures call it per run.
// Each reads the low 4 bits of the message's flags as the mask mode (1 none, 2 weighted by the
// selection byte, 3 by its complement); any other mode leaves the run untouched, as does a pixel
// whose coverage is 0.
#pragma once

#include "brushengine/core/PenProcedures.h"

// Opacity: move each pixel toward a target colour by a 15-bit weight.
void flat_overwrite(VectorBrushMessage* m, BrushStateRec* s);
void pen_opacity(VectorBrushMessage* m, BrushStateRec* s);  // dithered by the airbrush tokens
// pen_opacity over n runs in turn, its forms, colour and token reader made once for them all:
// the same words and tokens as n calls, at a fraction of the cost for a small dab's short rows.
void pen_opacity_runs(VectorBrushMessage* runs, int n, BrushStateRec* s);
void grain_flat_opacity(VectorBrushMessage* m, BrushStateRec* s);
void grain_pen_opacity(VectorBrushMessage* m, BrushStateRec* s);
void grain_bandpass_opacity(VectorBrushMessage* m, BrushStateRec* s);
void pen_eraser(VectorBrushMessage* m, BrushStateRec* s);      // toward the paper colour
void mask_colorize(VectorBrushMessage* m, BrushStateRec* s);   // toward mask_table[selection]
void grain_colorize(VectorBrushMessage* m, BrushStateRec* s);  // toward mask_table[grain]

// Cloners: toward the source pixel of the run, obeying or copying the source's selection as the
// variant's clone flags say.
void clone_flat_overwrite(VectorBrushMessage* m, BrushStateRec* s);
void clone_pen_opacity(VectorBrushMessage* m, BrushStateRec* s);
void grain_clone_opacity(VectorBrushMessage* m, BrushStateRec* s);
void grain_clone_bandpass_opacity(VectorBrushMessage* m, BrushStateRec* s);

// Subtractive: add the current colour's absorption, through the colour-mix tables.
void pen_subtractive(VectorBrushMessage* m, BrushStateRec* s);
void grain_pen_subtractive(VectorBrushMessage* m, BrushStateRec* s);
void grain_bandpass_subtractive(VectorBrushMessage* m, BrushStateRec* s);
void bandpass_subtractive(VectorBrushMessage* m, BrushStateRec* s);
void grain_threshold_subtractive(VectorBrushMessage* m, BrushStateRec* s);
// Scale each pixel's own absorption down (toward white) or up.
void pen_remove_density(VectorBrushMessage* m, BrushStateRec* s);
void pen_increase_density(VectorBrushMessage* m, BrushStateRec* s);

// Where the grain lets the dab through, the pixel becomes the current colour.
void grain_threshold_overwrite(VectorBrushMessage* m, BrushStateRec* s);

void vector_nop(VectorBrushMessage* m, BrushStateRec* s);
