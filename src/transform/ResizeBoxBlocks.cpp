// Box filtering of whole words of four 8-bit fields when each side of the source is a whole
// number of times the destination's: every output averages its own block, no share of a pixel
// carries over, and the results are those of the general pass (each row's block sum scaled by the
// rounded 16-bit ratio, then the block's row results summed and scaled the same way in height).
#include <algorithm>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "transform/ResizeRows.h"

namespace {

// Sums of up to 255 bytes, or of up to 255 scaled row results (each at most 256), fit 16 bits.
constexpr int kLargestBlock = 255;

// The sums are kept four to an output, one per byte of its word in the word's byte order.

#if defined(__SSE2__)

// (sum * scale + 0x8000) >> 16 in each 16-bit lane: the high half of the product, plus one when
// the low half is at least 0x8000 (adding the half carries out of it exactly then).
__m128i ScaleLanes(__m128i sums, __m128i scale) {
  return _mm_add_epi16(_mm_mulhi_epu16(sums, scale), _mm_srli_epi16(_mm_mullo_epi16(sums, scale), 15));
}

// Adds one source row's scaled block sums to the output sums.
void AddRow(uint32_t const* words, int blocks, int k, uint16_t scaleValue, uint16_t* sums) {
  const __m128i zero = _mm_setzero_si128(), scale = _mm_set1_epi16(short(scaleValue));
  int i = 0;
  const auto add = [&](__m128i* at, __m128i t) {
    _mm_storeu_si128(at, _mm_add_epi16(_mm_loadu_si128(at), ScaleLanes(t, scale)));
  };
  if (k == 1) {  // width kept: the bytes themselves
    for (; i + 2 <= blocks; i += 2) {
      auto* at = reinterpret_cast<__m128i*>(sums + 4 * i);
      const __m128i v = _mm_loadl_epi64(reinterpret_cast<__m128i const*>(words + i));
      _mm_storeu_si128(at, _mm_add_epi16(_mm_loadu_si128(at), _mm_unpacklo_epi8(v, zero)));
    }
    for (; i < blocks; ++i)
      for (int f = 0; f < 4; ++f) sums[4 * i + f] = uint16_t(sums[4 * i + f] + ((words[i] >> (8 * f)) & 255));
    return;
  }
  if (k == 2) {  // two outputs from four words
    for (; i + 2 <= blocks; i += 2) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + 2 * i));
      const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
      add(reinterpret_cast<__m128i*>(sums + 4 * i),
          _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi)));
    }
  } else if (k == 4) {  // two outputs from eight words
    for (; i + 2 <= blocks; i += 2) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + 4 * i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + 4 * i + 4));
      const __m128i sa = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpackhi_epi8(a, zero));
      const __m128i sb = _mm_add_epi16(_mm_unpacklo_epi8(b, zero), _mm_unpackhi_epi8(b, zero));
      add(reinterpret_cast<__m128i*>(sums + 4 * i),
          _mm_add_epi16(_mm_unpacklo_epi64(sa, sb), _mm_unpackhi_epi64(sa, sb)));
    }
  }
  // Any other width, and what is left: one output at a time in the low four lanes.
  for (; i < blocks; ++i) {
    uint32_t const* block = words + size_t(i) * size_t(k);
    __m128i t = zero;
    for (int j = 0; j < k; ++j)
      t = _mm_add_epi16(t, _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(block[j])), zero));
    auto* at = reinterpret_cast<__m128i*>(sums + 4 * i);
    const __m128i total = _mm_add_epi16(_mm_loadl_epi64(at), ScaleLanes(t, scale));
    _mm_storel_epi64(at, total);
  }
}

// Scales the summed row results in height and packs them into words (packing limits each to 255).
void FinishRow(uint16_t const* sums, int count, uint16_t scaleValue, uint32_t keep, uint32_t* out) {
  const __m128i scale = _mm_set1_epi16(short(scaleValue));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i a = ScaleLanes(_mm_loadu_si128(reinterpret_cast<__m128i const*>(sums + 4 * i)), scale);
    const __m128i b = ScaleLanes(_mm_loadu_si128(reinterpret_cast<__m128i const*>(sums + 4 * i + 8)), scale);
    const __m128i words = _mm_and_si128(_mm_packus_epi16(a, b), _mm_set1_epi32(int(keep)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), words);
  }
  for (; i < count; ++i) {
    const __m128i v = ScaleLanes(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(sums + 4 * i)), scale);
    out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))) & keep;
  }
}

#else

uint16_t Scale(uint32_t sum, uint32_t scale) { return uint16_t((sum * scale + 0x8000) >> 16); }

void AddRow(uint32_t const* words, int blocks, int k, uint16_t scale, uint16_t* sums) {
  for (int i = 0; i < blocks; ++i, words += k)
    for (int f = 0; f < 4; ++f) {
      uint32_t t = 0;
      for (int j = 0; j < k; ++j) t += (words[j] >> (8 * f)) & 255;
      sums[4 * i + f] = uint16_t(sums[4 * i + f] + (k == 1 ? t : Scale(t, scale)));
    }
}

void FinishRow(uint16_t const* sums, int count, uint16_t scale, uint32_t keep, uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    uint32_t w = 0;
    for (int f = 0; f < 4; ++f)
      w |= uint32_t(std::min<uint16_t>(Scale(sums[4 * i + f], scale), 255)) << (8 * f);
    out[i] = w & keep;
  }
}

#endif

}  // namespace

bool whole_block_reduction(int srcHeight, int srcWidth, int dstHeight, int dstWidth) {
  if (srcHeight % dstHeight != 0 || srcWidth % dstWidth != 0) return false;
  const int kr = srcHeight / dstHeight, kc = srcWidth / dstWidth;
  return kr >= 2 && kr <= kLargestBlock && kc >= 1 && kc <= kLargestBlock;
}

short downpic_blocks(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                     void* getContext, resize_put put, void* putContext, bool abortable, uint32_t keep) {
  try {
    const int kr = srcHeight / dstHeight, kc = srcWidth / dstWidth;
    // The general pass's ratios: 1/k rounded to 16 bits.
    const auto sx = uint16_t(FixRatio(dstWidth, srcWidth) & 0xFFFF);
    const auto sy = uint16_t(FixRatio(dstHeight, srcHeight) & 0xFFFF);
    std::vector<uint32_t> src(static_cast<size_t>(srcWidth)), dst(static_cast<size_t>(dstWidth));
    std::vector<uint16_t> sums(4 * static_cast<size_t>(dstWidth));
    for (int r = 0; r < dstHeight; ++r) {
      std::fill(sums.begin(), sums.end(), uint16_t(0));
      for (int j = 0; j < kr; ++j) {
        get(getContext, src.data());
        AddRow(src.data(), dstWidth, kc, sx, sums.data());
      }
      FinishRow(sums.data(), dstWidth, sy, keep, dst.data());
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}
