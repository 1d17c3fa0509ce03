// A running mean over the last 25 values of a pen parameter (tilt), so that the dab's squeeze
// does not flicker with the pen's noise. The first 25 values pass through unchanged.
#pragma once

class PointSmoother {
 public:
  static constexpr int kWindow = 25;

  PointSmoother() { Clear(); }
  virtual ~PointSmoother() = default;

  void Clear();
  double GetSmoothPointParam(double x);

 private:
  double values[kWindow];
  int count;
};

// Smooths tilt; cleared at each stroke's end.
extern PointSmoother thePointSmoother;

// Tilt (0 to 1) to squeeze (0 to 1): hard media squeeze linearly between tilts 0.1 and 0.6, a
// pencil along a logistic curve centred at tilt 0.45.
double MapTiltToHardMediaBehavior(double t);
double MapTiltToPencilBehavior(double t);
