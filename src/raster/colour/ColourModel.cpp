/*
 * Converts packed pixels to and from hue, saturation and lightness or brightness, keeping no
 * state. The first four functions hand over to the RIP_ routines, the CPixel pair below them works
 * in doubles, and the last pair in 12-bit integers. hsv2rgb is overloaded: a raw uint32_t gets the
 * integer arithmetic, a CPixel the double one. The encoders written out here find the largest and
 * smallest channel; the decoders rebuild those two and ramp the third between them.
 */
#include "raster/colour/ColourModel.h"

#include <algorithm>

#include "raster/colour/ColourRoutines.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr double kByteToUnit = 0.00392156862745098;  // 1 / 255

// Single precision, rounded half away from zero, as a 16-bit integer.
inline int32_t round_channel(double v) { return trueround(float(v)); }

}  // namespace

uint32_t rgb2hsv(uint32_t rgb) { return RIP_rgb2hsv(rgb); }
uint32_t hsv2rgb(uint32_t hsv) { return RIP_hsv2rgb(hsv); }
uint32_t rgb2hsb(CPixel rgb) { return RIP_rgb2hsb(rgb.v); }
CPixel hsb2rgb(CPixel hsb) { return CPixel{RIP_hsb2rgb(hsb.v)}; }

uint32_t RGBToHSV(CPixel rgb) {
  const double r = pixel_red(rgb.v) * kByteToUnit;
  const double g = pixel_green(rgb.v) * kByteToUnit;
  const double b = pixel_blue(rgb.v) * kByteToUnit;
  double mx, mn;
  if (r > g) {
    mx = r;
    mn = g;
  } else {
    mx = g;
    mn = r;
  }
  if (mn > b) mn = b;
  else mx = std::max(mx, b);
  const double sum = mx + mn;
  const double half = 0.5 * sum;
  // The widest spread this lightness allows. A non-zero delta keeps sum strictly between 0 and 2,
  // so the division by d below never meets 0.
  const double d = half > 0.5 ? 2.0 - sum : sum;
  const double delta = mx - mn;
  double hue = 0.0, sat = 0.0;
  if (delta != 0.0) {
    const double s = delta / d;
    sat = s > 1.0 ? 255.0 : 255.0 * s;
    // The added 2 and 4 deltas are red's and green's thirds of a turn: pure red gives 2/6 * 256 =
    // 85.33, stored as 85. Ties go to red first, so yellow lands at 128.
    if (mx == r) hue = (2.0 * delta + g - b) / (6.0 * delta) * 256.0;
    else if (mx == g) hue = (4.0 * delta + b - r) / (6.0 * delta) * 256.0;
    else hue = (r - g) / (6.0 * delta) * 256.0;
  }
  // With blue largest and green above red the hue is negative, and the mask wraps it round the
  // turn: (0, 128, 255) gives -21, stored as 235.
  const uint32_t H = uint32_t(round_channel(hue)) & 0xFF;
  const uint32_t S = uint32_t(round_channel(sat)) & 0xFF;
  const uint32_t L = uint32_t(round_channel(half * 255.0)) & 0xFF;
  return H << 24 | S << 16 | L << 8 | pixel_top(rgb.v);
}

