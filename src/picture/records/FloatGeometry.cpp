/*
 * Does the arithmetic behind the single-precision bounds and affine transforms. Bounds grow by
 * minimum and maximum from an inverted empty value, so they must be nullified or already valid
 * before points are added. A transform is loaded from six values, a fixed-point transform or a set
 * of master parameters, then maps points in place. Boxes are mapped through their corners, which
 * ties the two types together.
 */
#include "picture/records/FloatGeometry.h"

#include <cmath>
#include <cstdint>

#include "picture/records/OffsetAffine2D.h"
#include "raster/math/Geometry.h"

namespace {

// 1/65536 in single precision, as fixed values become floats.
constexpr float kFixedToFloat = 1.5258789e-5f;

// A rectangle edge: truncated to an integer, then to 16 bits and sign-extended.
int32_t edge(double v) {
  // The negated test also catches a NaN, and it must precede the cast, since converting an
  // out-of-range double to an integer is undefined. Nullified bounds (1e38) therefore give 0 for
  // each edge.
  if (!(std::fabs(v) < 9.0e18)) return 0;  // not a number, or beyond any integer
  // Keeps the low 16 bits: 40000 becomes 40000 - 65536 = -25536.
  return int32_t(int16_t(uint16_t(uint64_t(int64_t(v)))));
}

}  // namespace

float Vector2D::GetNorm() const { return std::sqrt(x * x + y * y); }

// The four tests are independent because the first point added to nullified bounds must set both
// sides of each axis. A NaN coordinate fails its tests and leaves the bounds alone.
void DTBounds::AddPoint(Vector2D const& p) {
  if (left > p.x) left = p.x;
  if (right < p.x) right = p.x;
  if (top > p.y) top = p.y;
  if (bottom < p.y) bottom = p.y;
}

void DTBounds::Add(DTBounds const& o) {
  if (left > o.left) left = o.left;
  if (top > o.top) top = o.top;
  if (right < o.right) right = o.right;
  if (bottom < o.bottom) bottom = o.bottom;
}

void DTBounds::Translate(Vector2D const& v) {
  if (Null()) return;
  left += v.x;
  right += v.x;
  top += v.y;
  bottom += v.y;
}

void DTBounds::Inset(float dx, float dy) {
  // Without this test a negative inset could turn empty bounds into a real box: left 3, right 1
  // grown by 3 would become 0 to 4.
  if (Null()) return;
  left += dx;
  top += dy;
  right -= dx;
  bottom -= dy;
}

void DTBounds::ConvertToRect(CRect* r) const {
  r->left = edge(std::floor(left));
  r->top = edge(std::floor(top));
  r->right = edge(std::ceil(right));
  r->bottom = edge(std::ceil(bottom));
}

void DTBounds::GetPoints(Vector2D& tl, Vector2D& tr, Vector2D& br, Vector2D& bl) const {
  GetTopLeft(tl);
  GetTopRight(tr);
  GetBottomRight(br);
  GetBottomLeft(bl);
}

void DTMasterAffine2D::Init(bool fx, bool fy, double sx, double sy, double sh, double s, double a,
                            double const off[2]) {
  flipX = fx;
  flipY = fy;
  scaleX = sx;
  scaleY = sy;
  shear = sh;
  scale = s;
  angle = a;
  offset[0] = off[0];
  offset[1] = off[1];
}

void DTAffine2D::Init(int pa, int pb, int pc, int pd, int pe, int pf) {
  Init(float(pa) * kFixedToFloat, float(pb) * kFixedToFloat, float(pc) * kFixedToFloat,
       float(pd) * kFixedToFloat, float(pe) * kFixedToFloat, float(pf) * kFixedToFloat);
}

void DTAffine2D::Init(COffsetAffine2D const* t) {
  int32_t fa, fb, fc, fd, tx, ty, sx, sy;
  t->Fetch(&fa, &fb, &fc, &fd, &tx, &ty, &sx, &sy);
  a = float(fa) * kFixedToFloat;
  b = float(fb) * kFixedToFloat;
  c = float(fc) * kFixedToFloat;
  d = float(fd) * kFixedToFloat;
  float const dx = float(tx) * kFixedToFloat, dy = float(ty) * kFixedToFloat;
  float const ox = float(sx) * kFixedToFloat, oy = float(sy) * kFixedToFloat;
  // Expanding a(x - ox) + c(y - oy) + dx leaves this constant. With a = 2, c = 0, ox = 10 and dx =
  // 5, e is -15, so x = 10 still lands on 5.
  e = dx - (ox * a + oy * c);
  f = dy - (ox * b + oy * d);
}

void DTAffine2D::Transform(Vector2D& p) const {
  // Both inputs are saved first, since p.x is overwritten before p.y is computed.
  float const x = p.x, y = p.y;
  p.x = a * x + c * y + e;
  p.y = b * x + d * y + f;
}

float DTAffine2D::GetScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

void DTAffine2D::TransformBounds(DTBounds* bounds) const {
  if (bounds->Null()) return;
  Vector2D corners[4];
  bounds->GetPoints(corners[0], corners[1], corners[2], corners[3]);
  bounds->Nullify();
  for (Vector2D& p : corners) {
    Transform(p);
    bounds->AddPoint(p);
  }
}

// Each axis is scaled, sheared, rotated and uniformly scaled in that order, with the offset added
// last. With y downward, a positive angle turns the x axis toward negative y. A flip negates the
// whole image of its axis, so it acts before everything else.
void DTAffine2D::Master(DTMasterAffine2D const* m) {
  double const cs = std::cos(m->angle), sn = std::sin(m->angle), k = m->scale;
  double ma = k * cs * m->scaleX, mb = -k * sn * m->scaleX;
  double mc = (k * cs * m->shear + k * sn) * m->scaleY, md = (k * cs - k * sn * m->shear) * m->scaleY;
  if (m->flipX) ma = -ma, mb = -mb;
  if (m->flipY) mc = -mc, md = -md;
  Init(float(ma), float(mb), float(mc), float(md), float(m->offset[0]), float(m->offset[1]));
}
