// One 32-bit pixel in memory: byte 0 blue, 1 green, 2 red, 3 the top byte (mask
// or transparency). Read as a word it is 0xAARRGGBB.
#pragma once

#include <cstdint>

struct CPixel {
  uint32_t v;

  uint32_t Get() const { return v; }
  void Put(uint32_t value) { v = value; }
  uint32_t* GetP() { return &v; }
  // Stores the low byte of each argument.
  void Init(short a, short r, short g, short b) {
    v = uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(r)) << 16 | uint32_t(uint8_t(g)) << 8 | uint8_t(b);
  }
  // All four bytes, the top byte included.
  bool Equal(CPixel other) const { return v == other.v; }
};

static_assert(sizeof(CPixel) == 4, "a pixel is one 32-bit word");

inline constexpr CPixel kPixelBlack{0x00000000u};
inline constexpr CPixel kPixelBlue{0x000000FFu};

inline constexpr uint32_t pixel_red(uint32_t p) { return (p >> 16) & 0xFF; }
inline constexpr uint32_t pixel_green(uint32_t p) { return (p >> 8) & 0xFF; }
inline constexpr uint32_t pixel_blue(uint32_t p) { return p & 0xFF; }
inline constexpr uint32_t pixel_top(uint32_t p) { return p >> 24; }
