// The numbers the CMYK separation model is built from: the printer settings' stored reals
// (68881 extended, in the byte order the resource loader leaves them), the dot-gain curves
// (uniform cubic B-splines with linear extension) and the display model of the monitor
// calibration (display RGB <-> CIE Y, x, y).
#pragma once

#include <cstdint>
#include <vector>

// A 68881 extended real (sign and 15-bit exponent, 16 bits of padding, 64-bit mantissa with its
// integer bit, big-endian in the file) as the loader leaves it: all 12 bytes reversed.
double real881_to_double(uint8_t const host[12]);
void double_to_real881(double value, uint8_t host[12]);

// A dot-gain curve: `values` at x0, x0 + step, ...
struct SepTable {
  int16_t count = 0;
  double x0 = 0, x1 = 0, step = 0;
  std::vector<double> values;
};
// The stored table at `at` (count, x0, x1, step, 4 unused bytes, then the reals), at most
// `max_values` of its values.
SepTable table881_to_tableSANE(uint8_t const* at, int max_values);
// The curve at x; before the first or after the last value it extends linearly.
double table_func(SepTable const& table, double x);

// A CIE colour as luminance and chromaticity.
struct CieColor {
  double Y, x, y;
};
struct Rgb3 {
  double r, g, b;
};

// The display's primaries and white: RGB -> XYZ and back.
class DisplayModel {
 public:
  // From the red, green and blue primaries' chromaticities and the white point (their
  // luminances are not used). False when the matrix cannot be inverted: the inverse keeps what
  // it held (zeros at first).
  bool cie_init(CieColor const calibration[4]);
  CieColor rgbtocie(Rgb3 rgb) const;
  Rgb3 cietorgb(CieColor c) const;

 private:
  double R2C_[3][3] = {};
  double C2R_[3][3] = {};
};

// The inverse of `m` by cofactors; false (and `out` untouched) when the determinant lies
// strictly between -0.0001 and 0.0001.
bool invert_3x3(double const m[3][3], double out[3][3]);
// Moves a colour into the unit cube: negatives lifted, then scaled down.
Rgb3 clip_rgb_space(Rgb3 c);
// The printed primaries as display RGB (0..1): scaled by luminance (then clipped, the brightest
// forced to white and the darkest of index 7 and above to black as asked), or with their
// luminances stretched between the display's black and white.
void color_set_rgb(DisplayModel const& display, CieColor const* primaries, Rgb3* out, int count,
                   bool force_white, bool force_black, bool scale_by_luminance);
