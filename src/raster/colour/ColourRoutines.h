// Per-pixel colour arithmetic shared by the combine procedures: the weighted
// blend, the packed hue models, the subtractive (dye) mixes and the
// single-precision premultiplied steps of the alpha-computing procedures.
// Pixels are 0xAARRGGBB, unpremultiplied, the top byte a transparency
// (0 opaque, 255 transparent).
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// Single-precision 1/255 and its negative.
constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kNegInv255 = -1.0f / 255.0f;

// Blend of d towards s by w (0 = d, 65534 and 65535 = s exactly), per RGB
// channel d + ((s - d) * (w >> 1) + 16383) >> 15; the top byte of the result is 0.
[[gnu::always_inline]] inline pixel_word RIP_mix_colors(pixel_word d, pixel_word s, unsigned short w) {
  const int32_t h = w >> 1;
  pixel_word out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t dc = (d >> shift) & 0xFF;
    const int32_t sc = (s >> shift) & 0xFF;
    out |= pixel_word(dc + (((sc - dc) * h + 16383) >> 15)) << shift;
  }
  return out;
}

// Packed HSB: hue << 24 | saturation << 16 | brightness << 8 | the pixel's top
// byte. Hue is a turn in 256 steps: blue 0, red 85, green 171.
pixel_word RIP_rgb2hsb(pixel_word c);
pixel_word RIP_hsb2rgb(pixel_word v);

namespace colour_detail {

// floor(2^32 / n) + 1. For 0 <= x < 2^16 and 0 < n < 2^11, (x * this) >> 32 is
// x / n exactly: the excess over 2^32 / n adds less than 1 / n to the quotient.
constexpr uint64_t reciprocal(uint32_t n) { return (uint64_t(1) << 32) / n + 1; }

template <uint32_t Factor>
struct Reciprocals {
  uint64_t of[256] = {};  // of[0] stays 0: a zero divisor gives 0
  constexpr Reciprocals() {
    for (uint32_t n = 1; n < 256; ++n) of[n] = reciprocal(Factor * n);
  }
};
inline constexpr Reciprocals<1> kOverMax;
inline constexpr Reciprocals<6> kOverSixDelta;

// x / divisor, truncated toward zero as C++ divides, for |x| < 2^16.
[[gnu::always_inline]] inline int divided(int x, uint64_t reciprocal) {
  const int q = int((uint64_t(x < 0 ? -x : x) * reciprocal) >> 32);
  return x < 0 ? -q : q;
}

}  // namespace colour_detail

// RIP_rgb2hsb and RIP_hsb2rgb inline, for the loops that convert every pixel;
// the divisions by max and by 6 * (max - min) are table reciprocals.
[[gnu::always_inline]] inline pixel_word hsb_of(pixel_word c) {
  const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
  const int max = r > g ? (r > b ? r : b) : (g > b ? g : b);
  const int min = r < g ? (r < b ? r : b) : (g < b ? g : b);
  const int delta = max - min;
  const int sat = int((uint64_t(delta * 255) * colour_detail::kOverMax.of[max]) >> 32);
  const int num = r == max ? g - b : (g == max ? b - r : r - g);
  const int offset = r == max ? 85 : (g == max ? 171 : 0);
  const int hue =
      delta != 0 ? colour_detail::divided(num * 256, colour_detail::kOverSixDelta.of[delta]) + offset : 0;
  return pixel_word(hue & 0xFF) << 24 | pixel_word(sat) << 16 | pixel_word(max) << 8 | (c >> 24);
}

