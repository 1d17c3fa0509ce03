/*
 * Reduces the angle to a quarter turn either way plus a half-turn flag, then derives the shear
 * factors and sizes from it.
 */
#include "transform/ThreeShear.h"

#include <cmath>
#include <numbers>

bool three_shear(double angle, int W, int H, ThreeShear& g) {
  constexpr double kPi = std::numbers::pi;
  if (!std::isfinite(angle)) return false;
  // Reduced in one step whatever the size of the angle; -pi counts as pi.
  double theta = std::remainder(angle, 2 * kPi);
  if (theta <= -kPi) theta += 2 * kPi;
  g.turn = theta;
  g.half_turn = false;
  // 135 degrees becomes -45 with the half turn set.
  if (theta > kPi / 2) {
    theta -= kPi;
    g.half_turn = true;
  } else if (theta < -kPi / 2) {
    theta += kPi;
    g.half_turn = true;
  }
  g.theta = theta;
  g.S = std::sin(theta);
  g.T = std::tan(theta / 2);
  double const a = std::fabs(theta), s = std::sin(a), c = std::cos(a);
  g.t = std::tan(a / 2);
  // For 100 x 50 at 90 degrees, W1 is 150, W3 50 and H3 100.
  g.W1 = int(std::trunc(g.t * H + W + 0.5));
  g.W3 = int(std::trunc(s * H + c * W + 0.5));
  g.H3 = int(std::trunc(s * W + c * H + 0.5));
  return true;
}
