#include "effects/focus/SoftenPlan.h"

#include <algorithm>
#include <cmath>

bool make_soften_plan(float radius, long w, long h, SoftenPlan& plan) {
  if (!std::isfinite(radius) || radius < 0) return false;
  if (w < 2 || h < 2) return false;
  const float half = float(std::min(w, h)) * 0.5f;
  const short levels = short(std::floor(std::log2(double(half))));
  float wanted = float(std::log2(double(radius)));
  if (wanted < 0) wanted = 0;
  // A radius past what the rectangle allows gives the widest blur it allows: the last pass's
  // weight stops at 1 rather than pushing values past their range.
  const float whole = std::floor(wanted);
  plan.passes = whole < float(levels) ? short(whole) : levels;
  plan.weight = std::min(wanted - float(plan.passes), 1.0f);
  return true;
}