CPixel hsv2rgb(CPixel hsv) {
  const double h = double(hsv.v >> 24) * 0.00390625;
  const double s = double((hsv.v >> 16) & 0xFF) * kByteToUnit;
  const double l = double((hsv.v >> 8) & 0xFF) * kByteToUnit;
  // m2 is the largest channel, m1 the smallest. Zero saturation makes them equal, so k is 0 and
  // the hue has no effect.
  const double m2 = l <= 0.5 ? l * (s + 1.0) : l + s - l * s;
  double m1 = 2.0 * l - m2;
  const double k = m2 - m1;
  const double M2 = m2 > 1.0 ? 255.0 : 255.0 * m2;
  double M1;
  if (m1 > 1.0) {
    m1 = 1.0;
    M1 = 255.0;
  } else {
    M1 = 255.0 * m1;
  }
  auto x = [](double v) { return v > 1.0 ? 255.0 : 255.0 * v; };
  double R, G, B;
  // Hue is a byte over 256, so red's 85 is 0.332, just inside the second sector: a saturated red
  // comes back with a trace of blue.
  if (h < 0.1666666667) {
    R = x(m1 + 6.0 * k * h), G = M1, B = M2;
  } else if (h < 0.3333333333) {
    R = M2, G = M1, B = x(m1 + 2.0 * k - 6.0 * k * h);
  } else if (h < 0.5) {
    R = M2, G = 255.0 * (m1 + 6.0 * k * (h - 0.3333333333)), B = M1;
  } else if (h < 0.6666666667) {
    R = x(m1 + 4.0 * k - 6.0 * k * h), G = M2, B = M1;
  } else if (h < 0.8333333333) {
    R = M1, G = M2, B = x(m1 - 4.0 * k + 6.0 * k * h);
  } else {
    R = M1, G = x(m1 + 6.0 * k - 6.0 * k * h), B = M2;
  }
  const uint32_t r8 = uint32_t(round_channel(R)) & 0xFF;
  const uint32_t g8 = uint32_t(round_channel(G)) & 0xFF;
  const uint32_t b8 = uint32_t(round_channel(B)) & 0xFF;
  return CPixel{(hsv.v & 0xFF) << 24 | r8 << 16 | g8 << 8 | b8};
}

void rgb2hsv2(uint32_t rgb, short* hsv) {
  const int32_t R = int32_t(pixel_red(rgb)), G = int32_t(pixel_green(rgb)), B = int32_t(pixel_blue(rgb));
  int32_t mx, mn;
  if (R > G) {
    mx = R;
    mn = G;
  } else {
    mx = G;
    mn = R;
  }
  if (B < mn) mn = B;
  else if (B > mx) mx = B;
  const int32_t sum = mx + mn;
  const int32_t L = (sum * 4095 + 255) / 510;
  const int32_t d = sum <= 255 ? sum : 510 - sum;
  const int32_t delta = mx - mn;
  int32_t S = 0, H = 0;
  if (delta != 0) {
    // Full saturation divides out to 4096, one past the 12-bit range, hence the cap.
    S = std::min((delta * 4096) / d, 4095);
    if (mx == R) H = ((G - B) * 4096) / (6 * delta) + 1365;
    else if (mx == G) H = ((B - R) * 4096) / (6 * delta) + 2731;
    else H = ((R - G) * 4096) / (6 * delta);
    // Wraps the negative hues of the blue case: -342 becomes 3754.
    H &= 0xFFF;
  }
  hsv[0] = short(H);
  hsv[1] = short(S);
  hsv[2] = short(L);
}

// Red, stored as (1365, 4095, 2048), gives m2 = 4095 and m1 = 1; dropping four bits makes them 255
// and 0, and the green ramp starts at p(0) = 0, so 0xFF0000 returns.
uint32_t hsv2rgb2(const short* hsv) {
  const int32_t H = hsv[0], S = hsv[1], L = hsv[2];
  const int32_t m2 = L <= 2048 ? ((S + 4096) * L) >> 12 : int16_t(L + S - ((S * L) >> 12));
  int32_t m1 = 2 * L - m2;
  const int32_t k6 = 6 * (m2 - m1);
  const int32_t M2 = m2 < 4096 ? m2 >> 4 : 255;
  int32_t M1;
  if (m1 > 4095) {
    m1 = 4095;
    M1 = 255;
  } else {
    M1 = m1 >> 4;
  }
  // x is the hue's distance from the sector end where the ramp meets m1. A sector is about 4096 /
  // 6 steps, so the product climbs from 0 to nearly m2 - m1.
  auto p = [&](int32_t x) { return (((k6 * x) >> 12) + m1) >> 4; };
  int32_t R, G, B;
  if (H <= 682) {
    R = p(H), G = M1, B = M2;
  } else if (H <= 1364) {
    R = M2, G = M1, B = p(1365 - H);
  } else if (H <= 2047) {
    R = M2, G = p(H - 1365), B = M1;
  } else if (H <= 2730) {
    R = p(2731 - H), G = M2, B = M1;
  } else if (H <= 3412) {
    R = M1, G = M2, B = p(H - 2731);
  } else {
    R = M1, G = p(4095 - H), B = M2;
  }
  // Valid triples stay inside 0..255; others must not spill into the next channel.
  auto byte = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
  return byte(R) << 16 | byte(G) << 8 | byte(B);
}
