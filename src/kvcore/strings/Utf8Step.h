// Reading and writing UTF-8 one sequence at a time, for the readers that check and widen text in one
// pass and the writers that narrow it.
#pragma once

#include <cstdint>
#include <string>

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

// Appends the sequence of code point `c` (at most U+10FFFF, not a surrogate: the caller checks).
inline void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | c >> 18);
    out += char(0x80 | (c >> 12 & 0x3F));
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}
