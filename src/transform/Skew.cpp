#include "transform/Skew.h"

#include <algorithm>
#include <cmath>

#include "raster/ColourMix.h"

namespace {

struct Shift {
  int whole = 0;        // floor(offset)
  double fraction = 0;  // offset - whole, 0 <= fraction < 1
  int end = 0;          // whole + source_count limited to 0 .. dest_count
};

Shift shift_of(double offset, int source_count, int dest_count) {
  Shift s;
  s.whole = int16_t(offset);
  if (s.whole > offset) --s.whole;
  s.fraction = offset - s.whole;
  s.end = std::clamp(s.whole + source_count, 0, dest_count);
  return s;
}

constexpr uint32_t kLow = 0x00FFFFFF, kTop = 0xFF000000;

uint32_t wet_word(uint32_t v, bool wet) { return wet && v == 0 ? 0xFFFFFFFF : v; }

}  // namespace

void skew(uint32_t const* source, int16_t source_count, int16_t dest_count, double offset, uint32_t* dest,
          uint32_t background, bool wet) {
  Shift const s = shift_of(offset, source_count, dest_count);
  int p = 0;
  while (p < s.whole && p < dest_count) dest[p++] = background;
  int m = std::max(-s.whole, 0);  // the source word that lands at p
  if (s.fraction == 0) {
    while (p < s.end) dest[p++] = source[m++];
  } else if (p < dest_count) {
    auto const w = static_cast<unsigned short>((1 - s.fraction) * 65536);
    uint32_t const first = source[m++];
    dest[p++] = (first & kLow) | (mix_colors_mask(background, first, w) & kTop);
    while (p < s.end) {
      dest[p++] = mix_colors_mask(wet_word(source[m - 1], wet), wet_word(source[m], wet), w);
      ++m;
    }
    if (p < dest_count) {
      uint32_t const last = source[m - 1];
      dest[p++] = (last & kLow) | (mix_colors_mask(last, background, w) & kTop);
    }
  }
  while (p < dest_count) dest[p++] = background;
}

void skew_depth(uint32_t const* source, int16_t source_count, int16_t dest_count, double offset,
                uint32_t* dest, uint32_t background) {
  Shift const s = shift_of(offset, source_count, dest_count);
  int p = 0;
  while (p < s.whole && p < dest_count) dest[p++] = background;
  int m = std::max(-s.whole, 0);
  if (s.fraction == 0) {
    while (p < s.end) dest[p++] = source[m++];
  } else if (p < dest_count) {
    dest[p++] = source[m++];
    while (p < s.end) {
      auto const difference = static_cast<int32_t>(source[m - 1] - source[m]);
      double const v = double(source[m]) + s.fraction * difference;
      dest[p++] = uint32_t(std::clamp(v, 0.0, 4294967295.0));
      ++m;
    }
    if (p < dest_count) dest[p++] = source[m - 1];
  }
  while (p < dest_count) dest[p++] = background;
}
