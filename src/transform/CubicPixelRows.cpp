#include "transform/CubicPixelRows.h"

#include <algorithm>

#include "transform/CubicTables.h"
#include "transform/ResizeRows.h"

#if defined(__SSE2__)
#include <immintrin.h>
#if defined(__x86_64__) && defined(__GNUC__)
#define JOT_CUBIC_AVX2 1
#endif
#endif

// Bounds that keep the arithmetic in 16 and 32 bits: over every phase the positive weights add to
// at most 9216 and the magnitudes to at most 10240 (of 8192), so a byte's sum >> 8 lies between
// -1020 and 9180, and four such values blended vertically stay below 10240 x 9180 < 2^31. The
// per-tap passes form the same sums (in 32 and 64 bits), so every result is the same.

CubicColumns::CubicColumns(int srcWidth_, int dstWidth)
    : srcWidth(srcWidth_), count(dstWidth), taps(size_t(dstWidth)), weights(size_t(dstWidth) * 4) {
  const std::vector<int64_t> xs = fixed_positions(srcWidth, dstWidth);
  for (size_t i = 0; i < xs.size(); ++i) {
    taps[i] = int(xs[i] >> 16) - 1;
    CubicPhase const& w = cubic_table[(xs[i] >> 8) & 255];
    std::copy(w.begin(), w.end(), weights.begin() + ptrdiff_t(4 * i));
  }
  while (interiorBegin < count && taps[size_t(interiorBegin)] < 0) ++interiorBegin;
  interiorEnd = interiorBegin;
  while (interiorEnd < count && taps[size_t(interiorEnd)] + 3 < srcWidth) ++interiorEnd;
}

namespace {

// One column from its four source words p[0..3].
void ColumnScalar(uint32_t const* p, int16_t const* w, int16_t* out) {
  for (int b = 0; b < 4; ++b) {
    const int shift = 8 * b;
    const int32_t sum = w[0] * int32_t((p[0] >> shift) & 255) + w[1] * int32_t((p[1] >> shift) & 255) +
                        w[2] * int32_t((p[2] >> shift) & 255) + w[3] * int32_t((p[3] >> shift) & 255);
    out[b] = int16_t(sum >> 8);
  }
}

// Every column of a row: the interior straight from the row, the ends through a copy of their
// four words with the positions outside the row taking its nearest pixel. Column is a lambda, so
// that it is inlined into the loops.
template <typename Column>
inline void Edge(uint32_t const* src, CubicColumns const& c, int i, int16_t* out, Column column) {
  uint32_t four[4];
  for (int k = 0; k < 4; ++k) four[k] = src[std::clamp(c.taps[size_t(i)] + k, 0, c.srcWidth - 1)];
  column(four, &c.weights[size_t(4 * i)], out + 4 * i);
}

template <typename Column>
void Across(uint32_t const* src, CubicColumns const& c, int16_t* out, Column column) {
  int i = 0;
  for (; i < c.interiorBegin; ++i) Edge(src, c, i, out, column);
  for (; i < c.interiorEnd; ++i) column(src + c.taps[size_t(i)], &c.weights[size_t(4 * i)], out + 4 * i);
  for (; i < c.count; ++i) Edge(src, c, i, out, column);
}

uint8_t BlendScalar(int16_t const* const rows[4], CubicPhase const& w, int j) {
  const int32_t sum = w[0] * rows[0][j] + w[1] * rows[1][j] + w[2] * rows[2][j] + w[3] * rows[3][j];
  return uint8_t(std::clamp((sum + 0x20000) >> 18, 0, 255));
}

// Destination words from value from * 4 on.
void VerticalScalar(int16_t const* const rows[4], CubicPhase const& w, int from, int count, uint32_t* out) {
  for (int i = from; i < count; ++i) {
    uint32_t word = 0;
    for (int b = 0; b < 4; ++b) word |= uint32_t(BlendScalar(rows, w, 4 * i + b)) << (8 * b);
    out[i] = word;
  }
}

#if defined(__SSE2__)

// The four bytes of p[0..3] widened and paired (p0, p1) and (p2, p3) byte by byte, so that one
// multiply-add per pair gives w0 p0 + w1 p1 and w2 p2 + w3 p3 in each byte's 32-bit lane.
inline __m128i ColumnSums(uint32_t const* p, int16_t const* w) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i px = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
  const __m128i lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);
  const __m128i p01 = _mm_unpacklo_epi16(lo, _mm_srli_si128(lo, 8));
  const __m128i p23 = _mm_unpacklo_epi16(hi, _mm_srli_si128(hi, 8));
  const __m128i ws = _mm_loadl_epi64(reinterpret_cast<__m128i const*>(w));
  const __m128i sum = _mm_add_epi32(_mm_madd_epi16(p01, _mm_shuffle_epi32(ws, 0x00)),
                                    _mm_madd_epi16(p23, _mm_shuffle_epi32(ws, 0x55)));
  return _mm_srai_epi32(sum, 8);
}

