// The directional grain store: with the paper's directional grain on, the grainy pen types see
// the paper through a 3 x 3 kernel that measures its slope along the stroke direction, blended
// with the plain grain by the pen pressure, so ridges facing the stroke take more paint. The
// whole dab is read into the clone buffer, painted row by row by the vector method with the
// convolved grain, and written back.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct BrushStateRec;

// Nine weights in units of 1/16384, row by row (row offsets -1, 0, 1), each left to right.
extern int16_t grain_direction_kernal[9];
// The direction and amount the kernel was last computed for.
extern float installed_grain_direction;
extern float installed_grain_direction_amount;

// Builds the kernel for a stroke direction (radians) and an amount (0 plain grain .. 1 slope only).
void compute_grain_convolution(float direction, float amount);

// Applies the kernel to `rows` rows of `row_width` grain bytes (a block with a one-texel border)
// and writes rows - 2 rows of row_width - 2 bytes: 128 plus the weighted sum, limited to 0..255.
void grain_convolve(const unsigned char* source, short rows, short row_width, unsigned char* dest);

void dirgrain_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);
