/*
 * Exponentials, logarithms and powers take 16.16 values to double, call the standard library and
 * return through one clamped conversion, so large results saturate instead of wrapping. The quick
 * vector length avoids roots: one table turns the side ratio into an angle and a second turns that
 * angle into a stretch factor, both filled on first use and kept. The rounding helpers narrow to
 * 16 bits and expect values that fit.
 */
#include "raster/math/FixedMath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "raster/colour/TransMixInline.h"

namespace {

// The limits are tested before the cast because an out-of-range double has no defined int32 value.
// FixExp of 11.0, about 59,874, therefore gives 0x7FFFFFFF.
Fixed16 ToFixedClamped(double v) {
  if (v > 32767.9999847) return 0x7FFFFFFF;
  if (v < -32768.0) return int32_t(0x80000000u);
  return int32_t(v * 65536.0 + 0.5);
}

std::vector<uint16_t>& AtanTable() {
  static std::vector<uint16_t> table;
  return table;
}
std::vector<uint16_t>& InvCosTable() {
  static std::vector<uint16_t> table;
  return table;
}

bool BuildTables() {
  auto& at = AtanTable();
  if (at.empty()) {
    at.resize(4097);
    for (int i = 0; i <= 4096; ++i) {
      // FixATan2 takes x first, so this is atan(i / 4096). Scaling by 65536 / 411776 turns radians
      // into 1/65536 turn: the last entry is 51472 x 65536 / 411776 = 8192, an eighth of a turn
      // and the last index of the second table.
      int64_t a = FixATan2(65536, 16 * i);
      at[i] = uint16_t(a * 65536 / 411776);
    }
  }
  auto& ic = InvCosTable();
  if (ic.empty()) {
    ic.resize(8193);
    for (int i = 0; i <= 8192; ++i) {
      int32_t theta = int32_t((int64_t(i) * 51472) >> 13);  // 16.16 radians
      // The cosine as a 2.30 fraction, as the platform's fixed-point cosine gives it.
      int64_t c = std::llround(std::cos(theta / 65536.0) * 1073741824.0);
      int64_t sec = (int64_t(65536) << 30) / c;  // 65,536 / cos in 16.16
      // From 0 to 45 degrees the secant runs from 1.0 to about 1.414, so the cast drops exactly
      // the leading 65,536, which quick_length adds back.
      ic[i] = uint16_t(sec);                     // the part above 1.0
    }
  }
  return true;
}

}  // namespace

int32_t FixATan2(int32_t x, int32_t y) {
  return int32_t(std::lround(std::atan2(double(y), double(x)) * 65536.0));
}

int32_t FracSin(Fixed16 angle) { return int32_t(std::llround(std::sin(angle / 65536.0) * 1073741824.0)); }

int32_t FracCos(Fixed16 angle) { return int32_t(std::llround(std::cos(angle / 65536.0) * 1073741824.0)); }

Fixed16 FixExp(Fixed16 x) { return ToFixedClamped(std::exp(x / 65536.0)); }

Fixed16 FixLog(Fixed16 x) {
  if (x < 1) return int32_t(0x80000000u);
  return ToFixedClamped(std::log(x / 65536.0));
}

// A base below 21, negative ones included, gives 0 whatever y is, so pow never meets a negative
// base.
Fixed16 FixedPower(Fixed16 x, Fixed16 y) {
  if (x < 21) return 0;
  return ToFixedClamped(std::pow(x / 65536.0, y / 65536.0));
}

