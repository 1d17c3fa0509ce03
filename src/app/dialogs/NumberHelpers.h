// Rounding, the concentrated random fraction, packed colours and byte order.
#pragma once

#include <cstdint>

#include "base/RgbColor.h"

// Rounds half away from zero (-2.5 gives -3).
short iround(float value);
// Rounds to the nearest integer, halves towards zero (2.5 gives 2, -2.5 gives -2).
int drnd(double value);
// A 16.16 fraction in [0, 1], most often near 0: twice the distance of the
// mean of three draws of the engine's random stream from the middle.
std::int32_t ConcFixRand();

// 0x00RRGGBB: each 8-bit component times 257 into the 16-bit ones.
void make_RGBColor(RGBColor* colour, std::uint32_t packed);
// The current drawing and background colours of platform/surfaces/TextState.h.
void set_draw_color(std::uint32_t packed);
void set_back_color(std::uint32_t packed);

// Reverse the byte order of 2, 4 or 8 bytes in place.
void short_swap(void* p);
void long_swap(void* p);
void double_swap(void* p);
