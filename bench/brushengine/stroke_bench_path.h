// The stroke the stroke benchmarks lay: a serpentine over a 4096 x 4096 surface, rows 256 pixels
// apart joined at alternate ends, as pen samples 11 pixels apart (6,121 of them) whose pressure
// swings between 0.3 and 1.0 as a hand's does.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

constexpr int kStrokeSide = 4096;

struct StrokeBenchPoint {
  double x, y;      // pixels
  double pressure;  // 0 .. 1
};

inline std::vector<StrokeBenchPoint> serpentine_points() {
  constexpr double kMargin = 64, kRowGap = 256, kStep = 11;
  std::vector<StrokeBenchPoint> points;
  const auto add = [&](double x, double y) {
    const double phase = double(points.size()) * 2 * std::numbers::pi / 97;
    points.push_back({x, y, 0.65 + 0.35 * std::sin(phase)});
  };
  const double left = kMargin, right = kStrokeSide - kMargin;
  for (int row = 0; row < 16; ++row) {
    const double y = kMargin + row * kRowGap;
    const bool forward = row % 2 == 0;
    for (double t = 0; t <= right - left; t += kStep) add(forward ? left + t : right - t, y);
    if (row == 15) break;
    const double x = forward ? right : left;
    for (double t = kStep; t < kRowGap; t += kStep) add(x, y + t);
  }
  return points;
}

// The dab centres the engine lays along the serpentine at this radius (pixels), recorded once.
const std::vector<StrokeBenchPoint>& recorded_centres(double radius);