inline void ColumnSse2(uint32_t const* p, int16_t const* w, int16_t* out) {
  const __m128i values = ColumnSums(p, w);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(values, values));
}

// Eight values from j on, as 16-bit results (already inside 0 .. 255 after the byte packing).
inline __m128i BlendSse2(int16_t const* const rows[4], int j, __m128i w01, __m128i w23) {
  const auto at = [j](int16_t const* row) {
    return _mm_loadu_si128(reinterpret_cast<__m128i const*>(row + j));
  };
  const __m128i h0 = at(rows[0]), h1 = at(rows[1]), h2 = at(rows[2]), h3 = at(rows[3]);
  const __m128i round = _mm_set1_epi32(0x20000);
  __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(h0, h1), w01),
                             _mm_madd_epi16(_mm_unpacklo_epi16(h2, h3), w23));
  __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(h0, h1), w01),
                             _mm_madd_epi16(_mm_unpackhi_epi16(h2, h3), w23));
  lo = _mm_srai_epi32(_mm_add_epi32(lo, round), 18);
  hi = _mm_srai_epi32(_mm_add_epi32(hi, round), 18);
  return _mm_packs_epi32(lo, hi);
}

int32_t WeightPair(int16_t a, int16_t b) {
  return int32_t(uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16);
}

// Words from from on, four at a time; the saturating packs clamp to 0 .. 255 exactly as the
// scalar clamp.
inline void VerticalSse2(int16_t const* const rows[4], CubicPhase const& w, int from, int count,
                         uint32_t* out) {
  const __m128i w01 = _mm_set1_epi32(WeightPair(w[0], w[1])), w23 = _mm_set1_epi32(WeightPair(w[2], w[3]));
  int i = from;
  for (; i + 4 <= count; i += 4) {
    const __m128i bytes =
        _mm_packus_epi16(BlendSse2(rows, 4 * i, w01, w23), BlendSse2(rows, 4 * i + 8, w01, w23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
  }
  VerticalScalar(rows, w, i, count, out);
}

#endif

#if defined(JOT_CUBIC_AVX2)

// Two columns, one per 128-bit lane: their words picked and widened into (p0, p1) and (p2, p3)
// pairs by one byte shuffle each, their weights (stored side by side) spread to the lanes.
__attribute__((target("avx2"))) inline __m256i TwoColumnSums(uint32_t const* a, uint32_t const* b,
                                                             int16_t const* w) {
  const __m256i pick01 = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0, -1, 4,
                                          -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m256i pick23 = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1, 8, -1,
                                          12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  const __m256i px =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<__m128i const*>(a))),
                              _mm_loadu_si128(reinterpret_cast<__m128i const*>(b)), 1);
  const __m256i ws = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<__m128i const*>(w)));
  const __m256i w01 = _mm256_permutevar8x32_epi32(ws, _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2));
  const __m256i w23 = _mm256_permutevar8x32_epi32(ws, _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3));
  const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(px, pick01), w01),
                                       _mm256_madd_epi16(_mm256_shuffle_epi8(px, pick23), w23));
  return _mm256_srai_epi32(sum, 8);
}

