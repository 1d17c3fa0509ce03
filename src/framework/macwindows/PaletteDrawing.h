#pragma once
// What the palettes' pictures share: a clear picture to draw into, and laying one into a
// rectangle at an opacity.

#include <cairo.h>

#include "framework/FrameworkRect.h"

namespace Vonti::Tessary::Framework::Mac {

// A clear ARGB picture of at least 1 x 1 pixels, `width` and `height` rounded up.
cairo_surface_t* CreateBitmapContext(double width, double height);
// The picture scaled into the rectangle.
void DrawImage(cairo_t* cr, cairo_surface_t* image, const RectF& into, double alpha = 1.0);
// Clears the whole of what the context can reach.
void ClearAll(cairo_t* cr, double width, double height);

}  // namespace Vonti::Tessary::Framework::Mac
