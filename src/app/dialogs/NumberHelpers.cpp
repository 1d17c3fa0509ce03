/*
 * Converts numbers, colours and byte order without keeping any state here. The two colour setters
 * widen the packed value through make_RGBColor before making it current.
 */
#include "app/dialogs/NumberHelpers.h"

#include <algorithm>
#include <cstdlib>

#include "platform/surfaces/TextState.h"
#include "raster/RandomStreams.h"

short iround(float value) {
  // Clamping must precede the casts, since converting a float beyond the int range is undefined;
  // 40000 gives 32767.
  value = std::clamp(value, -32768.0f, 32767.0f);  // the result is a short
  return static_cast<short>(value >= 0 ? static_cast<int>(value + 0.5f) : static_cast<int>(value - 0.5f));
}

int drnd(double value) {
  // The cast drops the fraction, so `value` must fit an int. For 2.6, t is 2 and 2.1 > 2 gives 3.
  const int t = static_cast<int>(value);
  if (value - 0.5 > t) return t + 1;
  if (t > value + 0.5) return t - 1;
  return t;
}

std::int32_t ConcFixRand() {
  // rnd() gives 31 bits; its upper 16 are one draw of 0 .. 65535.
  std::int32_t sum = 0;
  for (int i = 0; i < 3; ++i) sum += (rnd() >> 15) & 0xFFFF;
  // A mean of 0 gives 65536, which is 1.0; a mean of 32768 gives 0.
  return 2 * std::abs(sum / 3 - 32768);
}

void make_RGBColor(RGBColor* colour, std::uint32_t packed) {
  // 257 is 0x101, so the byte is repeated: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
  colour->red = static_cast<std::uint16_t>(((packed >> 16) & 0xFF) * 257);
  colour->green = static_cast<std::uint16_t>(((packed >> 8) & 0xFF) * 257);
  colour->blue = static_cast<std::uint16_t>((packed & 0xFF) * 257);
}

void set_draw_color(std::uint32_t packed) {
  RGBColor colour;
  make_RGBColor(&colour, packed);
  RGBForeColor(&colour);
}

void set_back_color(std::uint32_t packed) {
  RGBColor colour;
  make_RGBColor(&colour, packed);
  RGBBackColor(&colour);
}

namespace {
void Reverse(void* p, int bytes) {
  auto* b = static_cast<unsigned char*>(p);
  std::reverse(b, b + bytes);
}
}  // namespace

void short_swap(void* p) { Reverse(p, 2); }
void long_swap(void* p) { Reverse(p, 4); }
void double_swap(void* p) { Reverse(p, 8); }
