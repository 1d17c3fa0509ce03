/*
 * Keeps an outline as the current path of a private cairo context, which serves hit tests and
 * copies but is never painted. The two factories return objects made with `new`, which the caller
 * must delete.
 */
#include "framework/mac/ShapePath.h"

#include <numbers>

namespace Vonti::Tessary::Framework::Mac {
namespace {

cairo_t* ScratchContext() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  // The context holds its own reference to the surface, so this one can be dropped at once.
  cairo_surface_destroy(s);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  return cr;
}

}  // namespace

ShapePath::ShapePath() : context_(ScratchContext()) {}

ShapePath::~ShapePath() { cairo_destroy(context_); }

ShapePath* ShapePath::ellipseIn(const RectF& box) {
  auto* path = new ShapePath;
  cairo_t* cr = path->context_;
  // An empty box leaves an empty path that contains no point; scaling by zero would put the
  // context in an error state.
  if (box.width > 0 && box.height > 0) {
    cairo_save(cr);
    cairo_translate(cr, box.x + box.width / 2, box.y + box.height / 2);
    cairo_scale(cr, box.width / 2, box.height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    // Restoring undoes the scaling but keeps the path, which is not part of cairo's saved state.
    cairo_restore(cr);
  }
  return path;
}

ShapePath* ShapePath::rect(const RectF& box) {
  auto* path = new ShapePath;
  cairo_rectangle(path->context_, box.x, box.y, box.width, box.height);
  return path;
}

bool ShapePath::contains(const PointF& p) const { return cairo_in_fill(context_, p.x, p.y); }

void ShapePath::append(cairo_t* cr) const {
  cairo_path_t* path = cairo_copy_path(context_);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

}  // namespace Vonti::Tessary::Framework::Mac
