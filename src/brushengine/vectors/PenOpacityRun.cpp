// pen_opacity on transparency-coded pixels, eight at a time. Each lane does what trans_mask_load,
// the blend and trans_mask_store do for one pixel, in the same integer steps, so the words are the
// same bits; the ends of those steps' special cases (an opaque pixel, a fully transparent one, a
// full coverage) fall out of the general formulas, which is what lets every lane take one path.
// Two forms give the same bits: a portable one, and one for AVX2 that processors with it take.
#include "brushengine/vectors/PenOpacityRun.h"

#include <cstring>

// The AVX2 form is built beside the portable one where the compiler can target it per function.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define JOT_PEN_LANES_AVX2 1
#include <immintrin.h>
#else
#define JOT_PEN_LANES_AVX2 0
#endif

// Every lane helper is inlined, so no vector crosses a call: the ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace colour_vector {

void pen_opacity_layer_pixels(VectorBrushMessage* m, int mode, const uint32_t* sel, DitheredPen& k) {
  switch (mode) {
    case 1:
      pixel_loop<1, true>(m, sel, k);
      break;
    case 2:
      pixel_loop<2, true>(m, sel, k);
      break;
    case 3:
      pixel_loop<3, true>(m, sel, k);
      break;
    default:
      break;
  }
}

