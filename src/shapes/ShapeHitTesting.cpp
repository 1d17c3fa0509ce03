#include "shapes/ShapeHitTesting.h"

#include <algorithm>

#include "picture/model/Shape.h"
#include "picture/records/ShapeHitTestHooks.h"

namespace {

struct FixedBox {
  int64_t left, top, right, bottom;
};

FixedBox box_of(const shape* s, int64_t grow) {
  const Rect& b = s->bounds;
  return {(int64_t(b.left) << 16) - grow, (int64_t(b.top) << 16) - grow, (int64_t(b.right) << 16) + grow,
          (int64_t(b.bottom) << 16) + grow};
}

bool inside(const FixedBox& b, int64_t x, int64_t y) {
  return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

}  // namespace

bool shape_contains_point(const int32_t* point, shape* s) {
  if (!point || !s) return false;
  return inside(box_of(s, 0), point[0], point[1]);
}

bool shape_outline_contains_point(const int32_t* point, shape* s) {
  if (!point || !s || s->stroke_width <= 0) return false;
  const int64_t half = std::max<int64_t>(s->stroke_width / 2, 1);
  return inside(box_of(s, half), point[0], point[1]) && !inside(box_of(s, -half), point[0], point[1]);
}
