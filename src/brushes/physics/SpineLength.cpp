#include "brushes/physics/SpineLength.h"

#include <cmath>
#include <numbers>

double GetSpineNormalizedLength(long profile, double a, double t, double /*extra*/) {
  const double u = 1.0 - t;
  const double rake = std::sin(10.0 * std::numbers::pi * u);
  switch (profile) {
    case 1:  // Cusp
      return a * u * u + (1 - a);
    case 2:  // Cubic
      return a * (3 * u * u - 2 * u * u * u) + (1 - a);
    case 3:  // Linear
      return a * u + (1 - a);
    case 4:  // Rounded
      return a * (1 - t * t) + (1 - a);
    case 7: {  // SoftRound
      if (u >= 0.25) return 1.0;
      const double v = 1 - 4 * u;
      return a * (1 - v * v) + (1 - a);
    }
    case 8:  // PointedRake
      return rake * ((1 - a) + a * u);
    case 9:  // FlatRake
      return rake;
    default:  // the flat, pencil and watercolour shapes, and unknown numbers
      return 1.0;
  }
}
