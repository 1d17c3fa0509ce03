/*
 * Tests and grows rectangles whose edges belong to them, so two that merely share an edge are not
 * outside each other.
 */
#include "base/Bounds.h"

#include <algorithm>

bool bounds_within_bounds(const Bounds& inner, const Bounds& outer) {
  return inner.min_a >= outer.min_a && inner.min_b >= outer.min_b && inner.max_a <= outer.max_a &&
         inner.max_b <= outer.max_b;
}

bool bounds_outside_bounds(const Bounds& a, const Bounds& b) {
  return a.max_a < b.min_a || a.min_a > b.max_a || a.max_b < b.min_b || a.min_b > b.max_b;
}

bool point_within_bounds(const BoundsPoint& p, const Bounds& b) {
  return p.a >= b.min_a && p.a <= b.max_a && p.b >= b.min_b && p.b <= b.max_b;
}

void null_bounds(Bounds* b) { *b = Bounds{}; }

// Taking the lower min and the higher max makes null bounds neutral on either side.
void add_bounds_to_bounds(const Bounds& a, Bounds* acc) {
  acc->min_a = std::min(acc->min_a, a.min_a);
  acc->min_b = std::min(acc->min_b, a.min_b);
  acc->max_a = std::max(acc->max_a, a.max_a);
  acc->max_b = std::max(acc->max_b, a.max_b);
}

void add_point_to_bounds(const BoundsPoint& p, Bounds* acc) {
  // A point counts as bounds whose min equals its max.
  add_bounds_to_bounds({p.a, p.b, p.a, p.b}, acc);
}
