// The colour conversions the filter-module host's colour services offer: hue, saturation and
// value; hue, saturation and lightness; cyan, magenta and yellow. Every channel is 0..65535, a
// hue a full turn over that range.
#pragma once

#include "plugins/compat/sdk/PIGeneral.h"

struct Colour16 {
  uint16_t a = 0, b = 0, c = 0;
};

Colour16 RGB2HSV(const psapi::RGBColor& rgb);
psapi::RGBColor HSV2RGB(const Colour16& hsv);
Colour16 RGB2HSL(const psapi::RGBColor& rgb);
psapi::RGBColor HSL2RGB(const Colour16& hsl);
Colour16 RGB2CMY(const psapi::RGBColor& rgb);
psapi::RGBColor CMY2RGB(const Colour16& cmy);
