/*
 * Makes the pictures the palettes draw into and lays them down, leaving the target context's state
 * as it was.
 */
#include "framework/macwindows/PaletteDrawing.h"

#include <algorithm>
#include <cmath>

namespace Vonti::Tessary::Framework::Mac {

cairo_surface_t* CreateBitmapContext(double width, double height) {
  // Zero, negative and non-finite sizes end up as 1, and 99.2 becomes 100. The caller owns the
  // surface.
  const int w = std::max(1, int(std::ceil(std::isfinite(width) ? width : 1)));
  const int h = std::max(1, int(std::ceil(std::isfinite(height) ? height : 1)));
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

void DrawImage(cairo_t* cr, cairo_surface_t* image, const RectF& into, double alpha) {
  if (!image || into.width <= 0 || into.height <= 0) return;
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  // A surface in an error state reports a size of 0, which would otherwise be divided by below.
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, into.x, into.y);
  cairo_scale(cr, into.width / w, into.height / h);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// The clear operator makes the pixels transparent, where painting a clear colour would change
// nothing.
void ClearAll(cairo_t* cr, double width, double height) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace Vonti::Tessary::Framework::Mac
