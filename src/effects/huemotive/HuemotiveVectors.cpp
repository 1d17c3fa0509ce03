/*
 * Does the arithmetic of Huemotive operations on whole rows of 4.12 numbers. Simple functions pass
 * a per-value lambda to a shared loop, and the lambda chooses how its result returns to 16 bits:
 * Sat holds it at the limits, Low16 truncates and wraps. The transcendental functions go through
 * double, dividing by 4096 on the way in and multiplying on the way out. The position map at the
 * end is the exception, as it reads samples from anywhere in the row.
 */
#include "effects/huemotive/HuemotiveVectors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kUnit = 4096.0;

hv Sat(int64_t v) { return hv(std::clamp<int64_t>(v, -32768, 32767)); }
// A double's truncation kept to its low 16 bits, as the conversions of the language do.
hv Low16(double v) {
  // NaN differs from itself and becomes 0 here, before a conversion that would be undefined for
  // it.
  if (!(v == v)) return 0;
  // The clamp keeps the conversion to int32_t defined; the narrowing after it wraps, so 40000
  // becomes -25536.
  return hv(uint16_t(uint32_t(int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)))));
}

template <class F>
void Each(const hv* a, hv* r, int n, F f) {
  // Index i is read before it is written and not used again, so `r` may be the same array as an
  // input.
  for (int i = 0; i < n; ++i) r[i] = f(a[i]);
}
template <class F>
void Each2(const hv* a, const hv* b, hv* r, int n, F f) {
  for (int i = 0; i < n; ++i) r[i] = f(a[i], b[i]);
}

}  // namespace

void add_vectors(const hv* a, const hv* b, hv* r, int n) {
  Each2(a, b, r, n, [](int x, int y) { return Sat(x + y); });
}
void sub_vectors(const hv* a, const hv* b, hv* r, int n) {
  Each2(a, b, r, n, [](int x, int y) { return Sat(x - y); });
}
void mul_vectors(const hv* a, const hv* b, hv* r, int n) {
  // The product has 24 fraction bits; adding 2048 rounds before 12 are dropped. 1.5 * 0.5 is (6144
  // * 2048 + 2048) >> 12 = 3072, or 0.75.
  Each2(a, b, r, n, [](int x, int y) { return Sat((x * y + 2048) >> 12); });
}
void div_vectors(const hv* a, const hv* b, hv* r, int n) {
  Each2(a, b, r, n, [](int x, int y) {
    // A zero dividend counts as positive here, so 0 / 0 gives 32767.
    if (y == 0) return hv(x < 0 ? -32768 : 32767);
    return Sat(int64_t(x) * 4096 / y);
  });
}
void min_vectors(const hv* a, const hv* b, hv* r, int n) {
  Each2(a, b, r, n, [](hv x, hv y) { return std::min(x, y); });
}
void max_vectors(const hv* a, const hv* b, hv* r, int n) {
  Each2(a, b, r, n, [](hv x, hv y) { return std::max(x, y); });
}
void lerp_vectors(const hv* a, const hv* b, const hv* c, hv* r, int n) {
  // The difference can need 17 bits, so its product with `c` is formed in 64. A weight outside 0
  // to 4096 extrapolates past `a` or `b` until Sat stops it.
  for (int i = 0; i < n; ++i) r[i] = Sat(b[i] + ((int64_t(a[i] - b[i]) * c[i] + 2048) >> 12));
}
void sqrt_vectors(const hv* a, hv* r, int n) {
  Each(a, r, n, [](int x) { return x < 0 ? hv(0) : Low16(std::sqrt(x / kUnit) * kUnit); });
}
void pow_vectors(const hv* a, const hv* b, hv* r, int n) {
  Each2(a, b, r, n, [](int x, int y) {
    const double v = std::trunc(std::pow(x / kUnit, y / kUnit) * kUnit);
    // A negative base with a fractional exponent gives NaN, which becomes 0; zero to a negative
    // power is infinite and clamps to 32767.
    if (!(v == v)) return hv(0);
    return hv(std::clamp(v, -32768.0, 32767.0));
  });
}
void log_vectors(const hv* a, hv* r, int n) {
  Each(a, r, n, [](int x) { return x <= 0 ? hv(0) : Low16(std::log(x / kUnit) * kUnit); });
}
void exp_vectors(const hv* a, hv* r, int n) {
  // The exponential is not negative, so the upper limit is enough.
  Each(a, r, n, [](int x) { return hv(std::min(std::trunc(std::exp(x / kUnit) * kUnit), 32767.0)); });
}
void sin_vectors(const hv* a, hv* r, int n) {
  Each(a, r, n, [](int x) { return Low16(std::sin(x / kUnit) * kUnit); });
}
void cos_vectors(const hv* a, hv* r, int n) {
  Each(a, r, n, [](int x) { return Low16(std::cos(x / kUnit) * kUnit); });
}
void atan2_vectors(const hv* a, const hv* b, hv* r, int n) {
  Each2(a, b, r, n, [](int x, int y) { return Low16(std::atan2(x / kUnit, y / kUnit) * kUnit); });
}
void usin_vectors(const hv* a, hv* r, int n) {
  // An input of 1024 is a quarter turn: the sine is 1 and the result 4096. At half a turn it is
  // about 2048.
  Each(a, r, n, [](int x) { return Low16(std::sin(x * 2 * std::numbers::pi / kUnit) * 2048 + 2048); });
}
void ucos_vectors(const hv* a, hv* r, int n) {
  Each(a, r, n, [](int x) { return Low16(std::cos(x * 2 * std::numbers::pi / kUnit) * 2048 + 2048); });
}
void uatan2_vectors(const hv* a, const hv* b, hv* r, int n) {
  Each2(a, b, r, n, [](int x, int y) {
    double t = std::atan2(x / kUnit, y / kUnit);
    // atan2 answers from -pi to pi; moving the negative half up a turn makes -pi/2 into 3pi/2,
    // three quarters of a unit.
    if (t < 0) t += 2 * std::numbers::pi;
    return Low16(t * kUnit / (2 * std::numbers::pi));
  });
}
void step_vectors(const hv* a, const hv* b, hv* r, int n) {
  // Equal values count as reached and give 4096.
  Each2(a, b, r, n, [](hv x, hv y) { return hv(x < y ? 0 : 4096); });
}
void uclip_vectors(const hv* a, hv* r, int n) {
  Each(a, r, n, [](hv x) { return std::clamp<hv>(x, 0, 4096); });
}
void abs_vectors(const hv* a, hv* r, int n) {
  Each(a, r, n, [](hv x) { return hv(x < 0 ? hv(uint16_t(-int(x))) : x); });
}
void umod_vectors(const hv* a, hv* r, int n) {
  // Masking the two's complement bits wraps negatives upwards too: -1024 becomes 3072.
  Each(a, r, n, [](hv x) { return hv(x & 4095); });
}

