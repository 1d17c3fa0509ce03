/*
 * Decodes stored reals and curves, evaluates a curve at a point, and carries colours between
 * display RGB and CIE values. A DisplayModel has to go through cie_init before its conversions are
 * of use, because both matrices start as zeros. color_set_rgb takes such a model and turns a list
 * of primaries into RGB, with rgbtocie supplying the display's own white and black luminance and
 * cietorgb converting each primary. Apart from the model's two matrices nothing is kept between
 * calls.
 */
#include "colour/SeparationMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

double real881_to_double(uint8_t const host[12]) {
  // Reversed: the mantissa lies little-endian in bytes 0..7, the sign and exponent in 11..10.
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = mantissa << 8 | host[i];
  unsigned const word = unsigned(host[11]) << 8 | host[10];
  int const exponent = int(word & 0x7FFF);
  bool const negative = (word & 0x8000) != 0;
  if (exponent == 0 && mantissa == 0) return negative ? -0.0 : 0.0;
  // The shift drops the integer bit, so an infinity is recognised whether or not that bit is set.
  if (exponent == 0x7FFF) return (mantissa << 1) == 0 ? (negative ? -HUGE_VAL : HUGE_VAL) : std::nan("");
  // The mantissa is read as a 64-bit integer whose top bit is worth 1, hence the extra 63:
  // exponent 16383 with mantissa 2^63 gives 1.0.
  double const v = std::ldexp(double(mantissa), exponent - 16383 - 63);
  return negative ? -v : v;
}

void double_to_real881(double value, uint8_t host[12]) {
  std::memset(host, 0, 12);
  unsigned word = std::signbit(value) ? 0x8000 : 0;
  double const a = std::fabs(value);
  uint64_t mantissa = 0;
  if (std::isinf(a)) {
    word |= 0x7FFF;
    mantissa = uint64_t(1) << 63;
  } else if (std::isnan(a)) {
    word |= 0x7FFF;
    mantissa = uint64_t(3) << 62;
  } else if (a != 0) {
    int e = 0;
    double const f = std::frexp(a, &e);  // a = f * 2^e, 0.5 <= f < 1
    // f is at least 0.5 and below 1, so f * 2^64 fits in 64 bits with the integer bit set. For
    // 1.0, f is 0.5 and e is 1, giving mantissa 2^63 and exponent 16383.
    mantissa = uint64_t(std::ldexp(f, 64));
    word |= unsigned(e - 1 + 16383) & 0x7FFF;
  }
  for (int i = 0; i < 8; ++i) host[i] = uint8_t(mantissa >> (8 * i));
  host[10] = uint8_t(word);
  host[11] = uint8_t(word >> 8);
}

SepTable table881_to_tableSANE(uint8_t const* at, int max_values) {
  SepTable t;
  std::memcpy(&t.count, at, 2);
  t.x0 = real881_to_double(at + 2);
  t.x1 = real881_to_double(at + 14);
  t.step = real881_to_double(at + 26);
  // A negative count gives an empty table, and afterwards count equals values.size(). The caller's
  // buffer must hold 42 + 12 * n bytes.
  int const n = std::clamp(int(t.count), 0, max_values);
  t.count = int16_t(n);
  for (int i = 0; i < n; ++i) t.values.push_back(real881_to_double(at + 42 + 12 * i));
  return t;
}

double table_func(SepTable const& table, double x) {
  int const n = int(table.values.size());
  if (n == 0 || table.step == 0) return 0;
  // The extension below takes its slope from two values, so a single value has to be handled here
  // as a constant curve.
  if (n == 1) return table.values[0];
  double const u = (x - table.x0) / table.step;
  int const i = int(std::trunc(u));
  double const t = u - i;
  auto value = [&](int j) {
    std::vector<double> const& v = table.values;
    // Continuing the first slope makes the curve start exactly at v[0]: for values 10 and 14 the
    // point before them is 6, and (6 + 4 * 10 + 14) / 6 = 10.
    if (j < 0) return v[0] + (v[0] - v[1]) * -j;
    if (j > n - 1) return v[size_t(n - 1)] + (v[size_t(n - 1)] - v[size_t(n - 2)]) * (j - (n - 1));
    return v[size_t(j)];
  };
  double const p0 = value(i - 1), p1 = value(i), p2 = value(i + 1), p3 = value(i + 2);
  double const a = ((p3 - p0) * 0.16666667 + (p1 - p2) * 0.5) * t;
  double const b = ((p2 - p0) * 0.5 + ((p0 + p2) * 0.5 - p1 + a) * t) * t;
  // The values are control points, which the curve need not pass through: at t = 0 the result is
  // (p0 + 4 * p1 + p2) / 6, so 0, 6, 0 gives 4 in the middle.
  return (p0 + p2) * 0.16666667 + p1 * 0.66666667 + b;
}

bool invert_3x3(double const m[3][3], double out[3][3]) {
  double c[3][3];
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) {
      // Taking the other rows and columns cyclically builds the cofactor's sign into the order of
      // the products, so no alternating sign is applied.
      int const r1 = (r + 1) % 3, r2 = (r + 2) % 3, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
      c[r][k] = m[r1][k1] * m[r2][k2] - m[r1][k2] * m[r2][k1];
    }
  double const det = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
  if (det > -0.0001 && det < 0.0001) return false;
  // The indices of c are swapped because the inverse is the transposed cofactor matrix over the
  // determinant.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) out[r][k] = c[k][r] / det;
  return true;
}

