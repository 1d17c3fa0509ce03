/*
 * Computes the root pose and the tapering bones from a chain's place on the brush, writing
 * straight into the caller's joints.
 */
#include "brushes/physics/SpineChain.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
}  // namespace

void BuildSpineRoot(CJoint& root, double x, double y, bool knife) {
  const bool left = x < 0;  // false for a NaN x
  const double distance = std::sqrt(x * x + y * y);
  if (knife) {
    root.length = left ? -distance : distance;
    root.angle[0] = left ? kPi / 4 : 3 * kPi / 4;
    root.angle[1] = kPi / 4;
    root.angle[2] = -kPi / 2;
  } else {
    root.length = distance;
    root.angle[0] = kPi / 2;
    root.angle[1] = 0;
    // atan covers only half a turn, so the left side adds pi: (-1, 0) gives pi. A zero length
    // skips y / x, which would be 0 / 0.
    root.angle[2] = root.length <= 0 ? 0 : std::atan(y / x) + (left ? kPi : 0);
  }
}

void BuildSpineChain(CJoint* joints, int n, double radius, double x, double length, double startAngle,
                     bool knife, double rigidity, bool stiff) {
  const double S = n * (n + 1) / 2.0;
  for (int i = 0; i < n; ++i) {
    const int k = n - i;
    // For three joints S is 6 and the bones take 3/6, 2/6 and 1/6 of the length, which sum to the
    // whole before any knife taper.
    double bone = length * k / S;
    double start = 0;
    if (knife) {
      bone *= 1 - std::fabs(std::trunc(x)) / radius;
      if (i == 0) start = x < 0 ? 3 * kPi / 4 : kPi / 4;
    } else if (i == 0) {
      start = startAngle;
    }
    const double stiffness =
        stiff ? 10 * (k * std::pow(5.0, rigidity * k)) / (n * std::pow(5.0, n * rigidity)) : 0.0;
    joints[i].Initialize(bone, start, 0, 0, stiffness);
  }
}