[[gnu::always_inline]] inline pixel_word rgb_of_hsb(pixel_word v) {
  const int h = int((v >> 24) & 0xFF), s = int((v >> 16) & 0xFF), val = int((v >> 8) & 0xFF);
  const int c = s * val / 255;
  const int m = val - c;
  const int k = 6 * c;
  // Six sectors of 42 or 43 steps; each channel is the brightness, the
  // minimum m or a ramp between them. Chosen without branches: the sector of
  // a random hue cannot be predicted.
  const int r_ramp = h <= 42 ? h : 170 - h, g_ramp = h <= 127 ? h - 85 : 255 - h;
  const int b_ramp = h <= 84 ? 85 - h : h - 171;
  const int r = h > 42 && h <= 127 ? val : (h > 170 ? m : m + ((r_ramp * k) >> 8));
  const int g = h <= 84 ? m : (h > 127 && h <= 212 ? val : m + ((g_ramp * k) >> 8));
  const int b = h <= 42 || h > 212 ? val : (h > 84 && h <= 170 ? m : m + ((b_ramp * k) >> 8));
  const auto byte = [](int x) { return pixel_word(x < 0 ? 0 : (x > 255 ? 255 : x)); };
  return (v & 0xFF) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Packed HSV: hue << 24 | saturation << 16 | lightness << 8 | the pixel's top
// byte; the third component is a lightness, (max + min + 1) / 2.
pixel_word RIP_rgb2hsv(pixel_word c);
pixel_word RIP_hsv2rgb(pixel_word v);

// Dye mix: per channel density[absorption[d] + absorption[s] * w / 65535], the
// product rounded, so a full weight lays s's whole absorption. Top byte 0.
pixel_word RIP_colormix1(pixel_word d, pixel_word s, unsigned short w);
// Gel cover: cover d with s by about w squared, then dye with the rest. Top byte 0.
pixel_word colormix_gelcover(pixel_word d, pixel_word s, unsigned short w);

// Premultiplied single-precision forms: a = 1 - T/255, colour = C/255 * a.
// Inline: the alpha-computing procedures call them for every pixel.
[[gnu::always_inline]] inline void RIP_premultiply_alpha(pixel_word c, float& a, float& r, float& g,
                                                         float& b) {
  a = 1.0f + float(c >> 24) * kNegInv255;
  r = a * (float((c >> 16) & 0xFF) * kInv255);
  g = (float((c >> 8) & 0xFF) * kInv255) * a;
  b = (float(c & 0xFF) * kInv255) * a;
}

[[gnu::always_inline]] inline void RIP_ApplyOpacity(float opacity, float& a, float& r, float& g, float& b) {
  a *= opacity;
  r *= opacity;
  g *= opacity;
  b *= opacity;
}

// Negative gives 0, above 1 gives 1, anything else (NaN included) unchanged.
[[gnu::always_inline]] inline float ClampChannel(float x) {
  if (x < 0.0f) return 0.0f;
  if (x > 1.0f) return 1.0f;
  return x;
}

// Truncated toward zero, kept to a byte; NaN reads as 0.
[[gnu::always_inline]] inline pixel_word RIP_byte_of(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return pixel_word(v);
}

// Back to a pixel; a = 0 gives 0xFF000000. Channels and transparency are kept
// inside 0..255 whatever the inputs.
[[gnu::always_inline]] inline pixel_word RIP_unpremultiply_alpha(float a, float r, float g, float b) {
  if (a == 0.0f) return 0xFF000000u;
  const float scale = 255.0f / a;
  const pixel_word top = RIP_byte_of(a * -255.0f + 255.0f);
  return top << 24 | RIP_byte_of(ClampChannel(r) * scale) << 16 | RIP_byte_of(ClampChannel(g) * scale) << 8 |
         RIP_byte_of(ClampChannel(b) * scale);
}
void RIP_getARGB(pixel_word c, short& a, short& r, short& g, short& b);

// The two colour-mix tables in use: those handed to the engine at start-up,
// or the rendering framework's own when none were handed over.
struct ColourMixTables {
  const short* absorption;
  const unsigned char* density;
};
ColourMixTables RIP_colour_mix_tables();

// Table reads with the index kept inside the table.
short RIP_absorption_at(const ColourMixTables& t, long index);
unsigned char RIP_density_at(const ColourMixTables& t, long index);

// The two mixes on tables fetched once by the caller (for loops over runs).
pixel_word RIP_colormix1_on(const ColourMixTables& t, pixel_word d, pixel_word s, unsigned short w);
// The dye mix with s's absorption counted `strength` times at full weight.
pixel_word RIP_dye_on(const ColourMixTables& t, pixel_word d, pixel_word s, unsigned short w, int strength);
pixel_word colormix_gelcover_on(const ColourMixTables& t, pixel_word d, pixel_word s, unsigned short w);