bool DisplayModel::cie_init(CieColor const calibration[4]) {
  double m[3][3];
  for (int c = 0; c < 3; ++c) {
    m[0][c] = calibration[c].x;
    m[1][c] = calibration[c].y;
    m[2][c] = 1.0 - calibration[c].x - calibration[c].y;
  }
  CieColor const& w = calibration[3];
  double const white[3] = {w.x * w.Y / w.y, w.Y, (1.0 - w.x - w.y) * w.Y / w.y};
  // Cramer's rule for the scale of each primary, so that RGB (1, 1, 1) is the white point.
  auto det = [](double const a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  double const d = det(m);
  double scale[3] = {};
  for (int c = 0; c < 3; ++c) {
    double mc[3][3];
    std::memcpy(mc, m, sizeof mc);
    for (int r = 0; r < 3; ++r) mc[r][c] = white[r];
    scale[c] = d != 0 ? det(mc) / d : 0;
  }
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) R2C_[r][c] = m[r][c] * scale[c];
  return invert_3x3(R2C_, C2R_);
}

CieColor DisplayModel::rgbtocie(Rgb3 rgb) const {
  double const in[3] = {rgb.r, rgb.g, rgb.b};
  double xyz[3];
  for (int r = 0; r < 3; ++r) xyz[r] = R2C_[r][0] * in[0] + R2C_[r][1] * in[1] + R2C_[r][2] * in[2];
  double const sum = xyz[0] + xyz[1] + xyz[2];
  if (sum == 0) return {xyz[1], 0, 0};
  return {xyz[1], xyz[0] / sum, xyz[1] / sum};
}

Rgb3 DisplayModel::cietorgb(CieColor c) const {
  // rgbtocie returns black with y = 0, so this test also keeps that y from becoming a divisor.
  if (c.Y == 0) return {0, 0, 0};
  double const xyz[3] = {c.x * c.Y / c.y, c.Y, (1.0 - c.x - c.y) * c.Y / c.y};
  double out[3];
  for (int r = 0; r < 3; ++r) out[r] = C2R_[r][0] * xyz[0] + C2R_[r][1] * xyz[1] + C2R_[r][2] * xyz[2];
  return {out[0], out[1], out[2]};
}

Rgb3 clip_rgb_space(Rgb3 c) {
  double const m = std::min({c.r, c.g, c.b, 0.0});
  double const m0 = std::max({c.r, c.g, c.b, 0.0});
  // Lifting adds the same amount to all three, and the scaling then brings the maximum back to
  // what it was, or to 1 if it exceeds 1. For (-0.2, 0.5, 0.3) the lift gives (0, 0.7, 0.5) and
  // the scale 0.5 / 0.7 gives about (0, 0.5, 0.36).
  if (m < 0) {
    c.r -= m;
    c.g -= m;
    c.b -= m;
  }
  double const top = std::max({c.r, c.g, c.b, 0.0});
  double scale = 1.0;
  if (top > 1.0) scale = 1.0 / top;
  else if (top > m0) scale = m0 / top;
  return {c.r * scale, c.g * scale, c.b * scale};
}

void color_set_rgb(DisplayModel const& display, CieColor const* primaries, Rgb3* out, int count,
                   bool force_white, bool force_black, bool scale_by_luminance) {
  if (count <= 0) return;
  // With seven primaries or fewer darkest stays -1: y_dark is then 0 and no entry is forced to
  // black.
  int darkest = -1, brightest = 0;
  for (int i = 7; i < count; ++i)
    if (darkest < 0 || primaries[i].Y < primaries[darkest].Y) darkest = i;
  for (int i = 1; i < count; ++i)
    if (primaries[i].Y > primaries[brightest].Y) brightest = i;
  double const y_white = display.rgbtocie({1, 1, 1}).Y, y_black = display.rgbtocie({0, 0, 0}).Y;
  double const y_bright = primaries[brightest].Y, y_dark = darkest >= 0 ? primaries[darkest].Y : 0.0;
  for (int i = 0; i < count; ++i) {
    CieColor c = primaries[i];
    if (scale_by_luminance) {
      c.Y = y_bright != 0 ? c.Y * y_white / y_bright : 0;
      out[i] = clip_rgb_space(display.cietorgb(c));
    } else {
      // Maps y_dark to y_black and y_bright to y_white. With primaries from 5 to 85 and a display
      // from 0 to 100, a Y of 45 becomes 40 * 100 / 80 = 50.
      c.Y =
          y_bright != y_dark ? (c.Y - y_dark) * (y_white - y_black) / (y_bright - y_dark) + y_black : y_black;
      out[i] = display.cietorgb(c);
    }
  }
  if (!scale_by_luminance) return;
  if (force_white) out[brightest] = {1, 1, 1};
  if (force_black && darkest >= 0) out[darkest] = {0, 0, 0};
}
