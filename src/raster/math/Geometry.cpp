/*
 * Implements the rectangle, bounds, vector and affine arithmetic. Empty boxes are held inside out,
 * with the largest value as minimum and the smallest as maximum, so growing one by a point or box
 * needs no special case. Moving, insetting and transforming skip empty boxes, because arithmetic
 * on those extremes would overflow or turn them into real extents. Fixed-point products go through
 * double and are truncated toward zero, while conversions from bounds to whole rectangles round
 * outward so that nothing is cut off.
 */
#include "raster/math/Geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "raster/math/FixedConversions.h"
#include "raster/math/FixedMath.h"
#include "kvcore/memory/KVMemory.h"

// Keeps the low 16 bits of each edge, so the coordinates must fit a short.
void CRect::TGet(TRect& r) const {
  r.top = short(top);
  r.left = short(left);
  r.bottom = short(bottom);
  r.right = short(right);
}

void CRect::Nullify() {
  left = top = INT32_MAX;
  right = bottom = INT32_MIN;
}

// Shared edges count as inside, and a nullified rectangle is inside every other.
bool CRect::Inside(CRect const& o) const {
  return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
}

// Right and bottom are exclusive: rectangles that only touch are outside each other.
bool CRect::Outside(CRect const& o) const {
  return right <= o.left || bottom <= o.top || left >= o.right || top >= o.bottom;
}

void CRect::Add(CRect const& o) {
  left = std::min(left, o.left);
  top = std::min(top, o.top);
  right = std::max(right, o.right);
  bottom = std::max(bottom, o.bottom);
}

// Disjoint rectangles end up inside out and Null; touching ones leave a zero-width or zero-height
// result that is not Null.
void CRect::Intersect(CRect const& o) {
  left = std::max(left, o.left);
  top = std::max(top, o.top);
  right = std::min(right, o.right);
  bottom = std::min(bottom, o.bottom);
}

void CRect::Translate(CVector const& v) {
  if (Null()) return;
  left += v.x;
  right += v.x;
  top += v.y;
  bottom += v.y;
}

// Too large an inset empties the rectangle: 10 wide inset by 6 gives left 6, right 4. Negative
// values grow it.
void CRect::Inset(long dx, long dy) {
  if (Null()) return;
  left += int32_t(dx);
  top += int32_t(dy);
  right -= int32_t(dx);
  bottom -= int32_t(dy);
}

CFixedVector2 CFixedVector2::operator*(long s) const {
  return CFixedVector2(ZFixMul(x, int32_t(s)), ZFixMul(y, int32_t(s)));
}

int32_t CFixedVector2::Length() const { return TFixedVectorLength(x, y); }

void CFixedVector2::Normalize() {
  // The zero vector has no direction and stays zero; axis-aligned vectors below get exactly 1.0 or
  // -1.0 without rounding.
  if (x == 0 && y == 0) return;
  if (x == 0) {
    y = y < 0 ? -65536 : 65536;
    return;
  }
  if (y == 0) {
    x = x < 0 ? -65536 : 65536;
    return;
  }
  double len2 = double(x) * double(x) + double(y) * double(y);
  double inv = sqrtinv_(len2, 0, 0.5f, 3.0f);
  // The 16.16 scale cancels between component and length, so the product is a plain fraction: (3,
  // 4) gives 0.6 and 0.8, stored as 39322 and 52429.
  x = DoubleToFixed(double(x) * inv);
  y = DoubleToFixed(double(y) * inv);
}

// Positive when v lies on the +y side of a u pointing along +x; swapping the operands flips the
// sign.
int32_t operator&(CFixedVector2 const& u, CFixedVector2 const& v) {
  double cross = double(u.x) * double(v.y) - double(u.y) * double(v.x);
  return int32_t(std::trunc(cross / 65536.0));
}

CFixedPoint2 CFixedPoint2::Average(CFixedPoint2 const& p, CFixedPoint2 const& q) {
  // The shift rounds down, so 0 and -1 average to -1.
  return CFixedPoint2(int32_t(uint32_t(p.x) + uint32_t(q.x)) >> 1,
                      int32_t(uint32_t(p.y) + uint32_t(q.y)) >> 1);
}

CFixedPoint2 operator+(CFixedPoint2 const& p, CFixedVector2 const& v) {
  return CFixedPoint2(p.x + v.x, p.y + v.y);
}

CFixedPoint2 operator-(CFixedPoint2 const& p, CFixedVector2 const& v) {
  return CFixedPoint2(p.x - v.x, p.y - v.y);
}

void CBounds::Nullify() {
  xmin = ymin = INT32_MAX;
  xmax = ymax = INT32_MIN;
}

void CBounds::AddPoint(CFixedPoint2 const& p) {
  xmin = std::min(xmin, p.x);
  xmax = std::max(xmax, p.x);
  ymin = std::min(ymin, p.y);
  ymax = std::max(ymax, p.y);
}

void CBounds::Add(CBounds const& o) {
  xmin = std::min(xmin, o.xmin);
  ymin = std::min(ymin, o.ymin);
  xmax = std::max(xmax, o.xmax);
  ymax = std::max(ymax, o.ymax);
}

void CBounds::ConvertToRect(CRect& r) const {
  r.left = xmin >> 16;
  r.top = ymin >> 16;
  r.right = int32_t((int64_t(xmax) + 65535) >> 16);
  r.bottom = int32_t((int64_t(ymax) + 65535) >> 16);
}

