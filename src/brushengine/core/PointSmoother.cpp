/*
 * Averages a pen value over a sliding window kept in one shared object, and maps tilt to squeeze.
 */
#include "brushengine/core/PointSmoother.h"

#include <cmath>

PointSmoother thePointSmoother;

void PointSmoother::Clear() {
  for (double& v : values) v = 0;
  count = 0;
}

double PointSmoother::GetSmoothPointParam(double x) {
  if (count < kWindow) {
    values[count++] = x;
    return x;
  }
  double sum = 0;
  // Shifts the window down while summing the 24 kept values; the oldest drops out.
  for (int i = 0; i + 1 < kWindow; ++i) sum += values[i] = values[i + 1];
  values[kWindow - 1] = x;
  return (sum + x) / kWindow;
}

double MapTiltToHardMediaBehavior(double t) {
  if (t < 0.1) return 0;
  if (t > 0.6) return 1.0;
  return 2 * t - 0.2;
}

double MapTiltToPencilBehavior(double t) { return 1 / (1 + std::exp(-(40.0 / 3.0 * t - 6))); }
