// Catmull-Rom coefficients are summed in double in a fixed order and rounded to float once, so
// that replayed strokes land on the same points on every machine; evaluation stays in float.
#include "brushlibrary/CubicCurve.h"

namespace {

struct Coefs {
  float a, b, c, d;
};

Coefs catmull_coefs(float g0f, float g1f, float g2f, float g3f) {
  double const g0 = g0f, g1 = g1f, g2 = g2f, g3 = g3f;
  Coefs k;
  k.a = float(((1.5 * g1 + (-0.5 * g0)) + (-1.5 * g2)) + 0.5 * g3);
  k.b = float(((g0 + (-2.5 * g1)) + (g2 + g2)) + (-0.5 * g3));
  k.c = float((-0.5 * g0) + 0.5 * g2);
  k.d = g1f;
  return k;
}

float eval_cubic(float a, float b, float c, float d, float t) {
  float const t2 = t * t;
  float const t3 = t * t2;
  float const head = t3 * a + t2 * b;
  float const lin = t * c;
  return (head + lin) + d;
}

}  // namespace

void CubicCurve::CatmullGeomToCoef() {
  Coefs const k = catmull_coefs(g0, g1, g2, g3);
  a = k.a;
  b = k.b;
  c = k.c;
  d = k.d;
}

float CubicCurve::EvaluateAt(float t) const { return eval_cubic(a, b, c, d, t); }

void CubicCurve2D::CatmullGeomToCoef() {
  Coefs const x = catmull_coefs(geom.g0.x, geom.g1.x, geom.g2.x, geom.g3.x);
  Coefs const y = catmull_coefs(geom.g0.y, geom.g1.y, geom.g2.y, geom.g3.y);
  ax = x.a;
  bx = x.b;
  cx = x.c;
  dx = x.d;
  ay = y.a;
  by = y.b;
  cy = y.c;
  dy = y.d;
}

CPoint2D CubicCurve2D::EvaluateAt(float t) const {
  return CPoint2D{eval_cubic(ax, bx, cx, dx, t), eval_cubic(ay, by, cy, dy, t)};
}
