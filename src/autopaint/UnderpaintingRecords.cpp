/*
 * Compares and serialises enhancement styles, converts their slider values and holds the built-in
 * colour scheme table. Comparing and packing both walk the fields through one ordered list, and
 * unpacking rebuilds the style in that same order.
 */
#include "autopaint/UnderpaintingRecords.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// This order is also the stored byte order and must match the struct's declaration, which
// unpacking fills by position.
std::array<double, 6> Fields(const UnderpaintStyle& s) {
  return {s.brightness, s.contrast, s.hue, s.saturation, s.value, s.smartBlur};
}

// Hundredths, ties to even.
long long Hundredths(double v) { return std::llrint(v * 100.0); }

// clang-format off
constexpr std::array<UnderpaintingColorScheme, kColorSchemes> kSchemes = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {111.4037810661, 36.30686216401, 124.382414976094, 9.70083681675049, 124.29130778891, 9.5026372839464, 0.75, 0.75, 0.75, 2},
    {82.3737154712823, 51.7229824654033, 115.873826151907, 13.064335062842, 138.543912506315, 9.77789618644257, 1, 1.25, 0.75, 1.25},
    {119.353464059989, 60.030034133957, 117.173625632828, 20.4352415393793, 139.407546959309, 19.535069064227, 0, 2, 0, 2},
    {162.974176046346, 43.1948381383691, 124.269666421809, 13.2431741130442, 130.437686044636, 12.9935756212946, 1, 1, 1, 1},
    {175.105090166641, 30.351248789026, 112.796376505761, 4.84840914060306, 139.236230906457, 4.08473023273418, 0.75, 1.5, 0.75, 0.75},
    {131.209888026204, 44.7572153695923, 108.02810939876, 10.1591377691338, 139.983916401823, 7.42308156225341, 1, 1, 1, 1.5},
}};
// clang-format on

}  // namespace

bool UnderpaintStyle::operator==(const UnderpaintStyle& other) const {
  const auto a = Fields(*this), b = Fields(other);
  // 0.125 and 0.12 count as equal, since 12.5 rounds to the even 12.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Hundredths(a[i]) != Hundredths(b[i])) return false;
  return true;
}

const std::array<UnderpaintingColorScheme, kColorSchemes>& underpainting_color_schemes() { return kSchemes; }

// A slider at 32768, half of its positive range, gives 50 + 50 x 0.5 = 75; slider_from_brightness
// turns 75 back into 32768.
double brightness_from_slider(std::int32_t fixed) { return 50.0 + 50.0 * (fixed / 65536.0); }
std::int32_t slider_from_brightness(double value) {
  return std::int32_t(std::trunc((value - 50.0) / 50.0 * 65536.0 + 0.5));
}
double shift_from_slider(std::int32_t fixed) { return fixed / 65536.0; }
std::int32_t slider_from_shift(double value) { return std::int32_t(std::trunc(value * 65536.0 + 0.5)); }

std::vector<std::uint8_t> pack_underpaint_style(const UnderpaintStyle& style) {
  std::vector<std::uint8_t> out;
  out.reserve(kUnderpaintPresetBytes);
  for (double v : Fields(style)) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    // Shifting out the highest byte first makes the result independent of the machine's byte
    // order: 50.0 starts with 0x40, 0x49.
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(std::uint8_t(bits >> shift));
  }
  return out;
}

std::optional<UnderpaintStyle> unpack_underpaint_style(const std::uint8_t* data, std::size_t size) {
  // Only the pointer and size are checked; the decoded values are returned as stored, without
  // being limited to the fields' ranges.
  if (!data || size != kUnderpaintPresetBytes) return std::nullopt;
  std::array<double, 6> v{};
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::uint64_t bits = 0;
    for (std::size_t b = 0; b < 8; ++b) bits = (bits << 8) | data[i * 8 + b];
    v[i] = std::bit_cast<double>(bits);
  }
  return UnderpaintStyle{v[0], v[1], v[2], v[3], v[4], v[5]};
}
