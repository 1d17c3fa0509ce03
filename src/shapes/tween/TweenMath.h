// The arithmetic of a blend step: the ramp that spaces the in-between copies, and the mixing of
// points, opacities and colours between two shapes. Fractions are 16.16 (65536 is the second shape).
#pragma once

#include <cstdint>

// Ramp kinds and colour spaces of the blend settings.
constexpr short kRampLinear = 1, kRampEaseIn = 2, kRampEaseOut = 3, kRampEaseInOut = 4;
constexpr short kBlendRGB = 1, kBlendHueUp = 2, kBlendHueDown = 3;

// The outline fraction of a copy at even spacing f (0..1): the perspective `slope` (1.0 for
// none) bends f logarithmically, then the ramp shapes it.
int32_t tween_fraction(double f, double slope, short ramp_kind);
// Each coordinate of p and q mixed at t, the two products truncated separately.
void tween_points(int32_t* out, int32_t const* p, int32_t const* q, int32_t t);
// The same mix for a 16-bit opacity, held at 65535.
uint16_t tween_opacity(uint16_t o1, uint16_t o2, int32_t t);
// Two 0x00RRGGBB colours mixed at t: channel by channel, or through hue, saturation and
// lightness with the hue turning up or down. 0 for any other space.
uint32_t tween_color(uint32_t c1, uint32_t c2, int32_t t, short color_space);
