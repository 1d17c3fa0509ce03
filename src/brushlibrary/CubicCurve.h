// Catmull-Rom cubic segments through the four most recent pointer samples: the segment runs
// from the second sample (t = 0) to the third (t = 1). Plain values, copied freely; the caller
// writes the geometry, converts it once with CatmullGeomToCoef, then evaluates at will.
#pragma once

#include "raster/math/Geometry.h"

class CubicCurve {
 public:
  float g0, g1, g2, g3;  // the samples, oldest first
  float a, b, c, d;      // a*t^3 + b*t^2 + c*t + d

  // Coefficients from g0..g3 (tension one half).
  void CatmullGeomToCoef();
  // The cubic at t; t outside 0..1 extrapolates.
  float EvaluateAt(float t) const;
};

class CubicCurve2D {
 public:
  struct Geom2D {
    CPoint2D g0, g1, g2, g3;  // the samples, oldest first
  };

  Geom2D geom;
  float ax, bx, cx, dx;  // the x cubic
  float ay, by, cy, dy;  // the y cubic

  // Leaves every value unset until the caller writes the geometry.
  CubicCurve2D() {}

  // Both coefficient sets, from the x and from the y values of the four points.
  void CatmullGeomToCoef();
  CPoint2D EvaluateAt(float t) const;
};
