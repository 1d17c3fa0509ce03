#include "brushes/physics/FastTrig.h"

#include <cmath>

constinit CFastTrigLUT glbFastTrig{CFastTrigLUT::Deferred{}};

namespace {
// Beyond this many periods the stepwise reduction gives way to fmod, whose result differs from
// it only in the last bits; angles of a few turns keep their stepwise entries.
constexpr double kStepwiseTurns = 8.0;
}  // namespace

CFastTrigLUT::CFastTrigLUT() { InitTRIGLUT(); }

void CFastTrigLUT::InitTRIGLUT() {
  scale_ = kScale;
  for (int i = 0; i < kEntries; ++i) {
    const double a = i * kPeriod / kEntries;
    cos_[i] = std::cos(a);
    sin_[i] = std::sin(a);
  }
}

int CFastTrigLUT::Index(double a) const {
  if (!std::isfinite(a)) return 0;
  if (std::fabs(a) > kStepwiseTurns * kPeriod) a = std::fmod(a, kPeriod);
  while (a >= kPeriod) a -= kPeriod;
  while (a < 0) a += kPeriod;
  const int i = int(a * scale_);
  // a just below the period can round up to the entry count.
  return i < kEntries ? i : kEntries - 1;
}
