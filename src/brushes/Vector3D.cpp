/*
 * Scales a vector by fsqrtrecip of its squared length; zero and NaN lengths skip that call.
 */
#include "brushes/Vector3D.h"

#include "raster/math/FixedMath.h"

float CVector3D::Unitize() {
  const float l2 = Dot(*this);
  if (l2 > 0) *this *= fsqrtrecip(l2, 0.5f, 3.0f);
  return l2;
}
