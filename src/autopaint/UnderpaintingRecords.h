// The underpainting's settings as records: the photo-enhancement style (which presets store as
// 'UPPS' resources), its slider conversions, and the built-in colour schemes the clone source's
// colour statistics are pulled towards.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct UnderpaintStyle {
  double brightness = 50.0;  // 0..100
  double contrast = 50.0;    // 0..100
  double hue = 0.0;          // the shifts, in slider units
  double saturation = 0.0;
  double value = 0.0;
  double smartBlur = 0.0;  // 0 is off

  // Equal when every field times 100 rounds (ties to even) to the same integer.
  bool operator==(const UnderpaintStyle& other) const;
  bool operator!=(const UnderpaintStyle& other) const { return !(*this == other); }
};
inline constexpr UnderpaintStyle empty_style{};

// Target statistics on the 0..255 YCbCr scale and how strongly they pull.
struct UnderpaintingColorScheme {
  double yMean, ySd, cbMean, cbSd, crMean, crSd;
  double lumaWeight, lumaSpread, chromaWeight, chromaSpread;
};
inline constexpr int kColorSchemes = 7;
// Scheme n (1..7) is entry n - 1.
const std::array<UnderpaintingColorScheme, kColorSchemes>& underpainting_color_schemes();

// A slider's 16.16 value and the style's: brightness and contrast map -1..1 to 0..100, the others
// are the value itself.
double brightness_from_slider(std::int32_t fixed);
std::int32_t slider_from_brightness(double value);
double shift_from_slider(std::int32_t fixed);
std::int32_t slider_from_shift(double value);

// The 48-byte 'UPPS' resource: the six doubles in field order, big-endian.
inline constexpr std::size_t kUnderpaintPresetBytes = 48;
std::vector<std::uint8_t> pack_underpaint_style(const UnderpaintStyle& style);
// None for a resource of another size.
std::optional<UnderpaintStyle> unpack_underpaint_style(const std::uint8_t* data, std::size_t size);
