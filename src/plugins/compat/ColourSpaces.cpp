/*
 * Converts 16-bit RGB to and from HSV, HSL and CMY. The hue-based pairs work in doubles from 0 to
 * 1 and share the hue helpers; CMY is a plain complement in integers, so it converts back exactly.
 * Colour16 holds the three values in the order of the space's name.
 */
#include "plugins/compat/ColourSpaces.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFull = 65535.0;

uint16_t ToChannel(double v) { return uint16_t(std::lround(std::clamp(v, 0.0, 1.0) * kFull)); }

// The hue (0..1 of a turn) of a colour whose largest channel is `max` and smallest `min`.
double Hue(double r, double g, double b, double max, double min) {
  double const d = max - min;
  if (d <= 0) return 0;
  double h;
  if (max == r) h = (g - b) / d;
  else if (max == g) h = 2.0 + (b - r) / d;
  else h = 4.0 + (r - g) / d;
  h /= 6.0;
  // Reds leaning to blue come out negative: 1, 0, 0.5 gives -0.083, which wraps to 0.917.
  return h < 0 ? h + 1.0 : h;
}

// The channels of a hue at full saturation and value, each 0..1.
void HueChannels(double h, double& r, double& g, double& b) {
  // A hue of one third gives x = 2, so only green is 1.
  double const x = (h - std::floor(h)) * 6.0;
  r = std::clamp(std::fabs(x - 3.0) - 1.0, 0.0, 1.0);
  g = std::clamp(2.0 - std::fabs(x - 2.0), 0.0, 1.0);
  b = std::clamp(2.0 - std::fabs(x - 4.0), 0.0, 1.0);
}

}  // namespace

Colour16 RGB2HSV(const psapi::RGBColor& rgb) {
  double const r = rgb.red / kFull, g = rgb.green / kFull, b = rgb.blue / kFull;
  double const max = std::max({r, g, b}), min = std::min({r, g, b});
  return {ToChannel(Hue(r, g, b, max, min)), ToChannel(max > 0 ? (max - min) / max : 0), ToChannel(max)};
}

psapi::RGBColor HSV2RGB(const Colour16& hsv) {
  double r, g, b;
  // Dividing by 65536 keeps the largest hue just short of a full turn, which would be red again.
  HueChannels(hsv.a / (kFull + 1), r, g, b);
  double const s = hsv.b / kFull, v = hsv.c / kFull;
  auto mix = [&](double c) { return ToChannel(v * (1.0 - s + s * c)); };
  return {mix(r), mix(g), mix(b)};
}

Colour16 RGB2HSL(const psapi::RGBColor& rgb) {
  double const r = rgb.red / kFull, g = rgb.green / kFull, b = rgb.blue / kFull;
  double const max = std::max({r, g, b}), min = std::min({r, g, b});
  double const l = (max + min) / 2.0, d = max - min;
  // When d is above 0, lightness lies strictly between 0 and 1, so the divisor is not zero.
  double const s = d <= 0 ? 0.0 : d / (1.0 - std::fabs(2.0 * l - 1.0));
  return {ToChannel(Hue(r, g, b, max, min)), ToChannel(s), ToChannel(l)};
}

psapi::RGBColor HSL2RGB(const Colour16& hsl) {
  double r, g, b;
  HueChannels(hsl.a / (kFull + 1), r, g, b);
  double const s = hsl.b / kFull, l = hsl.c / kFull;
  double const chroma = (1.0 - std::fabs(2.0 * l - 1.0)) * s;
  // Spreads the channels evenly around the lightness: 0.75 with chroma 0.5 gives 0.5 to 1.
  auto mix = [&](double c) { return ToChannel(l + chroma * (c - 0.5)); };
  return {mix(r), mix(g), mix(b)};
}

Colour16 RGB2CMY(const psapi::RGBColor& rgb) {
  return {uint16_t(65535 - rgb.red), uint16_t(65535 - rgb.green), uint16_t(65535 - rgb.blue)};
}

psapi::RGBColor CMY2RGB(const Colour16& cmy) {
  return {uint16_t(65535 - cmy.a), uint16_t(65535 - cmy.b), uint16_t(65535 - cmy.c)};
}
