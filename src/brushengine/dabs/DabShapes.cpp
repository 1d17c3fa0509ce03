// The circular dab (profiles, rim, pencil and captured picture), the single pixel and the bar of
// rendered dabs.
#include "brushengine/dabs/DabShapes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "brushengine/dabs/DabBuild.h"
#include "brushengine/dabs/DabProfiles.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenSet.h"
#include "brushlibrary/BrushDefinition.h"

namespace {

// Draws dab images into byte buffers and reports their size and their offset from the centre. The
// circular pen and the pencil preview both go through CircularDab, which maps each pixel back onto
// the unit disc and asks a profile function for its value; DabKind chooses the profile and
// OrientationOf the turn and thinness. The functions read glbTessary.bdef without a null check,
// and the pen path can also sample through pdef_forwards, so the caller sets both first. A null
// buffer means that no dab could be made.
int32_t Round16(double x) { return int32_t(x * 65536 + 0.5); }

// 16.16 product, truncated toward zero.
int32_t FixMul(int32_t a, int32_t b) { return int32_t(int64_t(a) * b / 65536); }

// The trailing parentheses zero the buffer; the bar relies on this, as it writes just its own
// pixels.
DabBuffer NewDab(int rows, int cols) {
  return DabBuffer(new (std::nothrow) uint8_t[size_t(rows) * size_t(cols)]());
}

bool Drawable(const BrushDefinition& d) { return d.thinness != 0 && d.radius != 0; }

// The profile a circular dab draws: the computed bristle brushes whose pens are circular stand
// hard-edged, digital watercolour (but for its density remover and the markers) takes the rim.
int DabKind(const BrushDefinition& d) {
  // The brush class is tested before the profile, so these brushes get kind 6 whatever profile the
  // definition holds.
  if (d.is_flat_brush() || d.is_bristle_spray_brush() || d.is_palette_knife_brush() ||
      d.is_digital_oil_brush())
    return 6;
  if (d.is_digital_wet_brush() && d.pen_type != 36 && !d.is_marker_brush()) return 5;
  return d.profile;
}

// The orientation of the brushes whose dab follows the stroke's bearing rather than the pen's.
struct Orientation {
  // CircularDab merely compares this with 0, so the two units do not get mixed.
  double theta = 0;  // radians for the brush classes, else the 16.16 angle
  int32_t thinness = 65536;
  int32_t m[4] = {65536, 0, 0, 65536};
};

Orientation OrientationOf(const BrushDefinition& d, int32_t angle) {
  Orientation o;
  float theta = 0;
  double t = 0;
  if (d.is_flat_brush()) {
    // The bearing is a fraction of a turn: 0.25 gives a quarter turn, and the added quarter makes
    // it half. t and o.thinness hold the same value (0.3 x 65536 rounds to 19661) and must change
    // together.
    theta = d.mouse_bearing * 6.283f + 1.57075f, t = 0.3, o.thinness = 19661;
  } else if (d.is_palette_knife_brush()) {
    theta = d.mouse_bearing * 6.283f + 3.1415f, t = 0.05, o.thinness = 3277;
  } else if (d.is_digital_oil_brush()) {
    theta = d.mouse_bearing * 6.283f + 1.57075f, t = 0.5, o.thinness = 32768;
  } else {
    o.theta = angle;
    o.thinness = Round16(d.thinness);
    std::copy(pdef_forwards, pdef_forwards + 4, o.m);
    return o;
  }
  o.theta = theta;
  const float c = std::cos(theta), s = std::sin(theta);
  o.m[0] = Round16(c);
  o.m[1] = Round16(-s);
  // Dividing the second row by the thinness squashes the dab: at t = 0.3 a point 0.3 off the long
  // axis already maps to 1, the edge.
  o.m[2] = Round16(s / t);
  o.m[3] = Round16(c / t);
  return o;
}

}  // namespace