// `r` must not overlap `values`, because a later span may read samples from earlier in the row.
void xfposmap_vectors(const hv* values, const hv* positions, hv* r, int n) {
  if (n <= 0) return;
  int64_t p = positions[0], last_e = 0;
  for (int i = 0; i < n; ++i) {
    const int64_t next = i + 1 < n ? positions[i + 1] : positions[n - 1] + (last_e & 4095);
    int64_t lo = std::min(p, next), hi = std::max(p, next);
    if (lo < 0 && hi < 0) lo = hi = 0;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, 4095);
    lo = std::min<int64_t>(lo, 4095);
    // Scaling by `n` turns unit coordinates into sample indexes with 12 fraction bits. The limit
    // of 4095 above keeps `end` at n - 1 or less.
    const int64_t s = lo * n, e = hi * n;
    const int64_t first = s >> 12, end = e >> 12;
    // A span inside one sample, or too narrow to divide by, takes that sample unweighted.
    if (first == end || ((e - s) >> 1) == 0) {
      r[i] = values[first];
    } else {
      // The end samples count by the part covered, those between in full. With n = 4 and a span
      // from 512 to 1536, s is 2048 and e 6144, so samples 0 and 1 count half each and the result
      // is their mean.
      int64_t sum = (s & 4095) ? (values[first] * (4096 - (s & 4095))) >> 12 : values[first];
      for (int64_t k = first + 1; k < end; ++k) sum += values[k];
      sum += (values[end] * (e & 4095)) >> 12;
      r[i] = Sat((sum << 11) / ((e - s) >> 1));
    }
    last_e = e;
    p = next;
  }
}
