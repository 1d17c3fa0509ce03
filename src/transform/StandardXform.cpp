/*
 * Splits a 2 x 2 matrix into scales, rotation and slant, and builds it again from them. The first
 * column gives the horizontal scale and the rotation; the second gives the vertical scale and the
 * slant relative to the first.
 */
#include "transform/StandardXform.h"

#include <cmath>

#include "raster/math/FixedMath.h"
#include "transform/ReferenceMapping.h"

namespace {

int32_t T(double v) { return int32_t(std::trunc(v)); }

constexpr double kFract = 1073741824.0;  // 2^30

}  // namespace

void transform_to_standard_xform(ref_trans const* t, standard_xform* out) {
  int32_t const a = FixATan2(t->forwards_xx, t->forwards_yx);
  out->rotation = -a;
  int32_t const l = FixedVectorLength(t->forwards_xx, t->forwards_yx);
  out->h_scale = l;
  if (l != 0) {
    int32_t const c = T(double(t->forwards_xx) / l * kFract);
    int32_t const s = -T(double(t->forwards_yx) / l * kFract);
    // The second column's extent at right angles to the first, not its length: a slant leaves it
    // unchanged.
    out->v_scale = T(double(t->forwards_xy) * s / kFract) + T(double(t->forwards_yy) * c / kFract);
  } else {
    out->v_scale = 0;
  }
  out->skew = FixATan2(t->forwards_xy, t->forwards_yy) - a - kFixedHalfPi;
}

void standard_xform_to_transform(standard_xform const* s, ref_trans* t) {
  int32_t const theta = -s->rotation;
  t->forwards_xx = T(double(s->h_scale) * FracCos(theta) / kFract);
  t->forwards_yx = T(double(s->h_scale) * FracSin(theta) / kFract);
  int32_t const phi = theta + s->skew + kFixedHalfPi;
  int32_t const k = FracCos(s->skew);
  // Dividing by the cosine turns that perpendicular height back into the slanted column's length.
  // At zero the column keeps what t held before.
  if (k != 0) {
    t->forwards_xy = T(double(T(double(s->v_scale) * FracCos(phi) / kFract)) / k * kFract);
    t->forwards_yy = T(double(T(double(s->v_scale) * FracSin(phi) / kFract)) / k * kFract);
  }
  recompute_backwards(t);
}

int32_t degrees_to_fixed_radians(double degrees) {
  // 90 degrees becomes 32768, half of a half turn, and then 102944.
  return T(double(T(degrees / 180.0 * 65536.0 + 0.5)) * kFixedPi / 65536.0);
}

ref_trans& dup_transform() {
  // One object shared by all callers through the reference, so a change lasts until the next one.
  static ref_trans t = identity_ref_trans(0, 0);
  static bool made = false;
  if (!made) {
    t.dest_x = t.dest_y = 100 << 16;
    made = true;
  }
  return t;
}

void set_dup_transform(double h_offset, double v_offset, int32_t h_scale, int32_t v_scale, double slant,
                       double angle) {
  ref_trans& t = dup_transform();
  t.dest_x = T(h_offset * 65536.0 + 0.5);
  t.dest_y = T(v_offset * 65536.0 + 0.5);
  standard_xform const s{h_scale, v_scale, degrees_to_fixed_radians(angle), degrees_to_fixed_radians(slant)};
  standard_xform_to_transform(&s, &t);
}