double pencil_tip_position(int32_t x_squeeze) {
  const BrushDefinition& d = *glbTessary.bdef;
  const double mx = d.max_x_squeeze, mn = d.min_x_squeeze;
  const double t = mx + (mn - mx) * 0.25;
  const double xs = x_squeeze / 65536.0;
  return t > xs ? map_between_intervals(xs, mx, t, 0.0, -0.8) : -0.8;
}

// The wider axis decides: 10 pixels squeezed by 0.5 and 0.8 reach 8. compute_pen_size calls this
// too, so a change here moves the estimate along with the dab.
int64_t circular_dab_reach(int32_t radius, int32_t x_squeeze, int32_t y_squeeze) {
  if (x_squeeze == 65536 && y_squeeze == 65536) return radius;
  return int64_t(std::max(x_squeeze, y_squeeze)) * radius / 65536;
}

namespace {

// The circular dab; a squeezed one samples through `squeeze_matrix`.
DabBuffer CircularDab(PenPicture pen_picture, int32_t radius, int32_t angle, int32_t x_squeeze,
                      int32_t y_squeeze, int32_t h_phase, int32_t v_phase, const uint8_t* rim_table,
                      DabExtent& out, bool squeezed, const int32_t* squeeze_matrix) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (!Drawable(d) || radius <= 0) return nullptr;
  const int kind = DabKind(d);
  const Orientation o = OrientationOf(d, angle);
  // A thinness too small for 16.16 would divide by 0 below.
  if (o.thinness == 0) return nullptr;

  // Two spare pixels on each side hold the fraction dropped by the shift and the phase offset: a
  // reach of 5.5 gives 2 x 5 + 4 = 14. The extent is 16-bit, hence the limit.
  const int64_t box = 2 * (circular_dab_reach(radius, x_squeeze, y_squeeze) >> 16) + 4;
  if (box > INT16_MAX) return nullptr;
  const int size = int(box), half = size >> 1;
  DabBuffer dab = NewDab(size, size);
  if (!dab) return nullptr;

  // The sampling grid, in 16.16 dab units.
  const int32_t step = int32_t(65536.0 / radius * 65536);
  // The phase is taken off the start, which moves the dab right by that much. Radius 4, half 6 and
  // phase 0.25 start at -6.25 / 4 = -1.5625, and each pixel then adds 0.25.
  const int32_t x0 = int32_t(-(half * 65536.0 + h_phase) / radius * 65536);
  const int32_t y0 = int32_t(-(half * 65536.0 + v_phase) / radius * 65536);

  // Kind 6 is full up to one pixel from the edge and fades over that last pixel: at radius 4 the
  // fade starts at 0.75.
  const int32_t soft = kind == 6 ? 65536 - step : 0;

  build_standard_dab();
  // Without the table every lookup reports a point outside the disc, and the profiles would give a
  // blank dab instead of a failure.
  if (!standard_dab_data()) return nullptr;
  const uint8_t* curve = kind >= 1 && kind <= kCurveCount ? standard_dab_curve(kind) : nullptr;

  // A picture takes precedence over the profile; type 3 without one falls back to the profile.
  const bool captured = d.dab_type == 3 && pen_picture;
  const double tip = kind == kProfilePencil && squeezed ? pencil_tip_position(x_squeeze) : 0;
  const int32_t* m = squeezed ? squeeze_matrix : o.m;
  // A round dab looks the same at any angle, so the matrix is skipped.
  const bool plain = !squeezed && o.thinness == 65536;
  // Without a turn only v has to be stretched: at thinness 0.5, y = 0.25 samples v = 0.5.
  const bool upright = !squeezed && !plain && o.theta == 0;

