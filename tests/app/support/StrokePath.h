// The stroke the end-to-end tests paint, in process and on a real display: a gentle S across the
// start page, pressure rising from 0.2 to 1.0, on a screen of a fixed size where the page shows
// at 100 % from a known corner (the in-process test checks that corner).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace strokepath {

constexpr int kScreenWidth = 480, kScreenHeight = 360;
// Where the page's picture point (0, 0) shows on that screen (the document window below the menu bar).
constexpr int kPageLeft = 60, kPageTop = 67;  // below the menu bar

struct Sample {
  double h, v;  // picture point, whole pixels
  double pressure;
};

inline std::vector<Sample> Path() {
  std::vector<Sample> path;
  constexpr int kSamples = 40;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = double(i) / kSamples;
    // Whole pixels: a display's pointer has no fractions.
    path.push_back(
        {std::round(60 + 260 * t), std::round(120 + 40 * std::sin(t * 2 * 3.14159265358979)), 0.2 + 0.8 * t});
  }
  return path;
}

// The screen pixel of a picture point.
inline int ScreenX(double h) { return kPageLeft + int(h); }
inline int ScreenY(double v) { return kPageTop + int(v); }

// How far a screen pixel lies from the stroke's path, a polyline through its samples' pixels.
inline double DistanceToPath(double x, double y, const std::vector<Sample>& path) {
  double best = 1e9;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const double ax = ScreenX(path[i].h), ay = ScreenY(path[i].v);
    const double dx = ScreenX(path[i + 1].h) - ax, dy = ScreenY(path[i + 1].v) - ay;
    const double length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
  }
  return best;
}

}  // namespace strokepath
