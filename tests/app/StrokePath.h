// The stroke the end-to-end tests paint, in process and on a real display: a gentle S across the
// start page, pressure rising from 0.2 to 1.0, on a screen of a fixed size where the page shows
// at 100 % from a known corner (the in-process test checks that corner).
#pragma once

#include <cmath>
#include <vector>

namespace strokepath {

constexpr int kScreenWidth = 480, kScreenHeight = 360;
// Where the page's picture point (0, 0) shows on that screen.
constexpr int kPageLeft = 60, kPageTop = 55;

struct Sample {
  double h, v;  // picture point
  double pressure;
};

inline std::vector<Sample> Path() {
  std::vector<Sample> path;
  constexpr int kSamples = 40;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = double(i) / kSamples;
    path.push_back({60 + 260 * t, 120 + 40 * std::sin(t * 2 * 3.14159265358979), 0.2 + 0.8 * t});
  }
  return path;
}

// The screen pixel of a picture point.
inline int ScreenX(double h) { return kPageLeft + int(std::floor(h)); }
inline int ScreenY(double v) { return kPageTop + int(std::floor(v)); }

}  // namespace strokepath
