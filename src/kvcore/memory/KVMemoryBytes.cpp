#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "kvcore/memory/KVMemory.h"

// Words are moved through 4-byte memcpy so that unaligned ranges are fine.
namespace {

using Byte = unsigned char;

inline void copyWord(Byte* d, const Byte* s) {
  std::uint32_t w;
  std::memcpy(&w, s, 4);
  std::memcpy(d, &w, 4);
}

}  // namespace

void KVmemfill(std::int32_t pattern, void* dst, long count) {
  if (count <= 0) return;
  auto* d = static_cast<Byte*>(dst);
  const long words = count / 4;
  for (long i = 0; i < words; ++i, d += 4) std::memcpy(d, &pattern, 4);
  std::memset(d, static_cast<Byte>(pattern & 0xFF), static_cast<std::size_t>(count % 4));
}

void KVmemcpyUP4(void* dst, void const* src, long count) {
  if (count <= 0) return;
  auto* d = static_cast<Byte*>(dst);
  auto* s = static_cast<const Byte*>(src);
  const long words = count / 4;
  for (long i = 0; i < words; ++i, d += 4, s += 4) copyWord(d, s);
  for (long i = 0; i < count % 4; ++i) *d++ = *s++;
}

// Same result as the upward word copy for every range where the destination
// does not lie above an overlapping source, which is all it is used for.
void KVmemcpy(void* dst, void const* src, long count) {
  if (count > 0) std::memmove(dst, src, static_cast<std::size_t>(count));
}

void KVmemcpyDown4(void* dst, void const* src, long count) {
  if (count <= 0) return;
  auto* d = static_cast<Byte*>(dst) + count;
  auto* s = static_cast<const Byte*>(src) + count;
  for (long i = 0; i < count % 4; ++i) *--d = *--s;
  for (long i = 0; i < count / 4; ++i) {
    d -= 4;
    s -= 4;
    copyWord(d, s);
  }
}

void KVmemMove1ByteUP(void* dst, void const* src, long count) {
  auto* d = static_cast<Byte*>(dst);
  auto* s = static_cast<const Byte*>(src);
  for (long i = 0; i < count; ++i) d[i] = s[i];
}

void KVmemMove1ByteDown(void* dst, void const* src, long count) {
  auto* d = static_cast<Byte*>(dst);
  auto* s = static_cast<const Byte*>(src);
  for (long i = count - 1; i >= 0; --i) d[i] = s[i];
}

void KVmemmove(void* dst, void const* src, long count) {
  if (count <= 0) return;
  const auto distance = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(dst) -
                                                   reinterpret_cast<std::uintptr_t>(src));
  if (distance <= -32) KVmemcpy(dst, src, count);
  else if (distance <= -4) KVmemcpyUP4(dst, src, count);
  else if (distance <= -1) KVmemMove1ByteUP(dst, src, count);
  else if (distance == 0) return;
  else if (distance <= 3) KVmemMove1ByteDown(dst, src, count);
  else KVmemcpyDown4(dst, src, count);
}

void TKVByteSwap::SwapInt32(std::int32_t& v) {
  auto u = static_cast<std::uint32_t>(v);
  u = (u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24);
  v = static_cast<std::int32_t>(u);
}

// --- Square roots -------------------------------------------------------------------

namespace {

// A first estimate of sqrt(x): halve the exponent through the upper word.
double roughSqrt(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, 8);
  std::uint64_t high = ((bits >> 32) >> 1) + 0x1FF80000u;
  bits = (high << 32) | (bits & 0xFFFFFFFFu);
  double y;
  std::memcpy(&y, &bits, 8);
  return y;
}

double inverseSqrt(double x, float half, float three) {
  // Infinity cannot be scaled into range; its inverse root is 0.
  if (std::isinf(x)) return x > 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
  // The first estimate is refined in single precision, where x^1.5 must
  // stay in range: outside 2^-60..2^60 it overflows (giving 0 or NaN) or
  // loses its bits to underflow. Bring such values into range by an even
  // power of two and scale the result back by its square root.
  double scale = 1.0;
  double xs = x;
  while (xs > 0x1p60) {
    xs *= 0x1p-60;
    scale *= 0x1p-30;
  }
  while (xs > 0.0 && xs < 0x1p-60) {
    xs *= 0x1p60;
    scale *= 0x1p30;
  }
  const float yf = static_cast<float>(roughSqrt(xs));
  const float s = yf * yf;
  const float xf = static_cast<float>(xs);
  double r = (three * s + xf) / (yf * (s + three * xf));
  for (int i = 0; i < 2; ++i) r = half * r * (three - r * (xs * r));
  return r * scale;
}

}  // namespace

double sqrt_(double x) {
  if (x < 1e-38) return 0.0;
  if (std::isinf(x)) return x;
  return inverseSqrt(x, 0.5f, 3.0f) * x;
}

double sqrtinv_(double x, double /*y*/, float half, float three) { return inverseSqrt(x, half, three); }
