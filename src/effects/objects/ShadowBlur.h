// The blur of a drop shadow: the disc filter's turned ellipse applied to the top byte (the
// transparency) of a picture's colour store only, the colour kept. Columns beyond the picture count
// as fully transparent black, rows beyond it repeat its edge row. Kernel counts and span sums are
// 32 bits, so every radius the text form admits (up to 1000) sums without overflow.
#pragma once

#include "raster/RasterTypes.h"

class picture;

// The kernel's extent around the centre pixel: top = first row, left = leftmost column, bottom =
// last row + 1, right = rightmost column + 1. Returns its pixel count; 0 (and `reach` untouched)
// when the ellipse degenerates.
int compute_shadow_sidebearing(float radius, float angle, float thinness, Rect* reach);

// Blurs the top bytes of `rect` (the picture's coordinates). False on memory failure (alert 11), a
// degenerate kernel or a stop by the user (`aborted` stays set; nothing is undone here).
bool motion_blur_mask(picture* pic, Rect* rect, float radius, float angle, float thinness);
