// pen_opacity on transparency-coded pixels, eight at a time. Each lane does what trans_mask_load,
// the blend and trans_mask_store do for one pixel, in the same integer steps, so the words are the
// same bits; the ends of those steps' special cases (an opaque pixel, a fully transparent one, a
// full coverage) fall out of the general formulas, which is what lets every lane take one path.
#include "brushengine/vectors/PenOpacityRun.h"

#include <cstring>

#include "raster/combine/CombineTargets.h"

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
  if constexpr (By == 1) return __builtin_shuffle(x, Lanes{}, Lanes{8, 0, 1, 2, 3, 4, 5, 6});
  if constexpr (By == 2) return __builtin_shuffle(x, Lanes{}, Lanes{8, 8, 0, 1, 2, 3, 4, 5});
  return __builtin_shuffle(x, Lanes{}, Lanes{8, 8, 8, 8, 0, 1, 2, 3});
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
    token = __builtin_shuffle(ahead, before);
    tokens.cur += before[kLanes - 1] + one[kLanes - 1];
    if (tokens.cur == tokens.end) tokens.cur = tokens.base;
    return token;
  }
  for (int j = 0; j < kLanes; ++j)
    if (active[j]) token[j] = tokens.next();
  return token;
}

// Eight pixels from pen, d and sel (sel only in modes 2 and 3); the first `done` of them are left
// as they are. Opaque: every pixel of the run is opaque, so every one painted stays so and needs
// no coding.
template <int Mode, bool Opaque>
[[gnu::always_inline]] inline void block(const uint8_t* pen, uint32_t* d, const uint32_t* sel,
                                         DitheredPen const& k, RIP::AirrandCursor& tokens, int done = 0) {
  uint64_t cover;
  std::memcpy(&cover, pen, sizeof cover);
  if (cover == 0) return;  // outside the dab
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
  if (!any(active)) return;
  const Lanes token = active_tokens(active, tokens);

  Lanes dw;
  std::memcpy(&dw, d, sizeof dw);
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
    const Lanes out = active ? plain : dw;
    std::memcpy(d, &out, sizeof out);
    return;
  }
  const Lanes least = lesser(lesser(alpha, r), lesser(g, b));
  const Lanes scale = stretch(least);
  const Lanes coded = (least << 24) | (stretched(r, least, scale) << 16) | (stretched(g, least, scale) << 8) |
                      stretched(b, least, scale);
  const Lanes word = ((alpha == 0) | (alpha == 255)) ? plain : coded;
  const Lanes out = active ? word : dw;
  std::memcpy(d, &out, sizeof out);
}

// Whether no pixel of the run is transparent at all (an opaque layer's runs, mostly).
[[gnu::always_inline]] inline bool all_opaque(const uint32_t* d, int n) {
  uint32_t tops = 0;
  for (int i = 0; i < n; ++i) tops |= d[i];
  return (tops & 0xFF000000u) == 0;
}

template <int Mode, bool Opaque>
[[gnu::always_inline]] inline void lanes(VectorBrushMessage* m, const uint32_t* sel, DitheredPen& k) {
  uint32_t* d = static_cast<uint32_t*>(m->dest);
  const uint8_t* pen = m->pen;
  const int n = m->count;
  // The tokens' place in a local: the pixel stores could alias the reader's.
  RIP::AirrandCursor tokens = k.tokens->take();
  int i = 0;
  for (; i + kLanes <= n; i += kLanes)
    block<Mode, Opaque>(pen + i, d + i, Mode == 1 ? nullptr : sel + i, k, tokens);
  // The last few pixels: the run's last eight, those done already left out.
  if (i < n)
    block<Mode, Opaque>(pen + n - kLanes, d + n - kLanes, Mode == 1 ? nullptr : sel + n - kLanes, k, tokens,
                        kLanes - (n - i));
  k.tokens->give_back(tokens);
}

// One choice a run, not one a block: on a layer being painted the blocks of a run mix opaque and
// transparent pixels, and a choice per block that goes either way costs more than the coding.
template <int Mode>
[[gnu::always_inline]] inline void lanes(VectorBrushMessage* m, const uint32_t* sel, DitheredPen& k) {
  if (m->count < kLanes) {
    pixel_loop<Mode, true>(m, sel, k);  // a run shorter than a block
    return;
  }
  if (all_opaque(static_cast<const uint32_t*>(m->dest), m->count)) {
    lanes<Mode, true>(m, sel, k);
  } else {
    lanes<Mode, false>(m, sel, k);
  }
}

template <int Mode>
[[gnu::always_inline]] inline void lanes_or_plain(VectorBrushMessage* m, const RunFrame& frame,
                                                  DitheredPen& k) {
  if (frame.layer) {
    lanes<Mode>(m, frame.sel, k);
  } else {
    pixel_loop<Mode, false>(m, frame.sel, k);
  }
}

}  // namespace

JOT_FC_CLONES void pen_opacity_dab_runs(VectorBrushMessage* runs, int n, const BrushStateRec& s,
                                        DitheredPen& k) {
  for (int i = 0; i < n; ++i) {
    VectorBrushMessage* m = runs + i;
    const RunFrame frame = run_frame(m, s, true);
    switch (frame.mode) {
      case 1:
        lanes_or_plain<1>(m, frame, k);
        break;
      case 2:
        lanes_or_plain<2>(m, frame, k);
        break;
      case 3:
        lanes_or_plain<3>(m, frame, k);
        break;
      default:
        break;
    }
  }
}

JOT_FC_CLONES void pen_opacity_layer_lanes(VectorBrushMessage* m, int mode, const uint32_t* sel,
                                           DitheredPen& k) {
  switch (mode) {
    case 1:
      lanes<1>(m, sel, k);
      break;
    case 2:
      lanes<2>(m, sel, k);
      break;
    case 3:
      lanes<3>(m, sel, k);
      break;
    default:
      break;
  }
}

}  // namespace colour_vector
