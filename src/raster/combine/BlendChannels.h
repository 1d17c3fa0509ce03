// The blend formulas of the composite methods, each written once, that the
// layer combine procedures (fast and general) and the scan compositing share.
// Channels are 0..255; products of two channels are divided by 255 exactly and
// rounded, so white stays white and black stays black. Pixels are 0xAARRGGBB.
#pragma once

#include <cstdint>

// round(x / 255) for 0 <= x <= 65535.
[[gnu::always_inline]] inline int div255(int x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// ---- separable blends: one channel of the destination d and the source s ----

[[gnu::always_inline]] inline int multiply_channel(int d, int s) { return div255(d * s); }

[[gnu::always_inline]] inline int screen_channel(int d, int s) { return 255 - div255((255 - d) * (255 - s)); }

// Hard light of top over base: multiply below the middle, screen above it.
[[gnu::always_inline]] inline int hard_light_channel(int base, int top) {
  return top > 127 ? 255 - div255((255 - base) * (510 - 2 * top)) : div255(2 * base * top);
}

// Overlay is hard light with the two roles swapped: decided by the destination.
[[gnu::always_inline]] inline int overlay_channel(int d, int s) { return hard_light_channel(s, d); }

// Soft light decided by the source: a quarter of the way toward white above the
// middle, toward black below it, less near the ends; over 510 rounded.
[[gnu::always_inline]] inline int soft_light_channel(int d, int s) {
  return s > 127 ? d + ((s - 128) * (255 - d) + 255) / 510 : d - (d * (128 - s) + 255) / 510;
}

[[gnu::always_inline]] inline int darken_channel(int d, int s) { return d < s ? d : s; }
[[gnu::always_inline]] inline int lighten_channel(int d, int s) { return d > s ? d : s; }

// Difference against the source channel already scaled by the weight.
[[gnu::always_inline]] inline int difference_channel(int d, int scaled_s) {
  return d > scaled_s ? d - scaled_s : scaled_s - d;
}

// A per-channel blend applied to red, green and blue; the top byte is 0.
template <class ChannelBlend>
[[gnu::always_inline]] inline uint32_t blend_rgb(uint32_t d, uint32_t s, ChannelBlend blend) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    out |= uint32_t(blend(int((d >> shift) & 0xFF), int((s >> shift) & 0xFF))) << shift;
  }
  return out;
}

// ---- whole-pixel blends --------------------------------------------------------

// Reverse: the destination inverted; every byte, the top byte too.
[[gnu::always_inline]] inline uint32_t reverse_colour(uint32_t d) { return ~d; }

// Brightness for the brighter-on-top method: 30 red + 59 green + 11 blue.
[[gnu::always_inline]] inline int luma(uint32_t c) {
  return 30 * int((c >> 16) & 0xFF) + 59 * int((c >> 8) & 0xFF) + 11 * int(c & 0xFF);
}
// The source goes on top only where it is strictly brighter.
[[gnu::always_inline]] inline bool source_brighter(uint32_t d, uint32_t s) { return luma(d) < luma(s); }

// ---- hue-model blends ------------------------------------------------------------
// Packed hue models (HSB or HSV): hue << 24 | saturation << 16 | brightness or
// lightness << 8 | a fourth byte. Each method takes some components from the
// source and the rest from the destination.
constexpr uint32_t kHueComponent = 0xFF000000u;
constexpr uint32_t kSaturationComponent = 0x00FF0000u;
constexpr uint32_t kBrightnessComponent = 0x0000FF00u;

// HSB methods.
constexpr uint32_t kHueFromSource = kHueComponent;
constexpr uint32_t kSaturationFromSource = kSaturationComponent;
constexpr uint32_t kColorFromSource = kHueComponent | kSaturationComponent;
constexpr uint32_t kLuminosityFromSource = kBrightnessComponent;
// HSV method colorize: the source's hue and saturation over the destination's lightness.
constexpr uint32_t kColorizeFromSource = kHueComponent | kSaturationComponent;

[[gnu::always_inline]] inline uint32_t take_components(uint32_t from_d, uint32_t from_s,
                                                       uint32_t source_parts) {
  return (from_s & source_parts) | (from_d & ~source_parts);
}

// The shift-hue method (HSV): the source's lightness becomes the hue, the rest
// the destination's. Gives the source part as take_components takes it.
constexpr uint32_t kShiftHueFromSource = kHueComponent;
[[gnu::always_inline]] inline uint32_t lightness_as_hue(uint32_t hsv_s) {
  return ((hsv_s >> 8) & 0xFF) << 24;
}

// The saturation method leaves the destination alone under a grey source.
[[gnu::always_inline]] inline bool grey_in_hue_model(uint32_t packed) {
  return (packed & kSaturationComponent) == 0;
}
// The same from the colour itself: a hue model's saturation is 0 exactly where
// red, green and blue are equal (max - min is 0), with no conversion.
[[gnu::always_inline]] inline bool grey_colour(uint32_t c) {
  return ((c >> 16) & 0xFF) == ((c >> 8) & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF);
}
