// Express in Image: the current gradient applied to an area of a picture by luminance.
#pragma once

#include "raster/RasterTypes.h"

class picture;

// The bias of Express in Image (0 .. 1), kept between uses.
extern double ei_thresh1;

// Rewrites `area` of the picture's colour plane row by row (grad_express_row), blending each row
// back through the selection when `useMask`. With `progress` the progress window runs and a
// cancel there ends the work early: false, the rows done so far stay for the caller's undo.
// False too without a gradient or memory.
bool grad_express(picture* p, const Rect& area, bool useMask, double bias, bool progress);
// The older Express in Image (grad_express_row_plain), with the progress window.
bool grad_express_plain(picture* p, const Rect& area, bool useMask);
