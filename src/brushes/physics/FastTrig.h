// Table sine and cosine for the bristle transforms, springs and friction, which evaluate them
// many times per optimiser iteration: 65535 entries over one period, read by truncation or with a
// short series past the entry.
#pragma once

#include <cstdint>

class CFastTrigLUT {
 public:
  static constexpr int kEntries = 65535;
  // The period the tables span; a little above 2 pi, so 2 pi itself is not reduced and reads the
  // last entry.
  static constexpr double kPeriod = 6.28318530717959;
  static constexpr double kScale = kEntries / kPeriod;

  // Filled at once, by InitTRIGLUT.
  CFastTrigLUT();
  void InitTRIGLUT();

  double cosLUT(double a) const { return cos_[Index(a)]; }
  double sinLUT(double a) const { return sin_[Index(a)]; }
  // The entry an angle reads: reduced into [0, period) one period at a time, or by fmod when far
  // out; a non-finite angle reads entry 0.
  int Index(double a) const { return Position(a, nullptr); }

  // The entry an angle reads, turned on by the rest of the angle past the entry (a short series):
  // as fast, and smooth. The joints and springs read these: a truncated read is flat between
  // entries 9.6e-5 apart, so the optimiser's forward differences of 1e-8 would see no slope, and
  // a spine would never bend.
  double cosFine(double a) const;
  double sinFine(double a) const;

 private:
  // The entry index of a, and the angle past that entry when rest is given.
  int Position(double a, double* rest) const;

  double scale_ = 0.0;
  double cos_[kEntries] = {};
  double sin_[kEntries] = {};
};

// The shared tables, built at their first use (a bristle brush's first stroke), not at start-up.
const CFastTrigLUT& glbFastTrig();
