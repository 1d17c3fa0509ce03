/*
 * Computes single values of a blend step from its arguments alone, with no state kept between
 * calls. tween_fraction turns an even spacing into the 16.16 fraction that the mixing functions
 * take as t. Points and opacities are mixed by truncating, colour channels by rounding to nearest.
 */
#include "shapes/tween/TweenMath.h"

#include <cmath>
#include <initializer_list>

#include "raster/colour/ColourModel.h"

namespace {

// Adding half before the shift rounds to nearest: from 0 to 255 at t = 32768 gives 128.
int32_t lerp(int32_t a, int32_t b, int32_t t) { return a + int32_t((int64_t(b - a) * t + 32768) >> 16); }

// Both ends are exact, but in between the two truncations can lose a unit: 3 and 3 at t = 32768
// give 1 + 1 = 2.
int32_t mix(int32_t p, int32_t q, int32_t t) {
  return int32_t(int64_t(p) * (65536 - t) / 65536) + int32_t(int64_t(q) * t / 65536);
}

}  // namespace

int32_t tween_fraction(double f, double slope, short ramp_kind) {
  double x = f;
  // Maps 0 to 0 and 1 to 1 and bends what lies between: slope 4 moves f = 1/3 to log 2 / log 4 =
  // 0.5. A slope of 1.0 has to skip this, as log 1 is a zero divisor.
  if (slope != 1.0) x = std::log(f * (slope - 1.0) + 1.0) / std::log(slope);
  double y = x;
  switch (ramp_kind) {
    case kRampEaseIn:
      y = x * x;
      break;
    case kRampEaseOut:
      y = 1.0 - (1.0 - x) * (1.0 - x);
      break;
    case kRampEaseInOut:
      y = 3.0 * x * x - 2.0 * x * x * x;
      break;
    default:
      break;
  }
  return int32_t(y * 65536.0 + 0.5);
}

void tween_points(int32_t* out, int32_t const* p, int32_t const* q, int32_t t) {
  for (int k = 0; k < 2; ++k) out[k] = mix(p[k], q[k], t);
}

uint16_t tween_opacity(uint16_t o1, uint16_t o2, int32_t t) {
  int32_t const v = mix(o1, o2, t);
  return v >= 65536 ? uint16_t(65535) : uint16_t(v);
}

uint32_t tween_color(uint32_t c1, uint32_t c2, int32_t t, short color_space) {
  if (color_space == kBlendRGB) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
      out |= uint32_t(lerp(int32_t((c1 >> shift) & 255), int32_t((c2 >> shift) & 255), t) & 255) << shift;
    return out;
  }
  if (color_space != kBlendHueUp && color_space != kBlendHueDown) return 0;
  uint32_t const a = rgb2hsv(c1 & 0xFFFFFF), b = rgb2hsv(c2 & 0xFFFFFF);
  int32_t const h1 = int32_t(a >> 24);
  int32_t h2 = int32_t(b >> 24);
  // The hue is a circle: going up from 200 to 10 passes 255 and 0.
  if (color_space == kBlendHueUp && h1 > h2) h2 += 256;
  if (color_space == kBlendHueDown && h1 < h2) h2 -= 256;
  // The mask brings the hue back onto the circle. Up from 200 to 10 runs to 266 and is 233
  // halfway; down from 10 to 200 runs to -56, reaches -23 halfway and also becomes 233.
  int32_t const h = lerp(h1, h2, t) & 255;
  int32_t const s = lerp(int32_t((a >> 16) & 255), int32_t((b >> 16) & 255), t) & 255;
  int32_t const l = lerp(int32_t((a >> 8) & 255), int32_t((b >> 8) & 255), t) & 255;
  return hsv2rgb(uint32_t(h) << 24 | uint32_t(s) << 16 | uint32_t(l) << 8) & 0xFFFFFF;
}
