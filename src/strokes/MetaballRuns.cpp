// Four pixels at a time where the machine can, with the same float and integer steps as the
// pixel-at-a-time forms, so the same pixels.
#include "strokes/MetaballRuns.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/colour/TransMixInline.h"

namespace {

float AsFloat(uint32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
uint32_t Bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

#if defined(__SSE2__)
// The low 32 bits of each lane's product.
__m128i MulLow(__m128i a, __m128i b) {
  const __m128i even = _mm_mul_epu32(a, b);
  const __m128i odd = _mm_mul_epu32(_mm_srli_si128(a, 4), _mm_srli_si128(b, 4));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// One channel of four clear pixels, before it is held to 0..255: d + ((c - d) x w + 32768) >> 16.
// The product fits 32 bits because the caller keeps |w| at most 2^22.
template <int kShift>
__m128i MixChannel(__m128i pixels, __m128i c, __m128i w) {
  const __m128i d = _mm_and_si128(_mm_srli_epi32(pixels, kShift), _mm_set1_epi32(0xFF));
  const __m128i product = MulLow(_mm_sub_epi32(c, d), w);
  return _mm_add_epi32(d, _mm_srai_epi32(_mm_add_epi32(product, _mm_set1_epi32(32768)), 16));
}

// Four pixels of no alpha from their channels, each held to 0..255 (they lie well within 16 bits).
__m128i PackChannels(__m128i red, __m128i green, __m128i blue) {
  // Bytes r0..r3 g0..g3 b0..b3 b0..b3, saturated.
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(red, green), _mm_packs_epi32(blue, blue));
  const __m128i blue_green = _mm_unpacklo_epi8(_mm_srli_si128(bytes, 8), _mm_srli_si128(bytes, 4));
  const __m128i red_none = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
  return _mm_unpacklo_epi16(blue_green, red_none);
}

// a where mask is set, b elsewhere.
__m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
#endif

}  // namespace

void AddHeightRun(uint32_t* pixels, const float* weights, int count, float sign, float amount) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 signs = _mm_set1_ps(sign), amounts = _mm_set1_ps(amount), zero = _mm_setzero_ps();
  for (; i + 4 <= count; i += 4) {
    const __m128 w = _mm_loadu_ps(weights + i);
    const __m128 laid = _mm_cmpge_ps(w, zero);
    const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(pixels + i));
    const __m128 sum = _mm_add_ps(a, _mm_mul_ps(_mm_mul_ps(signs, w), amounts));
    _mm_storeu_ps(reinterpret_cast<float*>(pixels + i),
                  _mm_or_ps(_mm_and_ps(laid, sum), _mm_andnot_ps(laid, a)));
  }
#endif
  for (; i < count; ++i)
    if (weights[i] >= 0) pixels[i] = Bits(AsFloat(pixels[i]) + sign * weights[i] * amount);
}

void MixColourRun(uint32_t* pixels, const float* weights, int count, uint32_t colour, float amount) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 amounts = _mm_set1_ps(amount), scale = _mm_set1_ps(65536), half = _mm_set1_ps(0.5f),
               zero = _mm_setzero_ps();
  const __m128i red = _mm_set1_epi32(int32_t((colour >> 16) & 0xFF)),
                green = _mm_set1_epi32(int32_t((colour >> 8) & 0xFF)),
                blue = _mm_set1_epi32(int32_t(colour & 0xFF));
  const __m128i limit = _mm_set1_epi32(1 << 22), low_limit = _mm_set1_epi32(-(1 << 22));
  for (; i + 4 <= count; i += 4) {
    const __m128 w = _mm_loadu_ps(weights + i);
    const __m128i laid = _mm_castps_si128(_mm_cmpge_ps(w, zero));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    if (_mm_movemask_ps(_mm_castsi128_ps(laid)) == 0) continue;
    const __m128i mix = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(w, amounts), scale), half));
    // Clear pixels and weights of moderate size only; anything else goes a pixel at a time.
    const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(dst, 24), _mm_setzero_si128());
    const __m128i moderate =
        _mm_andnot_si128(_mm_or_si128(_mm_cmpgt_epi32(mix, limit), _mm_cmplt_epi32(mix, low_limit)), clear);
    if (_mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(moderate, laid))) != 0) {
      for (int k = i; k < i + 4; ++k)
        if (weights[k] >= 0) pixels[k] = TransMixInline(colour, pixels[k], InkMixWeight(weights[k], amount));
      continue;
    }
    const __m128i mixed = PackChannels(MixChannel<16>(dst, red, mix), MixChannel<8>(dst, green, mix),
                                       MixChannel<0>(dst, blue, mix));
    // Over a clear pixel the result stays clear, and the laid colour itself comes back as it was.
    const __m128i result = Select(laid, mixed, dst);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), result);
  }
#endif
  for (; i < count; ++i)
    if (weights[i] >= 0) pixels[i] = TransMixInline(colour, pixels[i], InkMixWeight(weights[i], amount));
}
