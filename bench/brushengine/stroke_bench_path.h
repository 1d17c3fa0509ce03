// The stroke both stroke benchmarks lay: a serpentine over a 4096 x 4096 surface, rows 256 pixels
// apart joined at alternate ends, as input points 8 pixels apart.
#pragma once

#include <vector>

constexpr int kStrokeSide = 4096;

struct StrokeBenchPoint {
  double x, y;  // pixels
};

inline std::vector<StrokeBenchPoint> serpentine_points() {
  constexpr double kMargin = 64, kRowGap = 256, kStep = 8;
  std::vector<StrokeBenchPoint> points;
  const double left = kMargin, right = kStrokeSide - kMargin;
  for (int row = 0; row < 16; ++row) {
    const double y = kMargin + row * kRowGap;
    const bool forward = row % 2 == 0;
    for (double t = 0; t <= right - left; t += kStep) points.push_back({forward ? left + t : right - t, y});
    if (row == 15) break;
    const double x = forward ? right : left;
    for (double t = kStep; t < kRowGap; t += kStep) points.push_back({x, y + t});
  }
  return points;
}

// The dab centres the engine lays along the serpentine at this radius (pixels), recorded once.
const std::vector<StrokeBenchPoint>& recorded_centres(double radius);
