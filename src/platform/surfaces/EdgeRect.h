#pragma once
// A rectangle by its edges in signed 16-bit pixels (top, left, bottom, right; bottom and right
// exclusive), the form the window system's older calls and stored records use.

#include <cstdint>

namespace platform {

struct EdgeRect {
  std::int16_t top = 0;
  std::int16_t left = 0;
  std::int16_t bottom = 0;
  std::int16_t right = 0;
  friend bool operator==(const EdgeRect&, const EdgeRect&) = default;
};

}  // namespace platform
