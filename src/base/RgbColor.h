// A colour of the older drawing code: 16 bits a component (0 .. 65535).
#pragma once

#include <cstdint>

struct RGBColor {
  std::uint16_t red = 0;
  std::uint16_t green = 0;
  std::uint16_t blue = 0;
  friend bool operator==(const RGBColor&, const RGBColor&) = default;
};