void CBounds::Translate(CFixedVector2 const& v) {
  if (Null()) return;
  xmin += v.x;
  xmax += v.x;
  ymin += v.y;
  ymax += v.y;
}

void CBounds::Inset(long dx, long dy) {
  if (Null()) return;
  xmin += int32_t(dx);
  ymin += int32_t(dy);
  xmax -= int32_t(dx);
  ymax -= int32_t(dy);
}

// s is a 16.16 factor: bounds 0 to 4.0 scaled by 0.5 have centre 2.0 and become 1.0 to 3.0.
void CBounds::ScaleAboutCenter(long s) {
  if (Null()) return;
  int32_t cx = int32_t((int64_t(xmin) + xmax) >> 1), cy = int32_t((int64_t(ymin) + ymax) >> 1);
  xmin = ZFixMul(xmin - cx, int32_t(s)) + cx;
  xmax = ZFixMul(xmax - cx, int32_t(s)) + cx;
  ymin = ZFixMul(ymin - cy, int32_t(s)) + cy;
  ymax = ZFixMul(ymax - cy, int32_t(s)) + cy;
}

// The corners run around the outline, so p1 and p3 are opposite each other.
void CBounds::GetPoints(CFixedPoint2& p1, CFixedPoint2& p2, CFixedPoint2& p3, CFixedPoint2& p4) const {
  p1 = CFixedPoint2(xmin, ymin);
  p2 = CFixedPoint2(xmax, ymin);
  p3 = CFixedPoint2(xmax, ymax);
  p4 = CFixedPoint2(xmin, ymax);
}

void CBounds2D::Nullify() {
  xmin = ymin = 1e37f;
  xmax = ymax = -1e37f;
}

void CBounds2D::AddPoint(CPoint2D const& p) {
  if (p.x < xmin) xmin = p.x;
  // Tested separately from the minimum, not as an else: the first point after Nullify has to set
  // both.
  if (p.x > xmax) xmax = p.x;
  if (p.y < ymin) ymin = p.y;
  if (p.y > ymax) ymax = p.y;
}

void CBounds2D::ConvertToRect(CRect& r) const {
  r.left = truefloor(xmin);
  r.top = truefloor(ymin);
  r.right = trueceiling(xmax);
  r.bottom = trueceiling(ymax);
}

void CAffine2D::Init(long pa, long pb, long pc, long pd, long ptx, long pty) {
  a = int32_t(pa);
  b = int32_t(pb);
  c = int32_t(pc);
  d = int32_t(pd);
  tx = int32_t(ptx);
  ty = int32_t(pty);
}

void CAffine2D::Translate(CFixedVector2 const& v) {
  tx += v.x;
  ty += v.y;
}

// Computes x' = a x + c y + tx and y' = b x + d y + ty, the offsets being added after truncation.
// Pure translations and pure scales take shorter paths; the first stays entirely in integers.
void CAffine2D::Transform(CFixedPoint2 const& p, CFixedPoint2& out) const {
  if (b == 0 && c == 0) {
    if (a == 65536 && d == 65536) {
      out = CFixedPoint2(p.x + tx, p.y + ty);
      return;
    }
    out = CFixedPoint2(int32_t(std::trunc(double(a) * p.x / 65536.0)) + tx,
                       int32_t(std::trunc(double(d) * p.y / 65536.0)) + ty);
    return;
  }
  out = CFixedPoint2(int32_t(std::trunc((double(a) * p.x + double(c) * p.y) / 65536.0)) + tx,
                     int32_t(std::trunc((double(b) * p.x + double(d) * p.y) / 65536.0)) + ty);
}

void CAffine2D::Transform(CFixedPoint2& p) const {
  CFixedPoint2 out;
  Transform(p, out);
  p = out;
}

// Transforms all four corners and bounds them afresh, since a rotation can make any corner the
// extreme one. A unit square turned by 45 degrees grows to about 1.414 wide.
void CAffine2D::TransformBounds(CBounds* bnd) const {
  if (bnd->Null()) return;
  CFixedPoint2 pts[4];
  bnd->GetPoints(pts[0], pts[1], pts[2], pts[3]);
  bnd->Nullify();
  for (auto& p : pts) {
    Transform(p);
    bnd->AddPoint(p);
  }
}

int32_t TFixedVectorLength(long x, long y) {
  return int32_t(std::trunc(std::sqrt(double(x) * double(x) + double(y) * double(y))));
}

// Operands of equal scale give a 16.16 quotient: 1 / 4 is 16384. 0 / 0 gives 0, unlike FixRatio,
// and other divisions by zero saturate by sign.
int32_t ZFixDiv(long a, long b) {
  double q = double(a) / double(b);
  // A quotient beyond 16.16 (a division by zero among them) saturates instead of wrapping.
  if (std::isnan(q)) return 0;
  if (q * 65536.0 >= 2147483647.0) return INT32_MAX;
  if (q * 65536.0 <= -2147483648.0) return INT32_MIN;
  return DoubleToFixed(q);
}

// The exact negation of rects_overlap: touching edges count as outside.
bool RectOutsideRect(Rect const* a, Rect const* b) {
  return a->right <= b->left || a->left >= b->right || a->bottom <= b->top || a->top >= b->bottom;
}
