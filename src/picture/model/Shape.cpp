#include "picture/model/Shape.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ShapeRendererHooks, shape_renderer_hooks)

bool rasterize_shape_into_floaters(shape* s, layer** fill, layer** stroke) {
  if (fill) *fill = nullptr;
  if (stroke) *stroke = nullptr;
  auto f = shape_renderer_hooks().rasterize;
  return s && f && f(s, fill, stroke);
}

void render_shape(shape* s, Rect* area, short mode, uint32_t* buffer, short rows, short columns, Rect* clip,
                  bool stroke, bool antialias, bool depth) {
  if (auto f = shape_renderer_hooks().render; s && f)
    f(s, area, mode, buffer, rows, columns, clip, stroke, antialias, depth);
}

void shape_bounds(shape* s) {
  if (auto f = shape_renderer_hooks().bounds; s && f) f(s);
}
