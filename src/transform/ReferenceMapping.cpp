/*
 * Maps 16.16 points through a 2x2 matrix between two origins: subtract one origin, apply the
 * matrix, add the other. Rectangles go forward corner by corner into a fixed-point box, which is
 * then rounded outward to whole pixels. The backward matrix is stored separately and read as it
 * stands, so after a change to the forward one recompute_backwards has to run before
 * instance_to_reference undoes reference_to_instance.
 */
#include "transform/ReferenceMapping.h"

#include <algorithm>
#include <cmath>

ref_trans identity_ref_trans(int32_t x, int32_t y) {
  ref_trans t;
  t.source_x = t.dest_x = x;
  t.source_y = t.dest_y = y;
  t.forwards_xx = t.forwards_yy = t.backwards_xx = t.backwards_yy = 65536;
  return t;
}

int32_t fixed_product(int32_t coefficient, int32_t value) {
  return int32_t(std::trunc(double(coefficient) * double(value) / 65536.0));
}

void reference_to_instance(ref_trans const* t, int32_t* point) {
  int32_t const dx = point[0] - t->source_x, dy = point[1] - t->source_y;
  point[0] = fixed_product(t->forwards_xx, dx) + fixed_product(t->forwards_xy, dy) + t->dest_x;
  point[1] = fixed_product(t->forwards_yx, dx) + fixed_product(t->forwards_yy, dy) + t->dest_y;
}

void instance_to_reference(ref_trans const* t, int32_t* point) {
  int32_t const dx = point[0] - t->dest_x, dy = point[1] - t->dest_y;
  point[0] = fixed_product(t->backwards_xx, dx) + fixed_product(t->backwards_xy, dy) + t->source_x;
  point[1] = fixed_product(t->backwards_yx, dx) + fixed_product(t->backwards_yy, dy) + t->source_y;
}

void ref_extents(Rect const* rect, ref_trans const* t, int32_t* extents) {
  int32_t const xs[2] = {rect->left * 65536, rect->right * 65536};
  int32_t const ys[2] = {rect->top * 65536, rect->bottom * 65536};
  bool first = true;
  for (int32_t y : ys) {
    for (int32_t x : xs) {
      int32_t p[2] = {x, y};
      reference_to_instance(t, p);
      if (first) {
        extents[0] = extents[2] = p[0];
        extents[1] = extents[3] = p[1];
        first = false;
      }
      extents[0] = std::min(extents[0], p[0]);
      extents[1] = std::min(extents[1], p[1]);
      extents[2] = std::max(extents[2], p[0]);
      extents[3] = std::max(extents[3], p[1]);
    }
  }
}

Rect extents_rect(int32_t const* extents) {
  // Widened to 64 bits so that adding 65535 cannot overflow. A maximum of 65537 becomes 2, and a
  // minimum of -1 becomes -1.
  return Rect{short(extents[1] >> 16), short(extents[0] >> 16), short((int64_t(extents[3]) + 65535) >> 16),
              short((int64_t(extents[2]) + 65535) >> 16)};
}

bool recompute_backwards(ref_trans* t) {
  double const d = std::trunc(double(t->forwards_xx) * t->forwards_yy / 65536.0) -
                   std::trunc(double(t->forwards_xy) * t->forwards_yx / 65536.0);
  if (d == 0) return false;
  auto inverse = [d](int32_t v) {
    // A forward scale of 2 (131072 in both diagonal entries, 0 elsewhere) gives d = 262144 and
    // backward diagonals of 32768, or 0.5.
    double const r = std::trunc(double(v) / d * 65536.0);
    // The symmetric limit keeps the negations below from overflowing, as negating -2147483648
    // would.
    return int32_t(std::clamp(r, -2147483647.0, 2147483647.0));
  };
  int32_t const xx = t->forwards_xx, xy = t->forwards_xy, yx = t->forwards_yx, yy = t->forwards_yy;
  t->backwards_xx = inverse(yy);
  t->backwards_xy = -inverse(xy);
  t->backwards_yx = -inverse(yx);
  t->backwards_yy = inverse(xx);
  return true;
}

TransformFaults& transform_faults() {
  static TransformFaults faults;
  return faults;
}