namespace {

constexpr int kLanes = 8;
typedef int32_t Lanes __attribute__((vector_size(32)));
typedef float LaneFloats __attribute__((vector_size(32)));
typedef uint32_t LaneWords __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Lanes lesser(Lanes x, Lanes y) { return y < x ? y : x; }

[[gnu::always_inline]] inline bool any(Lanes mask) {
  uint64_t q[4];
  std::memcpy(q, &mask, sizeof q);
  return (q[0] | q[1] | q[2] | q[3]) != 0;
}

// Channel c (0..255) as seen through transparency t: trans_mask_decode's formula, whose t = 0
// gives c itself and t = 255 gives white.
[[gnu::always_inline]] inline Lanes visible(Lanes c, Lanes t257) {
  return 255 - (((255 - c) * t257 + 32768) >> 16);
}

// 0x7F8000 / (255 - m) for m 0..254, the stretch table's entries: the quotient in single
// precision, cut to a whole number, is the integer one for every divisor there is (checked below).
constexpr int32_t kStretchScale = 0x7F8000;
constexpr bool SinglePrecisionQuotientsAreExact() {
  for (int32_t den = 1; den <= 255; ++den)
    if (int32_t(float(kStretchScale) / float(den)) != kStretchScale / den) return false;
  return true;
}
static_assert(SinglePrecisionQuotientsAreExact());

[[gnu::always_inline]] inline Lanes stretch(Lanes m) {
  const Lanes den = 255 - lesser(m, Lanes{} + 254);  // lanes left as they were may hold 255
  return __builtin_convertvector(float(kStretchScale) / __builtin_convertvector(den, LaneFloats), Lanes);
}

// A channel kept under transparency m: its distance above m, stretched back to the full range.
[[gnu::always_inline]] inline Lanes stretched(Lanes c, Lanes m, Lanes scale) {
  return ((c - m) * scale + 0x4000) >> 15;
}

constexpr Lanes kLaneIndex = {0, 1, 2, 3, 4, 5, 6, 7};

// The lanes shifted up by By places, zeros coming in at the bottom.
template <int By>
[[gnu::always_inline]] inline Lanes shifted_up(Lanes x) {
  static_assert(By == 1 || By == 2 || By == 4);
  if constexpr (By == 1) return __builtin_shufflevector(x, Lanes{}, 8, 0, 1, 2, 3, 4, 5, 6);
  if constexpr (By == 2) return __builtin_shufflevector(x, Lanes{}, 8, 8, 0, 1, 2, 3, 4, 5);
  return __builtin_shufflevector(x, Lanes{}, 8, 8, 8, 8, 0, 1, 2, 3);
}

// Lane j of the result is lane index[j] of x (0 to 7).
[[gnu::always_inline]] inline Lanes permuted(Lanes x, Lanes index) {
#if defined(__clang__)
  // clang shuffles by constant indices only.
  Lanes out;
  for (int j = 0; j < kLanes; ++j) out[j] = x[index[j] & (kLanes - 1)];
  return out;
#else
  return __builtin_shuffle(x, index);
#endif
}

// One token a pixel changed, in the pixels' order. Where the table does not turn within the next
// eight, those are read at once and each changing lane takes the one its place among the changing
// lanes gives; the edge blocks of a dab, which change only some lanes, need no lane-by-lane draw.
[[gnu::always_inline]] inline Lanes active_tokens(Lanes active, RIP::AirrandCursor& tokens) {
  Lanes token{};
  if (tokens.end - tokens.cur >= kLanes) {
    Lanes ahead;
    std::memcpy(&ahead, tokens.cur, sizeof ahead);
    const Lanes one = active & 1;
    Lanes before = shifted_up<1>(one);  // changing lanes below each lane
    before += shifted_up<1>(before);
    before += shifted_up<2>(before);
    before += shifted_up<4>(before);
    token = permuted(ahead, before);
    tokens.cur += before[kLanes - 1] + one[kLanes - 1];
    if (tokens.cur == tokens.end) tokens.cur = tokens.base;
    return token;
  }
  for (int j = 0; j < kLanes; ++j)
    if (active[j]) token[j] = tokens.next();
  return token;
}

[[gnu::always_inline]] inline Lanes load(const uint32_t* d) {
  Lanes v;
  std::memcpy(&v, d, sizeof v);
  return v;
}

// The portable form: vector code the compiler maps onto whatever the target has.
namespace portable {

using Prepared = DitheredPen;
[[gnu::always_inline]] inline Prepared prepared(DitheredPen const& k) { return k; }

// Eight pixels dw painted from pen and sel (sel only in modes 2 and 3) into out; the first `done`
// of them are left as they are. False, out untouched, where no pixel changes. Opaque: every pixel
// of the run is opaque, so every one painted stays so and needs no coding.
template <int Mode, bool Opaque>
[[gnu::always_inline]] inline bool paint(const uint8_t* pen, Lanes dw, const uint32_t* sel, Prepared const& k,
                                         RIP::AirrandCursor& tokens, int done, Lanes& out) {
  uint64_t cover;
  std::memcpy(&cover, pen, sizeof cover);
  if (cover == 0) return false;  // outside the dab
  // The eight coverage bytes into their lanes: each half of the word shifted by its byte's place.
  const uint32_t low = uint32_t(cover), high = uint32_t(cover >> 32);
  const LaneWords halves = {low, low, low, low, high, high, high, high};
  Lanes p = Lanes((halves >> LaneWords{0, 8, 16, 24, 0, 8, 16, 24}) & 0xFF);
  if (done) p = kLaneIndex >= done ? p : 0;
  const RunForms& f = k.f;
  Lanes w;
  if constexpr (Mode == 1) {
    w = (p * int32_t(f.o16447) + 64) >> 7;
  } else {
    Lanes s;
    std::memcpy(&s, sel, sizeof s);
    s = (s >> 24) & 0xFF;
    if constexpr (Mode == 3) s = 255 - s;
    w = (p * s * int32_t(f.o516) + 512) >> 10;
  }
  const Lanes coverage = w >> 7;
  const Lanes active = (p != 0) & (coverage > 0);
  if (!any(active)) return false;
  const Lanes token = active_tokens(active, tokens);

  const Lanes t = (dw >> 24) & 0xFF;
  const Lanes t257 = (255 - t) * 257;
  Lanes r = visible((dw >> 16) & 0xFF, t257);
  Lanes g = visible((dw >> 8) & 0xFF, t257);
  Lanes b = visible(dw & 0xFF, t257);
  // The transparency left once the pixel's opacity is united with the coverage.
  const Lanes e = lesser(coverage, Lanes{} + 255);
  const Lanes alpha = 255 - ((((255 - t) * (255 - e) * 257 + 32768) >> 16) + e);

  const int32_t tr = int32_t((k.colour >> 16) & 0xFF), tg = int32_t((k.colour >> 8) & 0xFF),
                tb = int32_t(k.colour & 0xFF);
  r += ((tr - r) * w + token) >> 15;
  g += ((tg - g) * w + token) >> 15;
  b += ((tb - b) * w + token) >> 15;

  const Lanes plain = (alpha << 24) | (r << 16) | (g << 8) | b;
  if constexpr (Opaque) {
    out = active ? plain : dw;
    return true;
  }
  const Lanes least = lesser(lesser(alpha, r), lesser(g, b));
  const Lanes scale = stretch(least);
  const Lanes coded = (least << 24) | (stretched(r, least, scale) << 16) | (stretched(g, least, scale) << 8) |
                      stretched(b, least, scale);
  const Lanes word = ((alpha == 0) | (alpha == 255)) ? plain : coded;
  out = active ? word : dw;
  return true;
}

#include "brushengine/vectors/PenOpacityLanes.inc"

}  // namespace portable

#if JOT_PEN_LANES_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")
// The AVX2 form: the same steps, with the products whose factors fit 16 bits on the pair
// multiply, the changing lanes as a bit mask and their tokens placed by one table row.
namespace avx2 {

struct Prepared {
  Lanes tr, tg, tb;  // the colour's channels
  Lanes o16447, o516;
};
[[gnu::always_inline]] inline Prepared prepared(DitheredPen const& k) {
  return {Lanes{} + int32_t((k.colour >> 16) & 0xFF), Lanes{} + int32_t((k.colour >> 8) & 0xFF),
          Lanes{} + int32_t(k.colour & 0xFF), Lanes{} + int32_t(k.f.o16447), Lanes{} + int32_t(k.f.o516)};
}

// For each mask of changing lanes, the place among them of each lane, and how many there are.
struct TokenPlaces {
  uint8_t place[256][kLanes];
  uint8_t count[256];
};
constexpr TokenPlaces MakeTokenPlaces() {
  TokenPlaces t{};
  for (int mask = 0; mask < 256; ++mask) {
    int below = 0;
    for (int j = 0; j < kLanes; ++j) {
      t.place[mask][j] = uint8_t(below);
      below += (mask >> j) & 1;
    }
    t.count[mask] = uint8_t(below);
  }
  return t;
}
constexpr TokenPlaces kTokenPlaces = MakeTokenPlaces();

// a x b on lanes whose values fit 16 bits signed, b's not negative: the pair multiply, whose
// upper halves then add nothing.
[[gnu::always_inline]] inline Lanes pair_product(Lanes a, Lanes b) {
  return Lanes(_mm256_madd_epi16(__m256i(a), __m256i(b)));
}

// One byte of each word, as a lane of its own: byte At, counting from the lowest (0) to the top (3).
template <int At>
[[gnu::always_inline]] inline Lanes byte_of(Lanes words) {
  constexpr char z = -1;  // the shuffle's "zero here"
  const __m256i pick = _mm256_setr_epi8(At, z, z, z, At + 4, z, z, z, At + 8, z, z, z, At + 12, z, z, z, At,
                                        z, z, z, At + 4, z, z, z, At + 8, z, z, z, At + 12, z, z, z);
  return Lanes(_mm256_shuffle_epi8(__m256i(words), pick));
}

// The words top << 24 | r << 16 | g << 8 | b of four lanes of bytes (0 .. 255).
[[gnu::always_inline]] inline Lanes words_of(Lanes top, Lanes r, Lanes g, Lanes b) {
  // Each pack keeps a half's four pixels in that half: bytes b0..b3 g0..g3 r0..r3 t0..t3 there.
  const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(__m256i(b), __m256i(g)),
                                            _mm256_packus_epi32(__m256i(r), __m256i(top)));
  const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1,
                                         5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  return Lanes(_mm256_shuffle_epi8(bytes, order));
}

// (u x 257 + 32768) >> 16 for u up to 255 x 255, without the 32-bit multiply.
[[gnu::always_inline]] inline Lanes by257_rounded(Lanes u) { return (u + (u >> 8) + 128) >> 8; }

template <int Mode, bool Opaque>
[[gnu::always_inline]] inline bool paint(const uint8_t* pen, Lanes dw, const uint32_t* sel, Prepared const& k,
                                         RIP::AirrandCursor& tokens, int done, Lanes& out) {
  uint64_t cover;
  std::memcpy(&cover, pen, sizeof cover);
  if (cover == 0) return false;  // outside the dab
  Lanes p = Lanes(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(cover))));
  if (done) p = kLaneIndex >= done ? p : 0;
  Lanes w;
  if constexpr (Mode == 1) {
    w = (pair_product(p, k.o16447) + 64) >> 7;
  } else {
    Lanes s = Lanes(_mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(sel)), 24));
    if constexpr (Mode == 3) s = 255 - s;
    w = (p * s * k.o516 + 512) >> 10;
  }
  // A pixel without coverage gets no weight, so the weight alone says which pixels change.
  const Lanes coverage = w >> 7;
  const Lanes active = coverage > 0;
  const int mask = _mm256_movemask_ps(_mm256_castsi256_ps(__m256i(active)));
  if (!mask) return false;
  Lanes token{};
  if (tokens.end - tokens.cur >= kLanes) {
    const __m256i places =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kTokenPlaces.place[mask])));
    token = Lanes(_mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tokens.cur)), places));
    tokens.cur += kTokenPlaces.count[mask];
    if (tokens.cur == tokens.end) tokens.cur = tokens.base;
  } else {
    for (int j = 0; j < kLanes; ++j)
      if ((mask >> j) & 1) token[j] = tokens.next();
  }

  const Lanes clear = 255 - byte_of<3>(dw);  // 255 - transparency
  const auto visible = [clear](Lanes c) { return 255 - by257_rounded(pair_product(255 - c, clear)); };
  Lanes r = visible(byte_of<2>(dw));
  Lanes g = visible(byte_of<1>(dw));
  Lanes b = visible(dw & 0xFF);
  // The transparency left once the pixel's opacity is united with the coverage.
  const Lanes e = lesser(coverage, Lanes{} + 255);
  const Lanes alpha = 255 - (by257_rounded(pair_product(clear, 255 - e)) + e);

  r += (pair_product(k.tr - r, w) + token) >> 15;
  g += (pair_product(k.tg - g, w) + token) >> 15;
  b += (pair_product(k.tb - b, w) + token) >> 15;

  const Lanes plain = words_of(alpha, r, g, b);
  if constexpr (Opaque) {
    out = active ? plain : dw;
    return true;
  }
  const Lanes least = lesser(lesser(alpha, r), lesser(g, b));
  const Lanes scale = stretch(least);
  const Lanes coded =
      words_of(least, stretched(r, least, scale), stretched(g, least, scale), stretched(b, least, scale));
  const Lanes word = ((alpha == 0) | (alpha == 255)) ? plain : coded;
  out = active ? word : dw;
  return true;
}

#include "brushengine/vectors/PenOpacityLanes.inc"

}  // namespace avx2
#pragma GCC pop_options

// Whether this processor runs the AVX2 form, asked once.
bool avx2_here() {
  static const bool here = __builtin_cpu_supports("avx2");
  return here;
}
#endif

}  // namespace

void pen_opacity_dab_runs(VectorBrushMessage* runs, int n, const BrushStateRec& s, DitheredPen& k) {
#if JOT_PEN_LANES_AVX2
  if (avx2_here()) return avx2::dab_runs(runs, n, s, k);
#endif
  portable::dab_runs(runs, n, s, k);
}

void pen_opacity_layer_lanes(VectorBrushMessage* m, int mode, const uint32_t* sel, DitheredPen& k) {
#if JOT_PEN_LANES_AVX2
  if (avx2_here()) return avx2::layer_lanes(m, mode, sel, k);
#endif
  portable::layer_lanes(m, mode, sel, k);
}

void pen_opacity_layer_lanes_portable(VectorBrushMessage* m, int mode, const uint32_t* sel, DitheredPen& k) {
  portable::layer_lanes(m, mode, sel, k);
}

}  // namespace colour_vector
