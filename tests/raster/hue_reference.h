// Reference forms of the packed colour conversions, written from their formulas for the tests alone:
// the combine and model tests compare the engine with these, never with the engine's own conversions,
// so a fault inside a conversion (a swapped channel, a lost rounding term) cannot pass on both sides.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hue_reference {

struct Channels {
  int r, g, b;
};

inline Channels Split(std::uint32_t c) { return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)}; }
inline std::uint32_t Join(int r, int g, int b, std::uint32_t top = 0) {
  return top << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// Packed hue-saturation-brightness: hue (blue 0, red 85, green 171) << 24 | saturation << 16 |
// brightness << 8 | the pixel's top byte.
inline std::uint32_t RgbToHsb(std::uint32_t c) {
  const auto [r, g, b] = Split(c);
  const int max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
  int hue = 0, sat = 0;
  if (delta != 0) {
    sat = delta * 255 / max;
    if (r == max) hue = (g - b) * 256 / (6 * delta) + 85;
    else if (g == max) hue = (b - r) * 256 / (6 * delta) + 171;
    else hue = (r - g) * 256 / (6 * delta);
  }
  return std::uint32_t(hue & 0xFF) << 24 | std::uint32_t(sat) << 16 | std::uint32_t(max) << 8 | c >> 24;
}

inline std::uint32_t HsbToRgb(std::uint32_t v) {
  const int h = int(v >> 24), s = int(v >> 16 & 0xFF), bright = int(v >> 8 & 0xFF);
  const int c = s * bright / 255, m = bright - c, k = 6 * c;
  int r, g, b;
  if (h <= 42) r = m + (h * k >> 8), g = m, b = bright;
  else if (h <= 84) r = bright, g = m, b = m + ((85 - h) * k >> 8);
  else if (h <= 127) r = bright, g = m + ((h - 85) * k >> 8), b = m;
  else if (h <= 170) r = m + ((170 - h) * k >> 8), g = bright, b = m;
  else if (h <= 212) r = m, g = bright, b = m + ((h - 171) * k >> 8);
  else r = m, g = m + ((255 - h) * k >> 8), b = bright;
  return Join(r, g, b, v & 0xFF);
}

// Packed hue-saturation-lightness: hue << 24 | saturation << 16 | lightness << 8 | top byte.
inline std::uint32_t RgbToHsv(std::uint32_t c) {
  const auto [r, g, b] = Split(c);
  const int max = std::max({r, g, b}), min = std::min({r, g, b});
  const int sum = max + min, delta = max - min, light = (sum + 1) >> 1;
  int hue = 0, sat = 0;
  if (delta != 0) {
    sat = std::min(255, delta * 256 / (light <= 128 ? sum : 511 - sum));
    int num;
    if (r == max) num = (g - b) * 256 + 512 * delta;
    else if (g == max) num = (b - r) * 256 + 1024 * delta;
    else num = (r - g) * 256;
    hue = num / (6 * delta);
  }
  return std::uint32_t(hue & 0xFF) << 24 | std::uint32_t(sat) << 16 | std::uint32_t(light) << 8 | c >> 24;
}

inline std::uint32_t HsvToRgb(std::uint32_t v) {
  const int h = int(v >> 24), s = int(v >> 16 & 0xFF), l = int(v >> 8 & 0xFF);
  const int big = l <= 128 ? (l * (s + 256)) >> 8 : s + l - ((s * l) >> 8);
  const int small = 2 * l - big, c = big - small, k = 6 * c;
  const int hi = std::min(big, 255), lo = std::min(small, 255);
  const int q = h * k / 255;
  auto limited = [](int x) { return x >= 256 ? 255 : x; };
  int r, g, b;
  if (h <= 42) r = limited(lo + q), g = lo, b = hi;
  else if (h <= 84) r = hi, g = lo, b = limited(lo + 2 * c - q);
  else if (h <= 127) r = hi, g = lo + ((h - 85) * k >> 8), b = lo;
  else if (h <= 170) r = limited(lo + 4 * c - q), g = hi, b = lo;
  else if (h <= 212) r = lo, g = hi, b = limited(lo - 4 * c + q);
  else r = lo, g = limited(lo + 6 * c - q), b = hi;
  return Join(r, g, b, v & 0xFF);
}

// Rounds half away from zero after narrowing to single precision, as the double-precision forms do.
inline int RoundSingle(double v) { return int(std::lround(float(v))); }

// Packed hue-saturation-lightness in double precision (the scan compositing form).
inline std::uint32_t DoubleRgbToHsv(std::uint32_t c) {
  constexpr double kUnit = 0.00392156862745098;  // 1 / 255
  const auto [ri, gi, bi] = Split(c);
  const double r = ri * kUnit, g = gi * kUnit, b = bi * kUnit;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double sum = max + min, half = 0.5 * sum, delta = max - min;
  double hue = 0, sat = 0;
  if (delta != 0) {
    const double s = delta / (half > 0.5 ? 2.0 - sum : sum);
    sat = s > 1.0 ? 255.0 : 255 * s;
    if (max == r) hue = (2 * delta + g - b) / (6 * delta) * 256;
    else if (max == g) hue = (4 * delta + b - r) / (6 * delta) * 256;
    else hue = (r - g) / (6 * delta) * 256;
  }
  return std::uint32_t(RoundSingle(hue) & 0xFF) << 24 | std::uint32_t(RoundSingle(sat) & 0xFF) << 16 |
         std::uint32_t(RoundSingle(half * 255) & 0xFF) << 8 | c >> 24;
}

inline std::uint32_t DoubleHsvToRgb(std::uint32_t v) {
  constexpr double kUnit = 0.00392156862745098;
  const double h = (v >> 24) * 0.00390625, s = (v >> 16 & 0xFF) * kUnit, l = (v >> 8 & 0xFF) * kUnit;
  const double m2 = l <= 0.5 ? l * (s + 1.0) : l + s - l * s;
  double m1 = 2 * l - m2;
  const double k = m2 - m1;
  const double hi = m2 > 1.0 ? 255.0 : 255 * m2;
  double lo;
  if (m1 > 1.0) m1 = 1.0, lo = 255.0;
  else lo = 255 * m1;
  const auto x = [](double t) { return t > 1.0 ? 255.0 : 255 * t; };
  double r, g, b;
  if (h < 0.1666666667) r = x(m1 + 6 * k * h), g = lo, b = hi;
  else if (h < 0.3333333333) r = hi, g = lo, b = x(m1 + 2 * k - 6 * k * h);
  else if (h < 0.5) r = hi, g = 255 * (m1 + 6 * k * (h - 0.3333333333)), b = lo;
  else if (h < 0.6666666667) r = x(m1 + 4 * k - 6 * k * h), g = hi, b = lo;
  else if (h < 0.8333333333) r = lo, g = hi, b = x(m1 - 4 * k + 6 * k * h);
  else r = lo, g = x(m1 + 6 * k - 6 * k * h), b = hi;
  return Join(RoundSingle(r) & 0xFF, RoundSingle(g) & 0xFF, RoundSingle(b) & 0xFF, v & 0xFF);
}

// The colour each hue family of the combine procedures blends toward, from the destination d and the
// source s (top bytes ignored, result top byte 0): parts of the packed forms of the two recombined.
struct HueFamilyRule {
  const char* name;
  std::uint32_t (*colour)(std::uint32_t d, std::uint32_t s);
};

inline std::uint32_t Hsb(std::uint32_t c) { return RgbToHsb(c & 0x00FFFFFF); }
inline std::uint32_t Hsv(std::uint32_t c) { return RgbToHsv(c & 0x00FFFFFF); }

// In the order hue, saturation, color, luminosity, colorize, psc.
inline constexpr HueFamilyRule kHueFamilyRules[] = {
    {"hue", [](std::uint32_t d,
               std::uint32_t s) { return HsbToRgb((Hsb(s) & 0xFF000000) | (Hsb(d) & 0x00FFFF00)); }},
    {"saturation", [](std::uint32_t d,
                      std::uint32_t s) { return HsbToRgb((Hsb(d) & 0xFF00FF00) | (Hsb(s) & 0x00FF0000)); }},
    {"color", [](std::uint32_t d,
                 std::uint32_t s) { return HsbToRgb((Hsb(s) & 0xFFFF0000) | (Hsb(d) & 0x0000FF00)); }},
    {"luminosity", [](std::uint32_t d,
                      std::uint32_t s) { return HsbToRgb((Hsb(d) & 0xFFFF0000) | (Hsb(s) & 0x0000FF00)); }},
    {"colorize", [](std::uint32_t d,
                    std::uint32_t s) { return HsvToRgb((Hsv(s) & 0xFFFF0000) | (Hsv(d) & 0x0000FF00)); }},
    {"psc",  // the source's lightness becomes the hue
     [](std::uint32_t d, std::uint32_t s) {
       return HsvToRgb(((Hsv(s) >> 8) << 24) | (Hsv(d) & 0x00FFFF00));
     }},
};

}  // namespace hue_reference
