#pragma once
// 32-bit pixels as surfaces hold them: 0xAARRGGBB in native byte order,
// colour premultiplied by alpha.

#include <cstdint>

namespace platform {

constexpr std::uint32_t packArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr std::uint32_t alphaOf(std::uint32_t p) { return p >> 24; }
constexpr std::uint32_t redOf(std::uint32_t p) { return (p >> 16) & 0xFF; }
constexpr std::uint32_t greenOf(std::uint32_t p) { return (p >> 8) & 0xFF; }
constexpr std::uint32_t blueOf(std::uint32_t p) { return p & 0xFF; }

// Straight (unassociated) colour to premultiplied, rounding to nearest.
constexpr std::uint32_t premultiply(std::uint32_t straight) {
  const std::uint32_t a = alphaOf(straight);
  auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return packArgb(a, mul(redOf(straight)), mul(greenOf(straight)), mul(blueOf(straight)));
}

// Premultiplied to straight colour; fully transparent pixels become 0.
constexpr std::uint32_t unpremultiply(std::uint32_t premul) {
  const std::uint32_t a = alphaOf(premul);
  if (a == 0) return 0;
  auto div = [a](std::uint32_t c) {
    const std::uint32_t v = (c * 255 + a / 2) / a;
    return v > 255 ? 255u : v;
  };
  return packArgb(a, div(redOf(premul)), div(greenOf(premul)), div(blueOf(premul)));
}

}  // namespace platform
