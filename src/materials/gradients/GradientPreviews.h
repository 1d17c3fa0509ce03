// The gradient's previews in the Gradients card: the square shows the current gradient by its
// type at its angle, the bar shows the ramp itself from left to right whatever the type. Both
// draw only when asked with mode 2, as the palettes compute pictures.
#pragma once

#include "raster/RasterTypes.h"

// Draws only pictures 64 wide and 32 or 64 high (a 32-high one shows the square's middle rows).
void compute_grad_square(char** picture, Rect* rect, short mode);
void compute_linear_grad(char** picture, Rect* rect, short mode);
