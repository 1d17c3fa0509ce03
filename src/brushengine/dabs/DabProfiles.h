// The profiles with a curve (kinds 1 to 4, "Cusp", "Cubic", "Linear" and "Rounded"): the value at
// distance t from the centre (0 to 1, 1 at the edge), and how much narrower a rendered dab's bar
// preview is drawn for each.
#pragma once

#include <array>

struct DabCurve {
  double (*value)(double t);
  double bar_scale;
};

constexpr int kCurveCount = 4;
inline constexpr std::array<DabCurve, kCurveCount> kDabCurves = {{
    {[](double t) { return (1 - t) * (1 - t); }, 0.63},
    {[](double t) { return 2 * t * t * t - 3 * t * t + 1; }, 0.78},
    {[](double t) { return 1 - t; }, 0.88},
    {[](double t) { return 1 - t * t; }, 0.95},
}};
