#include "transform/Skew.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/colour/ColourMix.h"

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
  // A fraction too small to change the blend weight is a whole shift: its weight would wrap to
  // 0 and take the left neighbour whole.
  if ((1 - s.fraction) * 65536 >= 65536) s.fraction = 0;
  s.end = std::clamp(s.whole + source_count, 0, dest_count);
  return s;
}

constexpr uint32_t kLow = 0x00FFFFFF, kTop = 0xFF000000;

uint32_t wet_word(uint32_t v, bool wet) { return wet && v == 0 ? 0xFFFFFFFF : v; }

// dest[i] blends source[i] towards source[i + 1] by w, i < n, one pixel at a time.
void blend_plain(uint32_t const* source, int n, unsigned short w, bool wet, uint32_t* dest) {
  for (int i = 0; i < n; ++i)
    dest[i] = mix_colors_mask(wet_word(source[i], wet), wet_word(source[i + 1], wet), w);
}

// The same, four whole pixels at a time where the lanes allow. mix_colors_mask's step for every
// field, a + (((b - a) * h + 16383) >> 15) with h = w / 2, is one multiply-add of the pair
// (b - a, 1) with (h, 16383); the result lies between a and b, so packing loses nothing.
void blend_lanes(uint32_t const* source, int n, unsigned short w, bool wet, uint32_t* dest) {
  int i = 0;
#if defined(__SSE2__)
  int const h = w >> 1;
  __m128i const zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  __m128i const weights = _mm_set1_epi32(16383 << 16 | h);
  auto const step = [&](__m128i d) { return _mm_srai_epi32(_mm_madd_epi16(d, weights), 15); };
  for (; i + 4 <= n; i += 4) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source + i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source + i + 1));
    if (wet) {
      a = _mm_or_si128(a, _mm_cmpeq_epi32(a, zero));
      b = _mm_or_si128(b, _mm_cmpeq_epi32(b, zero));
    }
    __m128i const a_lo = _mm_unpacklo_epi8(a, zero), a_hi = _mm_unpackhi_epi8(a, zero);
    __m128i const d_lo = _mm_sub_epi16(_mm_unpacklo_epi8(b, zero), a_lo);
    __m128i const d_hi = _mm_sub_epi16(_mm_unpackhi_epi8(b, zero), a_hi);
    __m128i const s_lo =
        _mm_packs_epi32(step(_mm_unpacklo_epi16(d_lo, one)), step(_mm_unpackhi_epi16(d_lo, one)));
    __m128i const s_hi =
        _mm_packs_epi32(step(_mm_unpacklo_epi16(d_hi, one)), step(_mm_unpackhi_epi16(d_hi, one)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i),
                     _mm_packus_epi16(_mm_add_epi16(a_lo, s_lo), _mm_add_epi16(a_hi, s_hi)));
  }
#endif
  blend_plain(source + i, n - i, w, wet, dest + i);
}

using BlendRun = void (*)(uint32_t const*, int, unsigned short, bool, uint32_t*);

void skew_with(BlendRun blend, uint32_t const* source, int16_t source_count, int16_t dest_count,
               double offset, uint32_t* dest, uint32_t background, bool wet) {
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
    if (int const n = s.end - p; n > 0) {
      blend(source + m - 1, n, w, wet, dest + p);
      p += n;
      m += n;
    }
    if (p < dest_count) {
      uint32_t const last = source[m - 1];
      dest[p++] = (last & kLow) | (mix_colors_mask(last, background, w) & kTop);
    }
  }
  while (p < dest_count) dest[p++] = background;
}

}  // namespace

void skew(uint32_t const* source, int16_t source_count, int16_t dest_count, double offset, uint32_t* dest,
          uint32_t background, bool wet) {
  skew_with(blend_lanes, source, source_count, dest_count, offset, dest, background, wet);
}

void skew_plain(uint32_t const* source, int16_t source_count, int16_t dest_count, double offset,
                uint32_t* dest, uint32_t background, bool wet) {
  skew_with(blend_plain, source, source_count, dest_count, offset, dest, background, wet);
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
