#include "picture/model/Shape.h"

ShapeRenderer& shape_renderer() {
  static ShapeRenderer renderer;
  return renderer;
}

bool rasterize_shape_into_floaters(shape* s, layer** fill, layer** stroke) {
  if (fill) *fill = nullptr;
  if (stroke) *stroke = nullptr;
  auto f = shape_renderer().rasterize;
  return s && f && f(s, fill, stroke);
}

void render_shape(shape* s, Rect* area, short mode, uint32_t* buffer, short rows, short columns, Rect* clip,
                  bool stroke, bool antialias, bool depth) {
  if (auto f = shape_renderer().render; s && f)
    f(s, area, mode, buffer, rows, columns, clip, stroke, antialias, depth);
}

void shape_bounds(shape* s) {
  if (auto f = shape_renderer().bounds; s && f) f(s);
}
