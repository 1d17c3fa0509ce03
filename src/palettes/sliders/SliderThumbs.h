// The thumb pictures of the legacy slider, 11 x 13 pixels each, with their masks: constant tables
// of the program drawn from one outline.
#pragma once

#include <array>
#include <cstdint>

namespace palettes {

inline constexpr int kThumbWidth = 11;
inline constexpr int kThumbHeight = 13;
using ThumbPixels = std::array<std::uint32_t, kThumbWidth * kThumbHeight>;  // 0xRRGGBB
using ThumbMask = std::array<std::uint8_t, kThumbWidth * kThumbHeight>;     // 1: drawn

namespace detail {

// The outline: '.' outside, 'o' the edge, 'h' the lit side, 'b' the body, 's' the shaded side.
inline constexpr const char* kThumbArt[kThumbHeight] = {
    ".ooooooooo.", "ohhhhhhhhso", "ohbbbbbbbso", "ohbbbbbbbso", "ohbbbbbbbso", "ohbbbbbbbso", "ohbbbbbbbso",
    "ohbbbbbbbso", ".ohbbbbbso.", "..ohbbbso..", "...ohbso...", "....oso....", ".....o.....",
};
// The disabled thumb has no edge shading and a flat body.
inline constexpr const char* kDisabledThumbArt[kThumbHeight] = {
    ".ooooooooo.", "obbbbbbbbbo", "obbbbbbbbbo", "obbbbbbbbbo", "obbbbbbbbbo", "obbbbbbbbbo", "obbbbbbbbbo",
    "obbbbbbbbbo", ".obbbbbbbo.", "..obbbbbo..", "...obbbo...", "....obo....", ".....o.....",
};

struct ThumbColours {
  std::uint32_t edge, lit, body, shade;
};

constexpr ThumbPixels paint(const char* const (&art)[kThumbHeight], ThumbColours c) {
  ThumbPixels out{};
  for (int y = 0; y < kThumbHeight; ++y)
    for (int x = 0; x < kThumbWidth; ++x) {
      const char k = art[y][x];
      out[std::size_t(y * kThumbWidth + x)] = k == 'o'   ? c.edge
                                              : k == 'h' ? c.lit
                                              : k == 'b' ? c.body
                                              : k == 's' ? c.shade
                                                         : 0;
    }
  return out;
}

constexpr ThumbMask mask(const char* const (&art)[kThumbHeight]) {
  ThumbMask out{};
  for (int y = 0; y < kThumbHeight; ++y)
    for (int x = 0; x < kThumbWidth; ++x) out[std::size_t(y * kThumbWidth + x)] = art[y][x] != '.';
  return out;
}

}  // namespace detail

inline constexpr ThumbPixels kBlueThumb =
    detail::paint(detail::kThumbArt, {0x2A4F7F, 0xD6E6F7, 0x6E9BD0, 0x3F6A9E});
inline constexpr ThumbPixels kGraphiteThumb =
    detail::paint(detail::kThumbArt, {0x3A3F46, 0xE4E6E9, 0x8E969F, 0x5D646C});
inline constexpr ThumbPixels kDisabledThumb =
    detail::paint(detail::kDisabledThumbArt, {0x9A9A9A, 0, 0xD6D6D6, 0});
inline constexpr ThumbMask kThumbMask = detail::mask(detail::kThumbArt);
inline constexpr ThumbMask kDisabledThumbMask = detail::mask(detail::kDisabledThumbArt);

}  // namespace palettes