  uint8_t* p = dab.get();
  int32_t y = y0;
  for (int i = 0; i < size; ++i, y += step) {
    int32_t x = x0;
    for (int j = 0; j < size; ++j, x += step) {
      int32_t u = x, v = y;
      if (upright) {
        v = int32_t(int64_t(y) * 65536 / o.thinness);
      } else if (!plain) {
        u = FixMul(m[0], x) + FixMul(m[1], y);
        v = FixMul(m[2], x) + FixMul(m[3], y);
      }
      if (captured) {
        *p++ = GetCapturedDabValueAtPosition(u, v, pen_picture);
      } else if (squeezed && kind == kProfilePencil) {
        *p++ = GetPencilDabValueAtPosition(u, v, tip, tip, 1 / (1 - tip), 1 / (-1 - tip));
      } else if (squeezed) {
        *p++ = GetDabValueAtPosition(u, v, radius, soft, rim_table, curve, kind, x_squeeze, y_squeeze);
      } else {
        *p++ = GetDabValueAtPosition(u, v, radius, soft, rim_table, curve, kind, 65536, 65536);
      }
    }
  }
  out = {int16_t(size), int16_t(size), int16_t(-half), int16_t(-half)};
  return dab;
}

}  // namespace

DabBuffer compute_circular_pen_dab(PenPicture pen_picture, int32_t radius, int32_t angle, int32_t x_squeeze,
                                   int32_t y_squeeze, int32_t h_phase, int32_t v_phase,
                                   const uint8_t* rim_table, int32_t /*bristle_scale*/, DabExtent& out,
                                   bool squeezed) {
  // pdef_forwards matters here as the squeeze matrix, so it must already belong to this angle and
  // squeeze step.
  return CircularDab(pen_picture, radius, angle, x_squeeze, y_squeeze, h_phase, v_phase, rim_table, out,
                     squeezed, pdef_forwards);
}

// Goes by the kind drawn, not the stored profile: a brush class that forces its own kind does not
// count as a pencil.
bool circular_dab_draws_pencil(const BrushDefinition& d) { return DabKind(d) == kProfilePencil; }

DabBuffer compute_pencil_preview_dab(int32_t radius, int32_t angle, DabExtent& out) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (!Drawable(d)) return nullptr;
  // The variant's own turn and thinness, not the matrix of whichever pen was built last.
  const double theta = angle / 65536.0, t = d.thinness;
  const double c = std::cos(theta), s = std::sin(theta);
  const int32_t m[4] = {Round16(c), Round16(-s), Round16(s / t), Round16(c / t)};
  // Passing squeezed as true selects the matrix above and the pencil profile; with both factors at
  // 1 the box still spans the full radius.
  return CircularDab(nullptr, radius, angle, 65536, 65536, 0, 0, nullptr, out, true, m);
}

DabBuffer compute_single_pixel_pen_dab(PenPicture, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       const uint8_t*, int32_t, DabExtent& out, bool) {
  if (!Drawable(*glbTessary.bdef)) return nullptr;
  DabBuffer dab = NewDab(1, 1);
  if (!dab) return nullptr;
  dab[0] = 255;
  out = {1, 1, 0, 0};
  return dab;
}

DabBuffer compute_rectangular_pen_dab(int32_t width, int32_t height, DabExtent& out) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (d.radius == 0 || width <= 0 || height <= 0) return nullptr;
  int w = int((int64_t(width) + 32768) >> 16);
  // The bar narrows with the profile's falloff: 10 pixels under the first curve become 6.
  if (d.profile >= 1 && d.profile <= kCurveCount) w = int(w * kDabCurves[d.profile - 1].bar_scale);
  const int h = int((int64_t(height) + 32768) >> 16);
  const int size = std::max(w, h) + 2, half = size / 2;
  if (size > INT16_MAX) return nullptr;
  DabBuffer dab = NewDab(size, size);
  if (!dab) return nullptr;
  const int first_col = half - w / 2;
  // The bar is centred with a pixel to spare: w = 6 and h = 20 give size 22, first column 8 and
  // rows 2 to 21.
  for (int row = half - h / 2 + 1; row <= half - h / 2 + h && row < size; ++row)
    std::fill_n(dab.get() + row * size + first_col, w, uint8_t(255));
  out = {int16_t(size), int16_t(size), int16_t(-half), int16_t(-half)};
  return dab;
}
