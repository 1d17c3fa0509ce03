/*
 * Steps through byte strings character by character. A character is one byte unless the system
 * script is Japanese, where a Shift-JIS lead byte takes the next byte with it. The bounded
 * functions stop at an end or a byte length, while the public ones further down run to the
 * terminator; both rest on the same lead-byte test.
 */
#include "kvcore/strings/KVStringChars.h"

#include <cstring>

#include "kvcore/strings/KVString.h"

namespace {

// Shift-JIS lead bytes.
constexpr bool IsShiftJISLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Whether the byte at offset within base is the second byte of a double-byte character;
// decided by walking from base, since second bytes share values with first bytes.
bool IsSecondByte(char const* base, std::size_t offset) {
  // For the bytes 83 41 42 (hex) on the Japanese script, i goes from 0 to 2: offset 1 is overshot
  // and so a second byte, offset 2 is hit exactly and starts a character.
  std::size_t i = 0;
  while (i < offset) {
    if (KVIsDoubleByteLead(static_cast<unsigned char>(base[i])) && base[i + 1] != 0) i += 2;
    else i += 1;
  }
  return i > offset;
}

}  // namespace

bool KVIsDoubleByteLead(unsigned char b) { return KVIsJapanSystem() && IsShiftJISLead(b); }

uint32_t KVCharByteLength(char const* p, char const* end) {
  if (KVIsDoubleByteLead(static_cast<unsigned char>(*p)) && p + 1 < end && p[1] != 0) return 2;
  return 1;
}

uint32_t KVCountChars(char const* s, uint32_t byteLength) {
  if (!s) return 0;
  if (!KVIsJapanSystem()) return static_cast<uint32_t>(strnlen(s, byteLength));
  char const* end = s + byteLength;
  uint32_t count = 0;
  // KVCharByteLength gives 1 for a lead byte cut off at end, so p lands on end and cannot jump
  // past it.
  for (char const* p = s; p < end && *p != 0; p += KVCharByteLength(p, end)) ++count;
  return count;
}

uint32_t KVByteOffsetOfChar(char const* s, uint32_t byteLength, uint32_t chars) {
  if (!s) return 0;
  if (!KVIsJapanSystem()) return chars < byteLength ? chars : byteLength;
  char const* end = s + byteLength;
  char const* p = s;
  for (uint32_t i = 0; i < chars && p < end; ++i) p += KVCharByteLength(p, end);
  return static_cast<uint32_t>(p - s);
}

// --- Public stepping ---------------------------------------------------------------------

uint32_t KVCStringByteLength(char const* text) {
  if (!text) return 0;
  std::size_t const n = std::strlen(text);
  // The cap keeps the length distinct from kKVStringNotFound and lets length + 1 still fit in 32
  // bits.
  return n > 0xFFFFFFFEu ? 0xFFFFFFFEu : static_cast<uint32_t>(n);
}

short FastCharacterByteType(char const* p) {
  return KVIsDoubleByteLead(static_cast<unsigned char>(*p)) ? 2 : 1;
}

int16_t KVStrLen(char const* s) {
  if (!s) return 0;
  uint32_t count = 0;
  if (!KVIsJapanSystem()) {
    count = KVCStringByteLength(s);
  } else {
    // A lead byte right before the terminator counts as one byte; a step of two would skip the
    // terminator.
    for (char const* p = s; *p != 0; p += (p[1] != 0 ? FastCharacterByteType(p) : 1)) ++count;
  }
  // A 16-bit count: longer texts report the largest count rather than a negative one.
  return count > 32767 ? int16_t(32767) : static_cast<int16_t>(count);
}

short KVStrCharLen(char first) {
  if (!KVIsJapanSystem()) return 1;
  return FastCharacterByteType(&first);
}

unsigned short KVPCharToInt16(char const* p) {
  if (KVIsDoubleByteLead(static_cast<unsigned char>(p[0])))
    return static_cast<unsigned short>((static_cast<unsigned char>(p[0]) << 8) |
                                       static_cast<unsigned char>(p[1]));
  // A single byte is sign-extended: 0x41 gives 0x0041 but 0xE9 gives 0xFFE9. A code to compare
  // with must be widened the same way.
  return static_cast<unsigned short>(static_cast<short>(static_cast<signed char>(p[0])));
}

char const* KVGetCharNext(char const* p, short n) {
  if (!KVIsJapanSystem()) return p + n;
  for (short i = 0; i < n && *p != 0; ++i) p += (p[1] != 0 ? FastCharacterByteType(p) : 1);
  return p;
}

char const* KVGetCharPrev(char const* base, char const* p, short n) {
  if (!KVIsJapanSystem()) return p - n;
  if (std::memchr(base, 0, static_cast<std::size_t>(p - base)) != nullptr) return p - n;
  // Each step rescans from base, because a byte seen alone does not tell whether it is a second
  // byte.
  for (short i = 0; i < n && p > base; ++i)
    p -= IsSecondByte(base, static_cast<std::size_t>(p - 1 - base)) ? 2 : 1;
  return p < base ? base : p;
}
