#include "app/base/PascalStrings.h"

#include <algorithm>
#include <cstring>

#include "kvcore/strings/KVTextEncoding.h"
#include "platform/surfaces/TextState.h"

unsigned char* pstrcpy(unsigned char* dst, ConstStr255Param src) {
  if (!src) {
    dst[0] = 0;
    return dst;
  }
  safe_pstrcpy(dst, src);
  return dst;
}

void safe_pstrcpy(unsigned char* dst, ConstStr255Param src) {
  if (dst != src) std::memmove(dst, src, std::size_t(src[0]) + 1);
}

void p32strcpy(unsigned char* dst, ConstStr255Param src) {
  const std::size_t length = std::min<std::size_t>(src[0], 32);
  std::memmove(dst + 1, src + 1, length);
  dst[0] = static_cast<unsigned char>(length);
}

namespace {

// Appends as much of `src` as keeps `dst` within `limit` characters.
void AppendWithin(unsigned char* dst, ConstStr255Param src, std::size_t limit) {
  const std::size_t have = dst[0];
  const std::size_t room = have < limit ? limit - have : 0;
  const std::size_t take = std::min<std::size_t>(src[0], room);
  std::memmove(dst + 1 + have, src + 1, take);
  dst[0] = static_cast<unsigned char>(have + take);
}

}  // namespace

void pstrcat(unsigned char* dst, ConstStr255Param src) { AppendWithin(dst, src, kStr255Max); }

void safe_pstrcat(unsigned char* dst, ConstStr255Param src) { AppendWithin(dst, src, kStr255Max - 1); }

bool pcomp(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

unsigned char* ToPstr(char* s) {
  const std::size_t length = std::min(std::strlen(s), kStr255Max);
  std::memmove(s + 1, s, length);
  auto* p = reinterpret_cast<unsigned char*>(s);
  p[0] = static_cast<unsigned char>(length);
  return p;
}

namespace {

// The first byte of a two-byte character in Shift-JIS.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The length of `s` without its last character: one byte, or two for a
// double-byte character on a Japanese system (found by walking from the start,
// since a second byte may look like a first one).
std::size_t WithoutLastCharacter(ConstStr255Param s, bool doubleByte) {
  const std::size_t length = s[0];
  if (!doubleByte) return length - 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < length;) {
    start = i;
    i += (IsLeadByte(s[1 + i]) && i + 1 < length) ? 2 : 1;
  }
  return start;
}

}  // namespace

bool limit_length(unsigned char* s, int maxWidth) {
  if (platform::StringWidth(s) <= maxWidth) return false;
  const bool japanese = KVIsJapanSystem();
  static const unsigned char kRomanEllipsis[] = {1, 0xC9};
  static const unsigned char kJapaneseEllipsis[] = {2, 0x81, 0x63};
  const unsigned char* ellipsis = japanese ? kJapaneseEllipsis : kRomanEllipsis;
  const int room = maxWidth - platform::StringWidth(ellipsis);
  // Shorten while the text is too wide for the ellipsis beside it, but keep the first character.
  while (s[0] > 1) {
    const std::size_t shorter = WithoutLastCharacter(s, japanese);
    if (shorter == 0) break;
    if (platform::StringWidth(s) <= room && std::size_t(s[0]) + ellipsis[0] <= kStr255Max) break;
    s[0] = static_cast<unsigned char>(shorter);
  }
  pstrcat(s, ellipsis);
  return true;
}
