// Eight pixels at a time in single precision (GCC vector extensions): the
// premultiplied steps of ColourRoutines.h lane by lane. Every lane does the
// same operations in the same order as the scalar form, so both give the same
// bits; the procedures that use these keep the scalar form for a run's tail.
#pragma once

#include <cstdint>
#include <cstring>

#include "raster/colour/ColourRoutines.h"

// Every function here is inlined, so no lane crosses a call and the AVX2 and
// plain builds never pass one another a vector: the ABI note does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

constexpr int kLanes = 8;
typedef float LaneFloats __attribute__((vector_size(32)));
typedef int32_t LaneInts __attribute__((vector_size(32)));
typedef uint32_t LaneWords __attribute__((vector_size(32)));

[[gnu::always_inline]] inline LaneWords load_lanes(const pixel_word* p) {
  LaneWords v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

[[gnu::always_inline]] inline void store_lanes(pixel_word* p, LaneWords v) { std::memcpy(p, &v, sizeof v); }

// Byte values (0..255) as floats, exactly.
[[gnu::always_inline]] inline LaneFloats lane_floats(LaneWords bytes) {
  return __builtin_convertvector(LaneInts(bytes), LaneFloats);
}

[[gnu::always_inline]] inline LaneFloats lane_channel(LaneWords p, int shift) {
  return lane_floats((p >> shift) & 0xFFu);
}

// std::min's choice: y where y < x, else x.
template <class V>
[[gnu::always_inline]] inline V lesser(V x, V y) {
  return y < x ? y : x;
}

struct PremultipliedLanes {
  LaneFloats a, c[3];  // c: red, green, blue
};

[[gnu::always_inline]] inline PremultipliedLanes premultiplied_lanes(LaneWords p) {
  PremultipliedLanes v;
  v.a = 1.0f + lane_floats(p >> 24) * kNegInv255;
  v.c[0] = v.a * (lane_channel(p, 16) * kInv255);
  v.c[1] = (lane_channel(p, 8) * kInv255) * v.a;
  v.c[2] = (lane_channel(p, 0) * kInv255) * v.a;
  return v;
}

[[gnu::always_inline]] inline void apply_opacity_lanes(float opacity, PremultipliedLanes& v) {
  v.a *= opacity;
  for (LaneFloats& c : v.c) c *= opacity;
}

// ClampChannel lane by lane: NaN stays NaN.
[[gnu::always_inline]] inline LaneFloats clamp_lanes(LaneFloats x) {
  const LaneFloats zero = {}, one = zero + 1.0f;
  return x < 0.0f ? zero : (x > 1.0f ? one : x);
}

// RIP_byte_of lane by lane: the value is kept inside 0..255 before it is
// truncated, so no lane converts out of range.
[[gnu::always_inline]] inline LaneWords byte_lanes(LaneFloats v) {
  const LaneFloats zero = {}, full = zero + 255.0f;
  const LaneFloats kept = v > 0.0f ? (v >= 255.0f ? full : v) : zero;
  return LaneWords(__builtin_convertvector(kept, LaneInts));
}

[[gnu::always_inline]] inline LaneWords unpremultiplied_lanes(LaneFloats a, const LaneFloats (&c)[3]) {
  const LaneFloats scale = 255.0f / a;
  const LaneWords out = byte_lanes(a * -255.0f + 255.0f) << 24 | byte_lanes(clamp_lanes(c[0]) * scale) << 16 |
                        byte_lanes(clamp_lanes(c[1]) * scale) << 8 | byte_lanes(clamp_lanes(c[2]) * scale);
  const LaneWords clear = LaneWords{} + 0xFF000000u;
  return a == 0.0f ? clear : out;
}

// RIP_mix_colors lane by lane: d towards s by w (0..65535) per RGB channel,
// d + ((s - d) * (w >> 1) + 16383) >> 15; the top bytes of the result are 0.
[[gnu::always_inline]] inline LaneWords mix_lanes(LaneWords d, LaneWords s, LaneWords w) {
  const LaneInts h = LaneInts(w >> 1);
  LaneWords out = {};
  for (int shift = 0; shift <= 16; shift += 8) {
    const LaneInts dc = LaneInts((d >> shift) & 0xFFu), sc = LaneInts((s >> shift) & 0xFFu);
    out |= LaneWords(dc + (((sc - dc) * h + 16383) >> 15)) << shift;
  }
  return out;
}

// Whether eight pixels all have a top byte of 0 (opaque).
[[gnu::always_inline]] inline bool all_opaque(const pixel_word* p) {
  uint64_t q[4];
  std::memcpy(q, p, sizeof q);
  return ((q[0] | q[1] | q[2] | q[3]) & 0xFF000000FF000000ull) == 0;
}

#pragma GCC diagnostic pop
