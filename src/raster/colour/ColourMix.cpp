#include "raster/colour/ColourMix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "outside/lumivane/ColourMixTables.h"
#include "raster/BrushState.h"
#include "raster/combine/CombineTargets.h"
#include "raster/colour/ColourRoutines.h"

// The lane helpers are all inlined: no vector crosses a call between the AVX2 and the plain
// builds, so GCC's note about the vector ABI does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// The mix's channel step: a + ((b - a) * h + rounding) >> 15, kept in 0..255.
inline uint32_t mix_rgb(uint32_t a, uint32_t b, int32_t h, int32_t rounding) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t ac = int32_t((a >> shift) & 0xFF), bc = int32_t((b >> shift) & 0xFF);
    int32_t v = ac + (((bc - ac) * h + rounding) >> 15);
    out |= uint32_t(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

// The float weight as a halved 16-bit weight: trunc(w * 65536 + 0.5) >> 1.
inline int32_t halved_float_weight(float w) {
  double scaled = std::trunc(double(w) * 65536.0 + 0.5);
  if (!(scaled == scaled)) return 0;  // not a number
  scaled = std::clamp(scaled, -2147483648.0, 2147483647.0);
  return int16_t(int32_t(scaled) >> 1);
}

// mix_colors_float's halved weight; 1 and beyond give b whole.
inline int32_t float_mix_weight(float w) { return w >= 1.0f ? 32767 : halved_float_weight(w); }

// Eight pixels of a run at a time (GCC vector extensions), each lane doing mix_rgb's steps.
typedef int32_t MixLanes __attribute__((vector_size(32)));
constexpr size_t kMixLanes = sizeof(MixLanes) / sizeof(int32_t);

[[gnu::always_inline]] inline MixLanes load_mix_lanes(const uint32_t* p) {
  MixLanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

[[gnu::always_inline]] inline void store_mix_lanes(uint32_t* p, MixLanes v) { std::memcpy(p, &v, sizeof v); }

// Kept tells that 0 <= h <= 32767, where each channel lands between a's and b's and needs no
// clamp: the rounded step of |b - a| <= 255 never passes b - a.
template <bool Kept>
[[gnu::always_inline]] inline MixLanes mix_rgb_lanes(MixLanes a, MixLanes b, int32_t h) {
  const MixLanes zero = {}, full = zero + 255;
  MixLanes out = zero;
  for (int shift = 0; shift <= 16; shift += 8) {
    const MixLanes ac = (a >> shift) & 0xFF, bc = (b >> shift) & 0xFF;
    MixLanes v = ac + (((bc - ac) * h + 16383) >> 15);
    if constexpr (!Kept) {
      v = v < zero ? zero : v;
      v = v > full ? full : v;
    }
    out |= v << shift;
  }
  return out;
}

// What a run's pixels move towards: a row of its own, or one pixel for all.
struct RowTarget {
  const uint32_t* b;
  [[gnu::always_inline]] uint32_t at(size_t i) const { return b[i]; }
  [[gnu::always_inline]] MixLanes lanes(size_t i) const { return load_mix_lanes(b + i); }
};
struct FlatTarget {
  uint32_t b;
  MixLanes v;
  [[gnu::always_inline]] uint32_t at(size_t) const { return b; }
  [[gnu::always_inline]] MixLanes lanes(size_t) const { return v; }
};

// mix_rgb with rounding 16383 over a run. The weight's ends need no arithmetic: at 0 no channel
// moves, and at 32767 each lands on b's (the rounded step is then b - a exactly).
template <class Target>
[[gnu::always_inline]] inline void mix_run(uint32_t* a, const Target& target, size_t n, int32_t h) {
  size_t i = 0;
  if (h == 0) {
    for (; i < n; ++i) a[i] &= 0x00FFFFFFu;
    return;
  }
  if (h == 32767) {
    for (; i < n; ++i) a[i] = target.at(i) & 0x00FFFFFFu;
    return;
  }
  if (h > 0)
    for (; i + kMixLanes <= n; i += kMixLanes)
      store_mix_lanes(a + i, mix_rgb_lanes<true>(load_mix_lanes(a + i), target.lanes(i), h));
  else
    for (; i + kMixLanes <= n; i += kMixLanes)
      store_mix_lanes(a + i, mix_rgb_lanes<false>(load_mix_lanes(a + i), target.lanes(i), h));
  for (; i < n; ++i) a[i] = mix_rgb(a[i], target.at(i), h, 16383);
}

ColourMixTables brush_tables() {
  if (pBSR && pBSR->absorption_table && pBSR->density_table)
    return ColourMixTables{pBSR->absorption_table, pBSR->density_table};
  return RIP_colour_mix_tables();  // not loaded yet: the framework's own
}

}  // namespace

uint32_t mix_colors(uint32_t a, uint32_t b, unsigned short w) { return RIP_mix_colors(a, b, w); }

uint32_t mix_colors_mask(uint32_t a, uint32_t b, unsigned short w) {
  const int32_t h = w >> 1;
  uint32_t out = mix_rgb(a, b, h, 16383);
  int32_t at = int32_t(a >> 24), bt = int32_t(b >> 24);
  return out | uint32_t(at + (((bt - at) * h + 16383) >> 15)) << 24;
}

uint32_t mix_colors_float(uint32_t a, uint32_t b, float w) {
  // A negative weight moves away from b; channels are kept inside their bytes.
  return mix_rgb(a, b, float_mix_weight(w), 16383);
}

JOT_FC_CLONES void mix_colors_float_row(uint32_t* a, const uint32_t* b, size_t n, float w) {
  mix_run(a, RowTarget{b}, n, float_mix_weight(w));
}

JOT_FC_CLONES void mix_colors_float_fill(uint32_t* a, uint32_t b, size_t n, float w) {
  mix_run(a, FlatTarget{b, MixLanes{} + int32_t(b)}, n, float_mix_weight(w));
}

CPixel mix(CPixel a, CPixel b, int32_t w) {
  if (w > 65535) return b;
  if (w <= 0) return a;
  return CPixel{(a.v & 0xFF000000u) | mix_rgb(a.v, b.v, int16_t(w >> 1), 16384)};
}

CPixel mix_float(CPixel a, CPixel b, float w) {
  if (w >= 1.0f) return b;
  if (w <= 0.0f) return a;
  return CPixel{(a.v & 0xFF000000u) | mix_rgb(a.v, b.v, halved_float_weight(w), 16384)};
}

uint32_t remove_color(uint32_t a, uint32_t b, unsigned short w) {
  const int32_t h = w >> 1;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t ac = int32_t((a >> shift) & 0xFF), bc = int32_t((b >> shift) & 0xFF);
    int32_t v = int16_t(ac - (((bc - ac) * h) >> 15));
    out |= uint32_t(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

uint32_t colormix1(uint32_t a, uint32_t b, unsigned short w) {
  return RIP_dye_on(brush_tables(), a, b, w, 1);
}

uint32_t colormix3(uint32_t a, uint32_t b, unsigned short w) {
  return RIP_dye_on(brush_tables(), a, b, w, 8);
}

bool load_colormix_tables() {
  BSR.absorption_table = Lumivane::getAbsorptionTable();
  BSR.density_table = Lumivane::getDensityTable();
  return BSR.absorption_table != nullptr && BSR.density_table != nullptr;
}
