/*
 * Smooths a stroke's packets and fills the gaps between them, keeping no state of its own. A new
 * packet is first damped against its predecessor; once four are held, the curve is evaluated
 * between the middle two. Values are worked out as fractions of one and go back to 16.16 on
 * output.
 */
#include "docwindow/brushtool/BrushToolPoints.h"

#include <algorithm>
#include <cmath>

#include "brushlibrary/CubicCurve.h"

namespace {

constexpr int32_t kOne = 65536;
constexpr int32_t kMaxDamping = 63488;

int32_t ToFixed(double v) { return int32_t(v * kOne + 0.5); }
// A cubic can overshoot the packets it runs through, so pressure, tilt and wheel are held to 0..1.
int32_t Clamped(double v) { return std::clamp(ToFixed(v), 0, kOne); }
// Keeps only the fraction of a turn: 1.25 turns becomes 0.25, and a full turn becomes 0.
int32_t WrappedTurn(double v) { return ToFixed(v) & 0xFFFF; }

CubicCurve Curve(BrushSavePnt const (&p)[4], int32_t BrushSavePnt::*field) {
  CubicCurve c;
  c.g0 = float(p[0].*field / double(kOne));
  c.g1 = float(p[1].*field / double(kOne));
  c.g2 = float(p[2].*field / double(kOne));
  c.g3 = float(p[3].*field / double(kOne));
  c.CatmullGeomToCoef();
  return c;
}

// The later of two turn values moved by a whole turn when they are more than half a turn apart.
double ShortWay(double from, double to) {
  // From 0.9 to 0.1 the target becomes 1.1, so the value climbs 0.2 through the wrap instead of
  // falling 0.8.
  if (to - from > 0.5) return to - 1;
  if (from - to > 0.5) return to + 1;
  return to;
}

}  // namespace

int32_t brush_damping_fixed(float damping) {
  const int32_t d = int32_t(std::lround(double(damping) * kOne));
  return d > kOne - 1 ? kMaxDamping : std::max(d, 0);
}

void damp_packet(BrushSavePnt const& previous, BrushSavePnt& current, int32_t damping) {
  const double d = damping / double(kOne);
  // The difference is taken in double, where two distant 32-bit positions can't overflow. With
  // damping 32768, a packet 100 units from the previous one ends 50 units from it.
  current.x += int32_t(std::trunc((double(previous.x) - current.x) * d));
  current.y += int32_t(std::trunc((double(previous.y) - current.y) * d));
}

void in_between_points(BrushSavePnt const (&p)[4], int n, BrushSavePnt* out) {
  CubicCurve2D path;
  path.geom.g0 = CPoint2D{float(p[0].x / double(kOne)), float(p[0].y / double(kOne))};
  path.geom.g1 = CPoint2D{float(p[1].x / double(kOne)), float(p[1].y / double(kOne))};
  path.geom.g2 = CPoint2D{float(p[2].x / double(kOne)), float(p[2].y / double(kOne))};
  path.geom.g3 = CPoint2D{float(p[3].x / double(kOne)), float(p[3].y / double(kOne))};
  path.CatmullGeomToCoef();
  const CubicCurve pressure = Curve(p, &BrushSavePnt::pressure);
  const CubicCurve tilt = Curve(p, &BrushSavePnt::tilt);
  const CubicCurve wheel = Curve(p, &BrushSavePnt::wheel);
  const double bearing1 = p[1].bearing / double(kOne), rotation1 = p[1].rotation / double(kOne);
  const double bearing2 = ShortWay(bearing1, p[2].bearing / double(kOne));
  const double rotation2 = ShortWay(rotation1, p[2].rotation / double(kOne));
  for (int k = 0; k <= n; ++k) {
    // t stops short of 1 because p[2] opens the next segment and would otherwise be laid twice: n
    // = 3 gives 0, 0.25, 0.5 and 0.75. n must not be negative.
    const float t = float(k) / float(n + 1);
    const CPoint2D at = path.EvaluateAt(t);
    BrushSavePnt& q = out[k];
    q.x = ToFixed(at.x);
    q.y = ToFixed(at.y);
    q.ticks = int32_t(std::trunc(p[1].ticks + (double(p[2].ticks) - p[1].ticks) * t + 0.5));
    q.pressure = Clamped(pressure.EvaluateAt(t));
    q.tilt = Clamped(tilt.EvaluateAt(t));
    q.wheel = Clamped(wheel.EvaluateAt(t));
    // The target may lie outside 0..1 after ShortWay, so the result is wrapped, not clamped.
    q.bearing = WrappedTurn(bearing1 + (bearing2 - bearing1) * t);
    q.rotation = WrappedTurn(rotation1 + (rotation2 - rotation1) * t);
  }
}
