/*
 * Holds a constrained stroke to one line through its start. The stroke code first waits until the
 * pointer has left the jitter distance, then passes its picture points through the octant snap.
 * The first snap turns the offset into an angle and keeps it in the shared stroke state; later
 * snaps only project onto that line.
 */
#include "raster/math/FixedConversions.h"
#include "docwindow/brushtool/BrushToolConstraints.h"

#include <cmath>
#include <cstdint>

#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/view/TsryEditArea.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kJitterSquared = 100;  // 10 window pixels

double Degrees(double radians) { return radians * 180 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

double constraint_direction(double a) {
  // Near an axis the stroke keeps to it; the 45° diagonals take only the narrow bands between.
  if (a > -30 && a < 30) return 0;
  if (a > 60 && a < 120) return 90;
  if (a > 150 || a < -150) return 180;
  if (a > -120 && a < -60) return -90;
  // The tests above are strict, so 30 and 60 also arrive here and give 45; 38.7 gives floor(61.2 /
  // 45) * 45 = 45.
  return std::floor((a + 22.5) / 45) * 45;
}

double choose_constraint_angle(double dx, double dy) {
  return Radians(constraint_direction(Degrees(std::atan2(-dy, dx))));
}

void snap_fixed_to_angle(long* origin, long* point, double angle) {
  const double ux = std::cos(angle), uy = -std::sin(angle);  // picture y runs down
  const double ox = origin[0] / 65536.0, oy = origin[1] / 65536.0;
  // Signed length along the unit direction, so a point behind the start stays behind it: offset
  // (10, -8) at 45° has length 12.73 and becomes (9, -9).
  const double along = (point[0] / 65536.0 - ox) * ux + (point[1] / 65536.0 - oy) * uy;
  point[0] = RoundToFixed(ox + along * ux);
  point[1] = RoundToFixed(oy + along * uy);
}

void snap_fixed_to_nearest_octant(long* origin, long* point) {
  BrushStrokeState& s = brush_stroke_state();
  // track_down clears this flag at the press, so a new stroke chooses afresh.
  if (!s.constraintAngleSet) {
    s.constraintAngle =
        choose_constraint_angle((point[0] - origin[0]) / 65536.0, (point[1] - origin[1]) / 65536.0);
    s.constraintAngleSet = true;
  }
  snap_fixed_to_angle(origin, point, s.constraintAngle);
}

bool IsDistanceGreaterThanJitter(DocEvent const& event, long* origin, long* point) {
  int32_t a[2] = {int32_t(origin[0]), int32_t(origin[1])}, b[2] = {int32_t(point[0]), int32_t(point[1])};
  // Without an area these copies stand, and the distance is measured in picture pixels.
  int32_t wa[2] = {a[0], a[1]}, wb[2] = {b[0], b[1]};
  if (event.area) {
    event.area->picture_fixed_to_window_fixed(a, wa);
    event.area->picture_fixed_to_window_fixed(b, wb);
  }
  const double dx = (wb[0] - wa[0]) / 65536.0, dy = (wb[1] - wa[1]) / 65536.0;
  return dx * dx + dy * dy > kJitterSquared;
}
