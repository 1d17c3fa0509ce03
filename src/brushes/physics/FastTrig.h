// Table sine and cosine for the bristle transforms, springs and friction, which evaluate them
// many times per optimiser iteration: 65535 entries over one period, read by truncation.
#pragma once

#include <cstdint>

class CFastTrigLUT {
 public:
  static constexpr int kEntries = 65535;
  // The period the tables span; a little below 2 pi, so 2 pi itself reads the last entry.
  static constexpr double kPeriod = 6.28318530717959;
  static constexpr double kScale = kEntries / kPeriod;

  // Filled at once.
  CFastTrigLUT();
  // Empty (every entry 0) until InitTRIGLUT: the shared tables are filled at start-up.
  struct Deferred {};
  constexpr explicit CFastTrigLUT(Deferred) {}

  void InitTRIGLUT();
  bool IsFilled() const { return scale_ != 0.0; }

  double cosLUT(double a) const { return cos_[Index(a)]; }
  double sinLUT(double a) const { return sin_[Index(a)]; }
  // The entry an angle reads: reduced into [0, period) one period at a time, or by fmod when far
  // out; a non-finite angle reads entry 0.
  int Index(double a) const;

 private:
  double scale_ = 0.0;
  double cos_[kEntries] = {};
  double sin_[kEntries] = {};
};

// The shared tables; filled by the brush objects' start-up.
extern constinit CFastTrigLUT glbFastTrig;
