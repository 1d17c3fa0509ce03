// The frame the mask vector methods share: one loop per mask mode over mask bytes mask_step
// apart, the selection byte from the run's selection words. The weights, the bandpass coverage
// and the threshold test are the colour methods' own (ColourVectorFrame.h).
//
// A method supplies a kernel K with
//   using Weight = ...;
//   template <int Mode> bool weigh(int i, uint32_t p, uint32_t sigma, Weight& w);  // false: leave
//   void apply(uint8_t& v, const Weight& w);
#pragma once

#include <cstdint>

#include "brushengine/vectors/ColourVectorFrame.h"

namespace mask_vector {

struct MaskFrame {
  int mode = 0;  // 1, 2 or 3; 0 leaves the run untouched
  const uint32_t* sel = nullptr;
  int step = 0;
};
// A run without destination or coverage, with a step of 0, or weighted by a selection that is
// missing, gets mode 0.
MaskFrame mask_frame(const VectorBrushMessage* m, const BrushStateRec& s);

template <int Mode, class K>
void mask_loop(VectorBrushMessage* m, const MaskFrame& f, K& k) {
  uint8_t* d = static_cast<uint8_t*>(m->dest);
  const uint8_t* pen = m->pen;
  const int n = m->count;
  const int step = f.step;
  for (int i = 0; i < n; ++i, d += step) {
    const uint32_t p = pen[i];
    if (p == 0) continue;
    uint32_t sigma = 255;
    if constexpr (Mode == 2) sigma = f.sel[i] >> 24;
    if constexpr (Mode == 3) sigma = 255 - (f.sel[i] >> 24);
    typename K::Weight w{};
    if (k.template weigh<Mode>(i, p, sigma, w)) k.apply(*d, w);
  }
}

template <class K>
void run(VectorBrushMessage* m, const MaskFrame& f, K& k) {
  switch (f.mode) {
    case 1:
      mask_loop<1>(m, f, k);
      break;
    case 2:
      mask_loop<2>(m, f, k);
      break;
    case 3:
      mask_loop<3>(m, f, k);
      break;
    default:
      break;
  }
}

// m + (((t - m) x w + 16384) >> 15), arithmetic shift.
inline uint8_t blend(uint8_t v, int32_t t, int32_t w) {
  return uint8_t(v + (((t - int32_t(v)) * w + 16384) >> 15));
}

}  // namespace mask_vector

namespace mask_vector {

// A kernel from two callables: weigh(mode, i, p, sigma, w&) -> bool, where mode is a
// std::integral_constant of the mask mode, and apply(v&, w).
template <class W, class Weigh, class Apply>
struct Kernel {
  using Weight = W;
  template <int Mode>
  bool weigh(int i, uint32_t p, uint32_t sigma, W& w) {
    return weigh_fn(std::integral_constant<int, Mode>{}, i, p, sigma, w);
  }
  void apply(uint8_t& v, const W& w) { apply_fn(v, w); }
  Weigh weigh_fn;
  Apply apply_fn;
};

template <class W, class Weigh, class Apply>
void run_with(VectorBrushMessage* m, const BrushStateRec& s, Weigh weigh, Apply apply) {
  const MaskFrame f = mask_frame(m, s);
  Kernel<W, Weigh, Apply> k{weigh, apply};
  run(m, f, k);
}

}  // namespace mask_vector
