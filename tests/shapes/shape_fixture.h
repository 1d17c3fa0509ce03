// Shapes built from their outline records for the geometry tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>

#include "picture/model/Shape.h"

namespace shapetest {

// A source of shape memory (picture_state.shape_memory) that fails the request numbered `fail_at`
// (counting from 1 since `allocations` was last set to 0), and only that one.
inline int allocations = 0;
inline int fail_at = 0;
inline void* counting(std::size_t bytes) {
  if (++allocations == fail_at) return nullptr;
  return ::operator new(bytes, std::nothrow);
}

constexpr int32_t px(double pixels) { return int32_t(pixels * 65536.0); }

struct pt {
  int32_t x, y;
  friend bool operator==(pt a, pt b) { return a.x == b.x && a.y == b.y; }
};

inline control_point record(pt anchor, pt wing1, pt wing2, uint32_t flags = kSegmentBezier | kCornerPoint) {
  control_point c;
  c.flags = flags;
  c.anchor[0] = anchor.x, c.anchor[1] = anchor.y;
  c.wing1[0] = wing1.x, c.wing1[1] = wing1.y;
  c.wing2[0] = wing2.x, c.wing2[1] = wing2.y;
  return c;
}

// A closed shape gets its closing copy; an open one ends with an anchor without a segment (its
// wings on it), and a zeroed record after it.
inline shape* finish(shape* s, bool open) {
  s->point_count = short(s->points.size());
  if (open) {
    s->flags |= kShapeOpen;
    control_point& end = s->points.back();
    end.flags &= ~kSegmentKindMask;
    for (int k = 0; k < 2; ++k) end.wing1[k] = end.wing2[k] = end.anchor[k];
    s->points.push_back(control_point{});
  } else {
    s->points.push_back(s->points.front());
  }
  return s;
}

inline shape* outline(std::initializer_list<control_point> records, bool open = false) {
  auto* s = new shape;
  s->points.assign(records);
  return finish(s, open);
}

// A straight-sided polygon through the given anchors, in order.
inline shape* polygon(std::initializer_list<pt> anchors, bool open = false) {
  auto* s = new shape;
  size_t const n = anchors.size();
  pt const* a = anchors.begin();
  for (size_t i = 0; i < n; ++i) s->points.push_back(record(a[i], a[i], a[(i + 1) % n]));
  return finish(s, open);
}

inline shape* rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return polygon({{left, top}, {left, bottom}, {right, bottom}, {right, top}});
}

}  // namespace shapetest
