#pragma once
// Soft shadows for interface drawing: a path filled into a scratch image in the shadow's colour,
// blurred, and laid under the shape at an offset. The blur is three box passes each way, which
// comes close to a Gaussian whose spread is the given radius.

#include <cairo.h>

namespace platform {

// Blurs an ARGB32 image in place; a radius below 1 leaves it as it is.
void blurImage(cairo_surface_t* image, double radius);

// Paints the shadow of the current path of `cr` (the path is kept): offset by (dx, dy) in user
// space, blurred by `blur`, in the premultiplied colour (r, g, b, a). Drawn with the current
// transformation's translation only, as interface shadows are.
void paintPathShadow(cairo_t* cr, double dx, double dy, double blur, double r, double g, double b, double a);

}  // namespace platform
