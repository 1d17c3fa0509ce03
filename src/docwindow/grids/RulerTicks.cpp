#include "docwindow/grids/RulerTicks.h"

#include <cmath>

#include "picture/records/CanvasRecords.h"

RulerDrawingState& ruler_drawing_state() {
  static RulerDrawingState state;
  return state;
}

namespace {

// Each ruler unit's length in inches' parts: pixels (per pixel, not per inch), inches,
// centimetres, points and picas.
constexpr double kPerInch[] = {0, 0, 1, 2.54, 72.27, 6.0225};

// The first major increment of each ruler unit, in that unit.
constexpr double kStartIncrement[] = {1, 50, 1, 2, 36, 6};

// A whole number of a 16-bit range, truncated toward zero; a value beyond it stops at its end.
double Truncate16(double v) {
  if (!std::isfinite(v)) return 0;
  return std::trunc(std::fmax(-32768.0, std::fmin(32767.0, v)));
}

}  // namespace

double ruler_units_to_pixels(double value, short units, double resolution) {
  if (units < 1 || units > 5) return value;
  if (units == 1) return value;
  return value * (resolution > 0 ? resolution : 72) / kPerInch[units];
}

RulerMajor ruler_major(short units, double resolution, int32_t scale) {
  double increment = units >= 1 && units <= 5 ? kStartIncrement[units] : 1;
  double const s = scale > 0 ? scale / 65536.0 : 1;
  // The loop grows the increment at most a few times: each pass multiplies it by 1/s or s.
  for (int guard = 0; guard < 64; ++guard) {
    double const D = ruler_units_to_pixels(increment, units, resolution);
    double const step = D * s;
    if (step >= 24 || s == 1) return {increment, D, step};
    increment = s < 1 ? increment / s : increment * s;
  }
  double const D = ruler_units_to_pixels(increment, units, resolution);
  return {increment, D, D * s};
}

double zoom_number(int32_t scale, double length) { return length * scale / 65536.0; }

double compute_sub_increment(int32_t scale, double D, short units) {
  short& n = ruler_drawing_state().number_sub_ticks;
  auto const fits = [scale](double d) { return zoom_number(scale, d) >= 3; };
  switch (units) {
    case 1:
      n = 10;
      return D / 10;
    case 2:
      n = fits(D / 16) ? 16 : fits(D / 8) ? 8 : 4;
      return D / n;
    case 3:
      n = fits(D / 10) ? 10 : 5;
      return D / n;
    case 4:
    case 5:
      n = fits(D / 12) ? 12 : fits(D / 6) ? 6 : 3;
      return D / n;
    default:
      return 0.1;
  }
}

void snap_to_ruler_ticks(ruler_record const& rulers, int32_t scale, short units, int32_t* point) {
  if (!point || !rulers.shown || !rulers.snap_to_ticks) return;
  RulerDrawingState const& s = ruler_drawing_state();
  double const D = s.drawing_increment_no_zoom;
  double const d = compute_sub_increment(scale, D, units);
  if (D > 0 && d > 0) {
    double const ox = std::round(rulers.origin_h / 65536.0);
    double const r = point[0] / 65536.0 - ox;
    double const m = Truncate16(r / D) * D;
    double const sub = Truncate16((r - m) / d) * d;
    point[0] = int32_t((ox + m + sub) * 65536.0 + 0.5);
  }
  if (s.ruler_spacing > 0) {
    double const f = (point[1] - double(rulers.origin_v)) / 65536.0 / s.ruler_spacing;
    double n = Truncate16(f);
    if (n < f - 0.5) n += 1;
    else if (n > f + 0.5) n -= 1;
    point[1] = int32_t((s.ruler_spacing * n + rulers.origin_v / 65536.0) * 65536.0 + 0.5);
  }
}