int32_t FixedVectorLength(int32_t x, int32_t y) {
  int64_t ax = x < 0 ? -int64_t(x) : int64_t(x), ay = y < 0 ? -int64_t(y) : int64_t(y);
  int64_t a = ax > ay ? ax : ay, b = ax > ay ? ay : ax;
  // Also catches the zero vector, so the division by a below cannot be by zero.
  if (b < 8) return int32_t(a);
  // r is b / a and q its square, both 2.30; l is sqrt(1 + q) in 2.30. For sides 3 and 4: 0.75,
  // 0.5625, 1.25, and 4 x 1.25 = 5.
  int64_t r = int64_t(double(b) / double(a) * 1073741824.0);
  int64_t q = int64_t(double(r) * double(r) / 1073741824.0);
  int64_t l = int64_t(std::sqrt(double(q + 1073741824)) * 32768.0);
  return int32_t(double(a) * double(l) / 1073741824.0);
}

Fixed16 quick_length(short dx, short dy) {
  if (!BuildTables()) return 0;
  int a = std::abs(int(dx)), b = std::abs(int(dy));
  if (b > a) std::swap(a, b);
  if (a == 0) return 0;
  // The swap keeps b <= a, so the index stays within 0 to 4096.
  int t = AtanTable()[(b * 4096) / a];
  if (t > 8192) t = 8192;
  return int32_t((int64_t(InvCosTable()[t]) + 65536) * a);
}

float fsqrtrecip(double x, float half, float three) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  uint32_t hi = uint32_t(bits >> 32), lo = uint32_t(bits);
  // Halving the high word halves the exponent, and the constant restores half the bias, giving a
  // first guess at sqrt(x) for positive x. With half 0.5 and three 3, x = 4 guesses 2, and the two
  // refinements below give 0.5.
  hi = (hi >> 1) + 0x1FF80000u;
  bits = (uint64_t(hi) << 32) | lo;
  double yd;
  std::memcpy(&yd, &bits, sizeof yd);
  float y = float(yd), xf = float(x);
  float y2 = y * y;
  float r = (y2 * three + xf) / (y * (y2 + xf * three));
  return float(half * r * (three - r * xf * r));
}

int double2int(double v) {
  double t = v + 6755399441055744.0;  // 1.5 x 2^52: the low bits hold v rounded to even
  int64_t bits;
  std::memcpy(&bits, &t, sizeof bits);
  return int32_t(uint32_t(bits));
}
int double2int(float v) { return double2int(double(v)); }

bool KV_Equal(double a, double b) { return a > b - 1e-32 && b > a - 1e-32; }

namespace {

// The float forms work in single precision, the double forms in double.
template <typename T>
short FloorTo16(T v) {
  short t = short(int(v));
  // The cast truncates toward zero, so negative fractions need one step down: -1.5 becomes -1,
  // then -2.
  return t > v ? short(t - 1) : t;
}
template <typename T>
short CeilingTo16(T v) {
  short t = short(int(v));
  return v > t ? short(t + 1) : t;
}
template <typename T>
short RoundTo16(T v) {
  return v < 0 ? short(int(v - T(0.5))) : short(int(v + T(0.5)));
}

}  // namespace

short truefloor(float v) { return FloorTo16(v); }
short trueceiling(float v) { return CeilingTo16(v); }
short trueround(float v) { return RoundTo16(v); }
short myround(float v) {
  float r = v < 0 ? float(double(v) - 0.5) : float(double(v) + 0.5);
  return short(int(r));
}
short truefloor(double v) { return FloorTo16(v); }
short trueceiling(double v) { return CeilingTo16(v); }
short trueround(double v) { return RoundTo16(v); }

uint32_t TransMix(uint32_t colour, uint32_t dst, int32_t w) { return TransMixInline(colour, dst, w); }

long GetDoubleTime() { return 32; }

Fixed16 FixRatio(int32_t a, int32_t b) {
  // A zero numerator counts as positive here, so 0 / 0 gives INT32_MAX.
  if (b == 0) return a < 0 ? INT32_MIN : INT32_MAX;
  const double q = std::round(double(a) * 65536.0 / double(b));
  if (q >= 2147483647.0) return INT32_MAX;
  if (q <= -2147483648.0) return INT32_MIN;
  return int32_t(q);
}
