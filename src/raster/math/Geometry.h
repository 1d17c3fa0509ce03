// Integer rectangles and 16.16 fixed-point points, vectors, bounds and affine transforms.
// Plain records: default constructors leave the fields unset.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// 16-bit edges stored top first, whereas CRect stores left first; copy by field name, not by
// position.
struct TRect {
  short top, left, bottom, right;
};

struct CVector {
  int32_t x, y;
};

struct CPoint2D {
  float x, y;
};

class CRect {
 public:
  int32_t left, top, right, bottom;

  CRect() = default;
  // Arguments come in top, left, bottom, right order, unlike the fields: CRect(0, 10, 20, 50) has
  // left 10, top 0, right 50 and bottom 20.
  CRect(long t, long l, long b, long r)
      : left(int32_t(l)), top(int32_t(t)), right(int32_t(r)), bottom(int32_t(b)) {}

  void TGet(TRect& r) const;
  // Strict comparison: a rectangle of zero width or height is not Null and still takes part in Add
  // and Translate.
  bool Null() const { return left > right || top > bottom; }
  void Nullify();
  // The difference is cut to 16 bits, so it is meaningful only up to 32767.
  short Width() const { return Null() ? 0 : short(right - left); }
  short Height() const { return Null() ? 0 : short(bottom - top); }
  bool Inside(CRect const& o) const;
  bool Outside(CRect const& o) const;
  void Add(CRect const& o);
  void Intersect(CRect const& o);
  void Translate(CVector const& v);
  void Inset(long dx, long dy);
};

class CFixedVector2 {
 public:
  int32_t x, y;

  CFixedVector2() = default;
  // Takes raw 16.16 values, not whole units: 1.0 is passed as 65536.
  CFixedVector2(long px, long py) : x(int32_t(px)), y(int32_t(py)) {}

  CFixedVector2 operator*(long s) const;
  int32_t Length() const;
  void Normalize();
};

int32_t operator&(CFixedVector2 const& u, CFixedVector2 const& v);  // cross product, 16.16

class CFixedPoint2 {
 public:
  int32_t x, y;

  CFixedPoint2() = default;
  CFixedPoint2(long px, long py) : x(int32_t(px)), y(int32_t(py)) {}

  bool operator==(CFixedPoint2 const& o) const { return x == o.x && y == o.y; }
  static CFixedPoint2 Average(CFixedPoint2 const& p, CFixedPoint2 const& q);
};

CFixedPoint2 operator+(CFixedPoint2 const& p, CFixedVector2 const& v);
CFixedPoint2 operator-(CFixedPoint2 const& p, CFixedVector2 const& v);

class CBounds {
 public:
  // 16.16 edges. Call Nullify before the first AddPoint or Add, because the fields start unset and
  // those methods only widen what is there.
  int32_t xmin, ymin, xmax, ymax;

  bool Null() const { return xmin > xmax || ymin > ymax; }
  void Nullify();
  void AddPoint(CFixedPoint2 const& p);
  void Add(CBounds const& o);
  void ConvertToRect(CRect& r) const;
  void Translate(CFixedVector2 const& v);
  void Inset(long dx, long dy);
  void ScaleAboutCenter(long s);
  int32_t Width() const { return Null() ? 0 : xmax - xmin; }
  int32_t Height() const { return Null() ? 0 : ymax - ymin; }
  void GetPoints(CFixedPoint2& p1, CFixedPoint2& p2, CFixedPoint2& p3, CFixedPoint2& p4) const;
};

class CBounds2D {
 public:
  // Floating-point edges with no Null test of their own; after Nullify the box is recognisable by
  // xmin > xmax.
  float xmin, ymin, xmax, ymax;

  void Nullify();
  void AddPoint(CPoint2D const& p);
  void ConvertToRect(CRect& r) const;
};

class CAffine2D {
 public:
  // a to d are 16.16 factors and tx, ty a 16.16 offset: a and b multiply x, c and d multiply y.
  // The identity has a = d = 65536 and the rest 0.
  int32_t a, b, c, d, tx, ty;

  void Init(long pa, long pb, long pc, long pd, long ptx, long pty);
  void Translate(CFixedVector2 const& v);
  void Transform(CFixedPoint2& p) const;
  void Transform(CFixedPoint2 const& p, CFixedPoint2& out) const;
  void TransformBounds(CBounds* b) const;
};

int32_t TFixedVectorLength(long x, long y);
int32_t ZFixDiv(long a, long b);
bool RectOutsideRect(Rect const* a, Rect const* b);
