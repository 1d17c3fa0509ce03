#include "brushes/physics/FastTrig.h"

#include <cmath>

namespace {
// Beyond this many periods the stepwise reduction gives way to fmod, whose result differs from
// it only in the last bits; angles of a few turns keep their stepwise entries.
constexpr double kStepwiseTurns = 8.0;
}  // namespace

CFastTrigLUT::CFastTrigLUT() { InitTRIGLUT(); }

const CFastTrigLUT& glbFastTrig() {
  static const CFastTrigLUT tables;
  return tables;
}

void CFastTrigLUT::InitTRIGLUT() {
  scale_ = kScale;
  for (int i = 0; i < kEntries; ++i) {
    const double a = i * kPeriod / kEntries;
    cos_[i] = std::cos(a);
    sin_[i] = std::sin(a);
  }
}

int CFastTrigLUT::Position(double a, double* rest) const {
  if (rest) *rest = 0;
  if (!std::isfinite(a)) return 0;
  if (std::fabs(a) > kStepwiseTurns * kPeriod) a = std::fmod(a, kPeriod);
  while (a >= kPeriod) a -= kPeriod;
  while (a < 0) a += kPeriod;
  int i = int(a * scale_);
  // a just below the period (or a tiny negative a raised by one period) can reach the entry count.
  if (i >= kEntries) i = kEntries - 1;
  if (rest) *rest = a - i * kPeriod / kEntries;
  return i;
}

double CFastTrigLUT::cosFine(double a) const {
  double r = 0;
  const int i = Position(a, &r);
  const double r2 = r * r;
  return cos_[i] * (1 - r2 / 2) - sin_[i] * (r - r * r2 / 6);
}

double CFastTrigLUT::sinFine(double a) const {
  double r = 0;
  const int i = Position(a, &r);
  const double r2 = r * r;
  return sin_[i] * (1 - r2 / 2) + cos_[i] * (r - r * r2 / 6);
}
