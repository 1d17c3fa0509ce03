// Reading UTF-8 one sequence at a time, for the readers that check and widen text in one pass.
#pragma once

#include <cstdint>

// The sequence at `p` (before `end`): its code point in `c`, `p` moved past it. False, `p` left
// where it was, for a malformed, overlong or cut-off sequence, a surrogate or a code point past
// U+10FFFF.
inline bool next_utf8(const unsigned char*& p, const unsigned char* end, std::uint32_t& c) {
  const unsigned char b = *p;
  if (b < 0x80) {
    c = b;
    ++p;
    return true;
  }
  int extra;
  if ((b & 0xE0) == 0xC0) extra = 1, c = b & 0x1F;
  else if ((b & 0xF0) == 0xE0) extra = 2, c = b & 0x0F;
  else if ((b & 0xF8) == 0xF0) extra = 3, c = b & 0x07;
  else return false;
  if (end - p <= extra) return false;
  for (int i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) return false;
    c = c << 6 | (p[i] & 0x3F);
  }
  static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  p += extra + 1;
  return true;
}
