/*
 * Converts between length-prefixed and standard strings, compares names for a sort, and holds
 * small services that need little or no work here. The narrow and wide conversions build on each
 * other, and the length byte caps what is written at 255 bytes.
 */
#include "app/core/SmallUtilities.h"

#include <algorithm>
#include <cstring>

#include "kvcore/strings/KVString.h"

std::string p2string(const unsigned char* text) {
  // The length byte sets the size, so zero bytes inside the text are kept; null gives an empty
  // string.
  return text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

std::wstring p2wstring(const unsigned char* text) { return mb_to_w(p2string(text)); }

// The destination needs room for 256 bytes; null text writes length 0.
void w2pstrcpy(unsigned char* dest, const wchar_t* text) {
  const std::string bytes = text ? w_to_mb(text) : std::string();
  const std::size_t n = std::min<std::size_t>(bytes.size(), 255);
  dest[0] = static_cast<unsigned char>(n);
  std::memcpy(dest + 1, bytes.data(), n);
}

void filename2mac(const unsigned char* name, unsigned char* out) { std::memcpy(out, name, name[0] + 1u); }
void mac2filename(const unsigned char* name, unsigned char* out) { std::memcpy(out, name, name[0] + 1u); }
void filename2mac(const std::string& name, unsigned char* out) {
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, name.data(), n);
}

bool StringEncoding::toMacRoman(unsigned char*, short) { return true; }

bool pascal_gtr(short* a, short* b) {
  const auto* block = reinterpret_cast<const signed char*>(pascal_gtr_name_array.data());
  const std::size_t size = pascal_gtr_name_array.size();
  // The length byte and the whole name must lie inside the block. With either offset invalid the
  // answer is false in both orders, as for equal names.
  auto valid = [&](short at) {
    return at >= 0 && std::size_t(at) < size &&
           std::size_t(at) + static_cast<unsigned char>(block[at]) < size;
  };
  if (!a || !b || !valid(*a) || !valid(*b)) return false;
  const signed char* x = block + *a;
  const signed char* y = block + *b;
  const int lx = static_cast<unsigned char>(x[0]), ly = static_cast<unsigned char>(y[0]);
  // Bytes from 0x80 up are negative here, so 0xE9 (-23) sorts before 'a' (97).
  for (int i = 1; i <= std::min(lx, ly); ++i)
    if (x[i] != y[i]) return x[i] > y[i];
  return lx > ly;
}

CKeyMonitor& CKeyMonitor::instance() {
  static CKeyMonitor* monitor = new CKeyMonitor;
  return *monitor;
}

bool CKeyMonitor::isSingle(unsigned char byte) {
  // The old byte must move on before it is overwritten.
  previous_ = current_;
  current_ = byte;
  return true;
}

bool ShowPoof(Point, float) { return false; }

namespace Vonti::Tessary::Math {
constexpr double kPi = 3.141592653589793;
float deg2rad(float degrees) { return static_cast<float>(degrees * kPi / 180); }
float rad2deg(float radians) { return static_cast<float>((180.0f * radians) / kPi); }
}  // namespace Vonti::Tessary::Math

void dbg_printf(const char*, ...) {}
