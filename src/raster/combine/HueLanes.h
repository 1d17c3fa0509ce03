// The packed brightness-model conversions (hsb_of, rgb_of_hsb) for eight
// pixels at a time, giving the same words lane for lane. No division: the
// quotients by max and by 6 (max - min) come from single-precision reciprocals
// set right by one step, the one by 255 from shifts.
#pragma once

#include "raster/colour/ColourRoutines.h"
#include "raster/combine/FloatLanes.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"  // inlined always: no vector crosses a call

namespace hue_lanes_detail {

// 1 / (Factor * n) for n = 1..255; 0 at n = 0 (never used: those lanes are masked).
template <uint32_t Factor>
struct FloatReciprocals {
  float of[256] = {};
  constexpr FloatReciprocals() {
    for (uint32_t n = 1; n < 256; ++n) of[n] = 1.0f / float(Factor * n);
  }
};
inline constexpr FloatReciprocals<1> kOverMax;
inline constexpr FloatReciprocals<6> kOverSixDelta;

// x / (Factor * n) truncated, for 0 <= x < 2^16 and 0 < n < 256: the product
// with the reciprocal is within 0.01 of the quotient, so its truncation is right
// or one off, and one step each way puts it right.
template <uint32_t Factor>
[[gnu::always_inline]] inline LaneInts quotient(LaneInts x, LaneInts n,
                                                const FloatReciprocals<Factor>& table) {
  LaneFloats reciprocal;
  for (int k = 0; k < kLanes; ++k) reciprocal[k] = table.of[n[k] & 0xFF];
  const LaneInts d = n * int(Factor);
  LaneInts q = __builtin_convertvector(__builtin_convertvector(x, LaneFloats) * reciprocal, LaneInts);
  q -= (q + 1) * d <= x;  // a comparison gives -1 where it holds
  q += q * d > x;
  return q;
}

// A lane's value when the condition holds, another's where not.
[[gnu::always_inline]] inline LaneInts pick(LaneInts condition, LaneInts yes, LaneInts no) {
  return condition ? yes : no;
}

// Kept inside 0..255.
[[gnu::always_inline]] inline LaneWords byte_of_lanes(LaneInts x) {
  const LaneInts zero = {}, full = zero + 255;
  return LaneWords(pick(x < 0, zero, pick(x > 255, full, x)));
}

}  // namespace hue_lanes_detail

[[gnu::always_inline]] inline LaneWords hsb_lanes(LaneWords c) {
  using namespace hue_lanes_detail;
  const LaneInts r = LaneInts((c >> 16) & 0xFFu), g = LaneInts((c >> 8) & 0xFFu), b = LaneInts(c & 0xFFu);
  const LaneInts max = pick(r > g, pick(r > b, r, b), pick(g > b, g, b));
  const LaneInts min = pick(r < g, pick(r < b, r, b), pick(g < b, g, b));
  const LaneInts delta = max - min, zero = {};
  const LaneInts sat = pick(delta != 0, quotient(delta * 255, max, kOverMax), zero);
  const LaneInts num = pick(r == max, g - b, pick(g == max, b - r, r - g)) * 256;
  const LaneInts offset = pick(r == max, zero + 85, pick(g == max, zero + 171, zero));
  const LaneInts magnitude = quotient(pick(num < 0, -num, num), delta, kOverSixDelta);
  const LaneInts hue = pick(delta != 0, pick(num < 0, -magnitude, magnitude) + offset, zero);
  return (LaneWords(hue) & 0xFFu) << 24 | LaneWords(sat) << 16 | LaneWords(max) << 8 | c >> 24;
}

[[gnu::always_inline]] inline LaneWords rgb_lanes_of_hsb(LaneWords v) {
  using hue_lanes_detail::pick;
  const LaneInts h = LaneInts(v >> 24), s = LaneInts((v >> 16) & 0xFFu), val = LaneInts((v >> 8) & 0xFFu);
  const LaneInts product = s * val;                        // up to 65025
  const LaneInts c = (product + 1 + (product >> 8)) >> 8;  // product / 255, exactly in that range
  const LaneInts m = val - c, k = 6 * c;
  const LaneInts r_ramp = pick(h <= 42, h, 170 - h), g_ramp = pick(h <= 127, h - 85, 255 - h);
  const LaneInts b_ramp = pick(h <= 84, 85 - h, h - 171);
  const LaneInts r = pick(h > 42 && h <= 127, val, pick(h > 170, m, m + ((r_ramp * k) >> 8)));
  const LaneInts g = pick(h <= 84, m, pick(h > 127 && h <= 212, val, m + ((g_ramp * k) >> 8)));
  const LaneInts b = pick(h <= 42 || h > 212, val, pick(h > 84 && h <= 170, m, m + ((b_ramp * k) >> 8)));
  using hue_lanes_detail::byte_of_lanes;
  return (v & 0xFFu) << 24 | byte_of_lanes(r) << 16 | byte_of_lanes(g) << 8 | byte_of_lanes(b);
}

// The colour of a hue method for eight pixel pairs: the components in
// SourceParts from the source's packed form, the rest from the destination's
// (take_components lane by lane), back to RGB.
template <uint32_t SourceParts>
[[gnu::always_inline]] inline LaneWords hsb_blend_lanes(LaneWords d, LaneWords s) {
  const LaneWords parts = LaneWords{} + SourceParts;
  return rgb_lanes_of_hsb((hsb_lanes(s) & parts) | (hsb_lanes(d) & ~parts));
}

#pragma GCC diagnostic pop