__attribute__((target("avx2"))) void HorizontalAvx2(uint32_t const* src, CubicColumns const& c,
                                                    int16_t* out) {
  int const* taps = c.taps.data();
  int16_t const* w = c.weights.data();
  int i = 0;
  for (; i < c.interiorBegin; ++i) Edge(src, c, i, out, ColumnSse2);
  for (; i + 4 <= c.interiorEnd; i += 4) {
    const __m256i ab = TwoColumnSums(src + taps[i], src + taps[i + 1], w + 4 * i);
    const __m256i cd = TwoColumnSums(src + taps[i + 2], src + taps[i + 3], w + 4 * i + 8);
    // The packing leaves the columns in the order a c b d.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(ab, cd), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), packed);
  }
  for (; i < c.interiorEnd; ++i) ColumnSse2(src + taps[i], w + 4 * i, out + 4 * i);
  for (; i < c.count; ++i) Edge(src, c, i, out, ColumnSse2);
}

// Sixteen values from j on, as 16-bit results in order.
__attribute__((target("avx2"))) inline __m256i BlendAvx2(int16_t const* const rows[4], int j, __m256i w01,
                                                         __m256i w23) {
  const __m256i h0 = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(rows[0] + j)),
                h1 = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(rows[1] + j)),
                h2 = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(rows[2] + j)),
                h3 = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(rows[3] + j));
  const __m256i round = _mm256_set1_epi32(0x20000);
  __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(h0, h1), w01),
                                _mm256_madd_epi16(_mm256_unpacklo_epi16(h2, h3), w23));
  __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(h0, h1), w01),
                                _mm256_madd_epi16(_mm256_unpackhi_epi16(h2, h3), w23));
  lo = _mm256_srai_epi32(_mm256_add_epi32(lo, round), 18);
  hi = _mm256_srai_epi32(_mm256_add_epi32(hi, round), 18);
  return _mm256_packs_epi32(lo, hi);
}

__attribute__((target("avx2"))) void VerticalAvx2(int16_t const* const rows[4], CubicPhase const& w,
                                                  int count, uint32_t* out) {
  const __m256i w01 = _mm256_set1_epi32(WeightPair(w[0], w[1])),
                w23 = _mm256_set1_epi32(WeightPair(w[2], w[3]));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i bytes =
        _mm256_packus_epi16(BlendAvx2(rows, 4 * i, w01, w23), BlendAvx2(rows, 4 * i + 16, w01, w23));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(bytes, 0xD8));
  }
  VerticalSse2(rows, w, i, count, out);
}

#endif

}  // namespace

bool cubic_bytes_form_available(CubicBytesForm form) {
  switch (form) {
    case CubicBytesForm::kScalar:
      return true;
    case CubicBytesForm::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case CubicBytesForm::kAvx2:
#if defined(JOT_CUBIC_AVX2)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

CubicBytesForm cubic_bytes_best_form() {
  static const CubicBytesForm best = cubic_bytes_form_available(CubicBytesForm::kAvx2) ? CubicBytesForm::kAvx2
                                     : cubic_bytes_form_available(CubicBytesForm::kSse2)
                                         ? CubicBytesForm::kSse2
                                         : CubicBytesForm::kScalar;
  return best;
}

void cubic_bytes_horizontal(uint32_t const* src, CubicColumns const& columns, int16_t* out,
                            CubicBytesForm form) {
  if (!cubic_bytes_form_available(form)) form = cubic_bytes_best_form();
  switch (form) {
#if defined(JOT_CUBIC_AVX2)
    case CubicBytesForm::kAvx2:
      HorizontalAvx2(src, columns, out);
      return;
#endif
#if defined(__SSE2__)
    case CubicBytesForm::kSse2:
      Across(src, columns, out, [](uint32_t const* p, int16_t const* w, int16_t* o) { ColumnSse2(p, w, o); });
      return;
#endif
    default:
      Across(src, columns, out,
             [](uint32_t const* p, int16_t const* w, int16_t* o) { ColumnScalar(p, w, o); });
  }
}

void cubic_bytes_vertical(int16_t const* const rows[4], uint8_t phase, int count, uint32_t* out,
                          CubicBytesForm form) {
  if (!cubic_bytes_form_available(form)) form = cubic_bytes_best_form();
  CubicPhase const& w = cubic_table[phase];
  switch (form) {
#if defined(JOT_CUBIC_AVX2)
    case CubicBytesForm::kAvx2:
      VerticalAvx2(rows, w, count, out);
      return;
#endif
#if defined(__SSE2__)
    case CubicBytesForm::kSse2:
      VerticalSse2(rows, w, 0, count, out);
      return;
#endif
    default:
      VerticalScalar(rows, w, 0, count, out);
  }
}
