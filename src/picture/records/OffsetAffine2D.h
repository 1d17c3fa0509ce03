// A 16.16 fixed-point affine transform with an offset on each side: a point is taken relative to
// the source offset, multiplied by the 2 x 2 matrix and placed at the destination offset. The
// view transforms of a document and the shape code map points through it.
#pragma once

#include <cstdint>

class CBounds;
class CFixedPoint2;
class CFixedVector2;

class COffsetAffine2D {
 public:
  // The identity, both offsets at the origin.
  COffsetAffine2D() = default;

  // The eight terms in their stored order: the matrix [a c; b d], the destination offset (dx, dy)
  // and the source offset (sx, sy).
  void Init(int32_t a, int32_t b, int32_t c, int32_t d, int32_t dx, int32_t dy, int32_t sx, int32_t sy);
  // Any of the terms; a null output is skipped.
  void Fetch(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* dx, int32_t* dy, int32_t* sx,
             int32_t* sy) const;

  // Maps a fixed point (x, y) in place: x' = trunc((a(x - sx) + c(y - sy)) / 65536) + dx and
  // y' = trunc((b(x - sx) + d(y - sy)) / 65536) + dy, the products in double precision.
  void Transform(int32_t* point) const;
  // The same for a point of two doubles in 1/65536 pixel, with no truncation.
  void Transform(double* point) const;
  // A fixed vector: the matrix alone, without either offset.
  void VecTransform(int32_t* vector) const;
  void Transform(CFixedPoint2& point) const;
  void Transform(CFixedPoint2 const& in, CFixedPoint2& out) const;
  void VecTransform(CFixedVector2& vector) const;
  // The square root of the absolute determinant in 16.16, rounded to the nearest (ties to even).
  int32_t GetScale() const;
  // The box around the transformed corners; empty bounds stay as they are.
  void TransformBounds(CBounds* bounds) const;

  // Moves the destination offset, or the source offset, by a fixed vector.
  void Translate(int32_t const* vector);
  void TranslateSource(int32_t const* vector);
  void Translate(CFixedVector2 const& vector);
  void TranslateSource(CFixedVector2 const& vector);

 private:
  int32_t a_ = 0x10000, b_ = 0, c_ = 0, d_ = 0x10000;
  int32_t dx_ = 0, dy_ = 0;
  int32_t sx_ = 0, sy_ = 0;
};
