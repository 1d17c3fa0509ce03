/*
 * Maps 16.16 points through a matrix held between two offsets. The integer path subtracts the
 * source offset, multiplies, truncates and adds the destination offset, wrapping at 32 bits
 * throughout; vectors skip both offsets. The overloads on point and vector classes copy their
 * coordinates into arrays and defer to the integer versions, so the arithmetic exists once.
 */
#include "picture/records/OffsetAffine2D.h"

#include <cmath>

#include "raster/math/Geometry.h"

namespace {
// Coordinates are 32-bit wrap-around values: differences and sums wrap instead of overflowing.
int32_t wrap_sub(int32_t p, int32_t q) { return int32_t(uint32_t(p) - uint32_t(q)); }
int32_t wrap_add(int32_t p, int32_t q) { return int32_t(uint32_t(p) + uint32_t(q)); }

// (m1 u + m2 v) / 65536 in double precision, truncated toward zero and kept to 32 bits.
int32_t product(int32_t m1, int32_t u, int32_t m2, int32_t v) {
  // The sum of two 32-bit products can exceed a signed 64-bit integer, but a double holds its
  // magnitude, and after the division it fits the cast below. A factor of 0.5 (0x8000) takes 3 to
  // 1 and -3 to -1.
  double const sum = std::trunc((double(m1) * double(u) + double(m2) * double(v)) / 65536.0);
  return int32_t(uint32_t(uint64_t(int64_t(sum))));
}
}  // namespace

void COffsetAffine2D::Init(int32_t a, int32_t b, int32_t c, int32_t d, int32_t dx, int32_t dy, int32_t sx,
                           int32_t sy) {
  a_ = a;
  b_ = b;
  c_ = c;
  d_ = d;
  dx_ = dx;
  dy_ = dy;
  sx_ = sx;
  sy_ = sy;
}

void COffsetAffine2D::Fetch(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* dx, int32_t* dy,
                            int32_t* sx, int32_t* sy) const {
  if (a) *a = a_;
  if (b) *b = b_;
  if (c) *c = c_;
  if (d) *d = d_;
  if (dx) *dx = dx_;
  if (dy) *dy = dy_;
  if (sx) *sx = sx_;
  if (sy) *sy = sy_;
}

void COffsetAffine2D::Transform(int32_t* point) const {
  // Both differences are taken before either coordinate is written. With a = 2.0, c = 0, sx = 10.0
  // and dx = 5.0, x = 12.0 maps to 2.0 * 2.0 + 5.0 = 9.0.
  int32_t const u = wrap_sub(point[0], sx_), v = wrap_sub(point[1], sy_);
  point[0] = wrap_add(product(a_, u, c_, v), dx_);
  point[1] = wrap_add(product(b_, u, d_, v), dy_);
}

void COffsetAffine2D::Transform(double* point) const {
  // Subtracting in double does not wrap, so far-off points can differ from the integer version.
  // Only the matrix terms need dividing by 65536, as the offsets share the point's unit.
  double const u = point[0] - sx_, v = point[1] - sy_;
  point[0] = (a_ * u + c_ * v) / 65536.0 + dx_;
  point[1] = (b_ * u + d_ * v) / 65536.0 + dy_;
}

void COffsetAffine2D::VecTransform(int32_t* vector) const {
  int32_t const u = vector[0], v = vector[1];
  vector[0] = product(a_, u, c_, v);
  vector[1] = product(b_, u, d_, v);
}

// This offset is added after the matrix, so mapped points move by exactly the vector.
void COffsetAffine2D::Translate(int32_t const* vector) {
  dx_ = wrap_add(dx_, vector[0]);
  dy_ = wrap_add(dy_, vector[1]);
}

// This offset is subtracted before the matrix, so mapped points move by minus the transformed
// vector: with a = 2.0, adding 1.0 to sx shifts x by -2.0.
void COffsetAffine2D::TranslateSource(int32_t const* vector) {
  sx_ = wrap_add(sx_, vector[0]);
  sy_ = wrap_add(sy_, vector[1]);
}

void COffsetAffine2D::Transform(CFixedPoint2& point) const {
  int32_t p[2] = {point.x, point.y};
  Transform(p);
  point.x = p[0];
  point.y = p[1];
}

void COffsetAffine2D::Transform(CFixedPoint2 const& in, CFixedPoint2& out) const {
  // Copying first leaves the input untouched and lets both arguments name the same object.
  out = in;
  Transform(out);
}

void COffsetAffine2D::VecTransform(CFixedVector2& vector) const {
  int32_t v[2] = {vector.x, vector.y};
  VecTransform(v);
  vector.x = v[0];
  vector.y = v[1];
}

void COffsetAffine2D::Translate(CFixedVector2 const& vector) {
  int32_t const v[2] = {vector.x, vector.y};
  Translate(v);
}

void COffsetAffine2D::TranslateSource(CFixedVector2 const& vector) {
  int32_t const v[2] = {vector.x, vector.y};
  TranslateSource(v);
}

int32_t COffsetAffine2D::GetScale() const {
  double const u = 1.52587890625e-5;
  // Terms become real numbers before multiplying: a and d of 2.0 give a determinant of 4 and a
  // result of 131072, which is 2.0.
  double const det = (a_ * u) * (d_ * u) - (b_ * u) * (c_ * u);
  double const scale = std::nearbyint(std::sqrt(std::fabs(det)) * 65536.0);
  // Saturates before the cast, because a matrix scaling by 32768 would give 2^31, one past the
  // largest value.
  return scale >= 2147483647.0 ? INT32_MAX : int32_t(scale);
}

void COffsetAffine2D::TransformBounds(CBounds* bounds) const {
  if (bounds->Null()) return;
  CFixedPoint2 corners[4];
  bounds->GetPoints(corners[0], corners[1], corners[2], corners[3]);
  // The corners are already copied out, so the bounds can be emptied and rebuilt. All four are
  // needed, as rotation or shear can make any of them extreme.
  bounds->Nullify();
  for (CFixedPoint2& p : corners) {
    Transform(p);
    bounds->AddPoint(p);
  }
}
