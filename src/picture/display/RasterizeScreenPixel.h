// Between the raster's pixels and the window surface's. A raster pixel holds straight colour under a
// transparency byte (0 opaque, 255 clear); a surface pixel 0xAARRGGBB holds colour premultiplied by
// alpha. Every conversion between the two goes through these two functions.
#pragma once

#include <cstdint>

// Alpha = 255 - transparency; colour times alpha over 255, rounded to nearest.
constexpr uint32_t screen_from_raster_pixel(uint32_t raster) {
  const uint32_t alpha = 255 - (raster >> 24);
  auto mul = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
  return alpha << 24 | mul((raster >> 16) & 0xFF) << 16 | mul((raster >> 8) & 0xFF) << 8 | mul(raster & 0xFF);
}

// The reverse; a fully clear surface pixel becomes a clear raster pixel of colour 0.
constexpr uint32_t raster_from_screen_pixel(uint32_t screen) {
  const uint32_t alpha = screen >> 24;
  if (alpha == 0) return 0xFF000000u;
  auto div = [alpha](uint32_t c) {
    const uint32_t v = (c * 255 + alpha / 2) / alpha;
    return v > 255 ? 255u : v;
  };
  return (255 - alpha) << 24 | div((screen >> 16) & 0xFF) << 16 | div((screen >> 8) & 0xFF) << 8 |
         div(screen & 0xFF);
}

// A band pixel as the window shows it: the picture is shown opaque whatever its top byte holds.
constexpr uint32_t screen_from_band_pixel(uint32_t band) {
  return screen_from_raster_pixel(band & 0x00FFFFFFu);
}
