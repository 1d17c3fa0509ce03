// The weights of the vector methods on colour pixels and mask planes, worked out independently of
// the engine's code for the tests to compare against. Each gives the member's 15-bit or 16-bit
// weight from the coverage p, grain g and selection weight sigma of one value; -1 leaves the value.
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster/BrushState.h"

namespace vector_weights {

struct In {
  int64_t p, g, sigma, mode;
  const BrushStateRec* s;
};

inline int64_t GE(int64_t g, const BrushStateRec& s) { return 255 - (((255 - g) * s.grain) >> 16); }
// Bandpass coverage, or -1 to leave the value.
inline int64_t Bandpass(const In& x, int64_t cut) {
  const int64_t b = x.mode == 1 ? (x.p * x.s->grain_clamped) >> 16 : (x.p * x.sigma * x.s->grain_x257) >> 16;
  const int64_t t = b - cut;
  return t <= 0 ? -1 : std::min<int64_t>(8 * t, 255);
}
inline int64_t Threshold(const In& x) {
  if (x.mode != 1 && x.sigma == 0) return -1;
  const int64_t limit =
      x.mode == 1 ? (x.p * x.s->grain_clamped) >> 13 : (x.p * x.sigma * x.s->grain_x257) >> 13;
  return x.g <= limit ? 1 : -1;
}
inline int64_t Pen(const In& x) {
  const BrushStateRec& s = *x.s;
  return x.mode == 1 ? (x.p * s.opacity_x16447 + 64) >> 7 : (x.p * x.sigma * s.opacity_x516 + 512) >> 10;
}
inline int64_t Flat(const In& x) {
  return x.mode == 1 ? x.s->opacity_clamped >> 1 : (x.sigma * x.s->opacity_x257) >> 1;
}
inline int64_t GrainPen(const In& x) {
  const BrushStateRec& s = *x.s;
  const int64_t ge = GE(x.g, s);
  return x.mode == 1 ? (x.p * ge * s.opacity_x516 + 512) >> 10 : (x.p * ge * x.sigma * s.opacity_x257) >> 17;
}
inline int64_t GrainBandpass(const In& x) {
  const int64_t c = Bandpass(x, x.g >> 3);
  return c < 0 ? -1 : (c * x.s->opacity_x257) >> 1;
}
inline int64_t Subtractive(const In& x) {
  const BrushStateRec& s = *x.s;
  return x.mode == 1 ? (x.p * s.opacity_clamped * 257) >> 16
                     : ((x.p * x.sigma * s.opacity_x258) >> 8) & 65535;
}
inline int64_t GrainBandpassSubtractive(const In& x) {
  const int64_t c = Bandpass(x, x.g >> 3);
  return c < 0 ? -1 : (c * x.s->opacity_x257) & 65535;
}
inline int64_t BandpassSubtractive(const In& x) {
  const int64_t c = Bandpass(x, 0);
  return c < 0 ? -1 : (c * x.s->opacity_x257) & 65535;
}

}  // namespace vector_weights
