// The pen path both bristle benchmarks paint: one step every quarter radius along two rows 512
// pixels apart, the second row back the other way, 128 pixels in from the canvas's sides.
#pragma once

#include <cstdint>
#include <vector>

#include "brushengine/core/BrushTracking.h"

inline std::vector<BrushSavePnt> BristleSteps(double radius, double canvasWidth) {
  std::vector<BrushSavePnt> points;
  const double step = radius / 4, left = 128, right = canvasWidth - 128;
  for (int row = 0; row < 2; ++row) {
    const double y = 256 + row * 512;
    for (double t = 0; t <= right - left; t += step) {
      BrushSavePnt p;
      p.x = int32_t((row % 2 == 0 ? left + t : right - t) * 65536);
      p.y = int32_t(y * 65536);
      p.pressure = 0x10000;
      points.push_back(p);
    }
  }
  return points;
}
