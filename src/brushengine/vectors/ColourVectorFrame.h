// The frame every colour vector method shares: the opacity and grain forms of one run, where the
// selection byte comes from, whether the destination is transparency-coded, and the pixel loop,
// instantiated once for each mask mode and destination kind so that no pixel tests either.
//
// A method supplies a kernel K with
//   using Weight = ...;
//   template <int Mode> bool weigh(int i, uint32_t p, uint32_t sigma, Weight& w);  // false: leave
//   void plain(uint32_t& d, int i, const Weight& w);  // a plain pixel, top byte as it chooses
//   void layer(uint32_t& d, int i, const Weight& w);  // a transparency-coded pixel
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "brushengine/core/PenProcedures.h"
#include "picture/records/TransparencyWord.h"
#include "raster/BrushState.h"

namespace colour_vector {

constexpr uint32_t kTop = 0xFF000000u;

// The opacity and grain forms of the state, each capped at 1.0 once per run: the state may carry
// more than 1.0, which would give weights past 1.0, blends that overshoot and wrap, and density
// indexes beyond the table.
struct RunForms {
  uint32_t o16447, o516, o258, o257, o65535;
  int32_t g;  // 16.16, 0 .. 1.0
  uint32_t g65535, g257;
};
// Inline: it runs for every run, and a small dab's runs are a few pixels long.
inline RunForms capped_forms(const BrushStateRec& s) {
  RunForms f;
  f.o16447 = std::min<uint32_t>(s.opacity_x16447, 16447);
  f.o516 = std::min<uint32_t>(s.opacity_x516, 516);
  f.o258 = std::min<uint32_t>(s.opacity_x258, 258);
  f.o257 = std::min<uint32_t>(s.opacity_x257, 257);
  f.o65535 = s.opacity_clamped;
  f.g = std::clamp<int32_t>(s.grain, 0, 0x10000);
  f.g65535 = s.grain_clamped;
  f.g257 = std::min<uint32_t>(s.grain_x257, 257);
  return f;
}

// The stroke paints straight into the document's colour plane, whose top byte is the selection.
bool paints_document_itself();

struct RunFrame {
  int mode = 0;                   // 1, 2 or 3; 0 leaves the run untouched
  const uint32_t* sel = nullptr;  // words whose top byte is the selection byte S
  bool layer = false;             // the destination pixels are transparency-coded
};
// layer_ok: the method has a layer path at all; own_selection: S is always the destination's own
// top byte. A run without destination or coverage, or one weighted by a selection that is
// missing, gets mode 0. Inline: it runs for every row of every dab.
inline RunFrame run_frame(const VectorBrushMessage* m, const BrushStateRec& s, bool layer_ok,
                          bool own_selection = false) {
  RunFrame f;
  const int mode = m->flags & kMaskModeBits;
  if (mode < 1 || mode > 3 || !m->dest || !m->pen || m->count <= 0) return f;
  // Mode 1 reads no selection, and its layer choice does not depend on the target either.
  const bool direct = (mode > 1 || own_selection) && paints_document_itself();
  f.sel = direct || own_selection ? static_cast<const uint32_t*>(m->dest) : m->selection;
  if (mode > 1 && !f.sel) return f;
  f.mode = mode;
  f.layer = layer_ok && s.layer_alpha_write && (mode == 1 || !direct);
  return f;
}

// The variant's clone flags.
constexpr uint8_t kCloneObeySourceSelection = 1;
constexpr uint8_t kCloneCopySourceSelection = 2;
uint8_t clone_flags();

// c + (((t - c) x w + r) >> 15) on one 0..255 component, arithmetic shift.
inline int32_t blend(int32_t c, int32_t t, int32_t w, int32_t r) { return c + (((t - c) * w + r) >> 15); }

inline uint32_t blend_rgb(uint32_t d, uint32_t t, int32_t w, int32_t r) {
  const auto at = [](uint32_t v, int shift) { return int32_t((v >> shift) & 0xFF); };
  return uint32_t(blend(at(d, 16), at(t, 16), w, r)) << 16 | uint32_t(blend(at(d, 8), at(t, 8), w, r)) << 8 |
         uint32_t(blend(at(d, 0), at(t, 0), w, r));
}

inline uint32_t pack_rgb(short r, short g, short b) {
  return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
inline void store_rgb(uint32_t& d, short alpha, uint32_t rgb) {
  trans_mask_store(&d, alpha, short((rgb >> 16) & 0xFF), short((rgb >> 8) & 0xFF), short(rgb & 0xFF));
}

// A kernel that blends toward a target by a 15-bit weight. Self provides target(i, d) and may hide
// rounding() (the dither token) and top(i, d) (the top byte the plain path writes).
template <class Self>
struct BlendKernel {
  using Weight = int32_t;
  int32_t rounding() { return 16384; }
  uint32_t top(int, uint32_t d) const { return d & kTop; }

  void plain(uint32_t& d, int i, int32_t w) {
    Self& k = static_cast<Self&>(*this);
    const uint32_t t = k.target(i, d);
    d = k.top(i, d) | blend_rgb(d, t, w, k.rounding());
  }
  void layer(uint32_t& d, int i, int32_t w) {
    Self& k = static_cast<Self&>(*this);
    if ((d & kTop) == 0) {
      // An opaque pixel stays opaque and its bytes are its colour: the decode and encode would
      // give back what blending the word itself gives.
      if ((w >> 7) <= 0) return;
      const uint32_t t = k.target(i, d);
      d = blend_rgb(d, t, w, k.rounding()) & 0x00FFFFFFu;
      return;
    }
    short a, r, g, b;
    if (!trans_mask_load(d, w >> 7, a, r, g, b)) return;
    const uint32_t t = k.target(i, d);
    store_rgb(d, a, blend_rgb(pack_rgb(r, g, b), t, w, k.rounding()));
  }
};

// A blend kernel from two callables: weigh(mode, i, p, sigma, w&) -> bool, where mode is a
// std::integral_constant of the mask mode, and target(i, d) -> 0x00RRGGBB.
template <class Weigh, class Target>
struct TowardTarget : BlendKernel<TowardTarget<Weigh, Target>> {
  TowardTarget(Weigh w, Target t) : weigh_fn(w), target_fn(t) {}
  template <int Mode>
  bool weigh(int i, uint32_t p, uint32_t sigma, int32_t& w) {
    return weigh_fn(std::integral_constant<int, Mode>{}, i, p, sigma, w);
  }
  uint32_t target(int i, uint32_t d) const { return target_fn(i, d); }
  Weigh weigh_fn;
  Target target_fn;
};

template <int Mode, bool Layer, class K>
void pixel_loop(VectorBrushMessage* m, const uint32_t* sel, K& k) {
  uint32_t* d = static_cast<uint32_t*>(m->dest);
  const uint8_t* pen = m->pen;
  const int n = m->count;
  for (int i = 0; i < n; ++i) {
    const uint32_t p = pen[i];
    if (p == 0) continue;
    uint32_t sigma = 255;
    if constexpr (Mode == 2) sigma = sel[i] >> 24;
    if constexpr (Mode == 3) sigma = 255 - (sel[i] >> 24);
    typename K::Weight w{};
    if (!k.template weigh<Mode>(i, p, sigma, w)) continue;
    if constexpr (Layer) {
      k.layer(d[i], i, w);
    } else {
      k.plain(d[i], i, w);
    }
  }
}

template <class K>
void run(VectorBrushMessage* m, const RunFrame& f, K& k) {
  switch (f.mode * 2 + (f.layer ? 1 : 0)) {
    case 2:
      pixel_loop<1, false>(m, f.sel, k);
      break;
    case 3:
      pixel_loop<1, true>(m, f.sel, k);
      break;
    case 4:
      pixel_loop<2, false>(m, f.sel, k);
      break;
    case 5:
      pixel_loop<2, true>(m, f.sel, k);
      break;
    case 6:
      pixel_loop<3, false>(m, f.sel, k);
      break;
    case 7:
      pixel_loop<3, true>(m, f.sel, k);
      break;
    default:
      break;
  }
}

// The weights of the opacity family, 15-bit, from the coverage p, the selection factor sigma and
// the grain texel g (or its grain effect ge).
template <int Mode>
int32_t pen_weight(uint32_t p, uint32_t sigma, const RunForms& f) {
  if constexpr (Mode == 1) return int32_t((p * f.o16447 + 64) >> 7);
  return int32_t((p * sigma * f.o516 + 512) >> 10);
}
template <int Mode>
int32_t flat_weight(uint32_t sigma, const RunForms& f) {
  if constexpr (Mode == 1) return int32_t(f.o65535 >> 1);
  return int32_t((sigma * f.o257) >> 1);
}
template <int Mode>
int32_t flat_clone_weight(uint32_t sigma, const RunForms& f) {
  if constexpr (Mode == 1) return int32_t(f.o65535 >> 1);
  return int32_t((sigma * f.o16447 + 64) >> 7);
}
template <int Mode>
int32_t grain_flat_weight(uint32_t g, uint32_t sigma, const RunForms& f) {
  if constexpr (Mode == 1) return int32_t((g * f.o16447 + 64) >> 7);
  return int32_t((g * sigma * f.o516 + 512) >> 10);
}
template <int Mode>
int32_t grain_pen_weight(uint32_t p, uint32_t ge, uint32_t sigma, const RunForms& f) {
  if constexpr (Mode == 1) return int32_t((p * ge * f.o516 + 512) >> 10);
  return int32_t((p * ge * sigma * f.o257) >> 17);
}

// The 16-bit weight of the plain subtractive members (colour and mask alike).
template <int Mode>
uint32_t pen_subtractive_weight(uint32_t p, uint32_t sigma, const RunForms& f) {
  if constexpr (Mode == 1) return (p * f.o65535 * 257) >> 16;
  return ((p * sigma * f.o258) >> 8) & 0xFFFF;
}

// The bandpass coverage c (0 leaves the pixel): t = B - grain_cut, c = min(8t, 255).
template <int Mode>
uint32_t bandpass_coverage(uint32_t p, uint32_t sigma, uint32_t grain_cut, const RunForms& f) {
  int32_t b;
  if constexpr (Mode == 1) {
    b = int32_t((p * f.g65535) >> 16);
  } else {
    b = int32_t((p * sigma * f.g257) >> 16);
  }
  const int32_t t = b - int32_t(grain_cut);
  if (t <= 0) return 0;
  return t >= 32 ? 255u : uint32_t(8 * t);
}

// Whether the grain texel g lets the dab through.
template <int Mode>
bool threshold_passes(uint32_t p, uint32_t sigma, uint32_t g, const RunForms& f) {
  if constexpr (Mode == 1) return g <= ((p * f.g65535) >> 13);
  return sigma != 0 && g <= ((p * sigma * f.g257) >> 13);
}

}  // namespace colour_vector
