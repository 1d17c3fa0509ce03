// Ordering and upper-casing of byte strings by the sorting rules of the system script.
#include "kvcore/strings/KVString.h"

#include <algorithm>
#include <cstring>
#include <utf8proc.h>

#include "kvcore/strings/KVStringChars.h"
#include "kvcore/strings/KVUnicodeText.h"

namespace {

// Mac Roman byte -> its upper-case byte, where the upper-case letter exists in Mac Roman.
struct TUpperTable {
  unsigned char fUpper[256];

  TUpperTable() {
    for (int b = 0; b < 256; ++b) {
      fUpper[b] = static_cast<unsigned char>(b);
      std::string const byte(1, static_cast<char>(b));
      std::string utf32;
      if (!KVConvertText(byte, KVTextEncoding::kMacRoman, KVTextEncoding::kUTF32, utf32) ||
          utf32.size() != sizeof(char32_t))
        continue;
      char32_t cp;
      std::memcpy(&cp, utf32.data(), sizeof cp);
      char32_t const upper = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp)));
      if (upper == cp) continue;
      std::string const upperUtf32(reinterpret_cast<char const*>(&upper), sizeof upper);
      std::string encoded;
      if (KVConvertText(upperUtf32, KVTextEncoding::kUTF32, KVTextEncoding::kMacRoman, encoded) &&
          encoded.size() == 1)
        fUpper[b] = static_cast<unsigned char>(encoded[0]);
    }
  }
};

TUpperTable const& UpperTable() {
  static TUpperTable const table;
  return table;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int CompareBytes(std::string const& a, std::string const& b) { return Sign(a.compare(b)); }

// The text after utf8proc's mapping; the raw text if it cannot map.
std::string Mapped(std::string const& utf8, int options) {
  std::string out;
  return KVMapUTF8(utf8, options, out) ? out : utf8;
}

// An ASCII letter in lower case, whatever the locale, as the Unicode case folding has it.
int FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Bytes 1 to 0x7F only: the same in Mac Roman and UTF-8.
bool PlainAscii(std::string const& bytes) {
  for (char c : bytes)
    if (c == 0 || static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

int KVCompareStrings(TKVString const& a, TKVString const& b) {
  std::string const bytesA = a;
  std::string const bytesB = b;
  // Plain ASCII (most names) maps to itself at every level but the first, where letters fold to
  // lower case: compared here without the conversions, to the same order.
  if (!KVIsJapanSystem() && PlainAscii(bytesA) && PlainAscii(bytesB)) {
    const std::size_t common = std::min(bytesA.size(), bytesB.size());
    for (std::size_t i = 0; i < common; ++i) {
      const int lowerA = FoldAscii(bytesA[i]);
      const int lowerB = FoldAscii(bytesB[i]);
      if (lowerA != lowerB) return lowerA < lowerB ? -1 : 1;
    }
    if (bytesA.size() != bytesB.size()) return bytesA.size() < bytesB.size() ? -1 : 1;
    return CompareBytes(bytesA, bytesB);
  }
  std::string utf8A, utf8B;
  if (KVIsJapanSystem() || !KVConvertText(bytesA, KVTextEncoding::kMacRoman, KVTextEncoding::kUTF8, utf8A) ||
      !KVConvertText(bytesB, KVTextEncoding::kMacRoman, KVTextEncoding::kUTF8, utf8B))
    return CompareBytes(bytesA, bytesB);

  // Letters first, then accents, then case, then the exact bytes: "apple" < "Banana",
  // "cote" < "coté", "Abc" < "abc".
  static int const kLevels[] = {
      UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK,
      UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD,
      UTF8PROC_DECOMPOSE,
  };
  for (int options : kLevels) {
    int const order = CompareBytes(Mapped(utf8A, options), Mapped(utf8B, options));
    if (order != 0) return order;
  }
  return CompareBytes(bytesA, bytesB);
}

void KVUpperString(TKVString& s) {
  char* buf = s.GetString();
  if (!buf) return;
  char const* end = buf + s.ByteLength();
  if (KVIsJapanSystem()) {
    // Only single-byte letters change; double-byte characters are stepped over whole.
    for (char* p = buf; p < end && *p != 0;) {
      uint32_t const n = KVCharByteLength(p, end);
      if (n == 1 && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
      p += n;
    }
    return;
  }
  // ASCII is the same in Mac Roman: its letters are raised without the table, which is made (from
  // the system's converter, byte by byte) only for a text that holds a byte past it.
  char* p = buf;
  for (; p < end && static_cast<unsigned char>(*p) < 0x80; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  if (p == end) return;
  TUpperTable const& table = UpperTable();
  for (; p < end; ++p) *p = static_cast<char>(table.fUpper[static_cast<unsigned char>(*p)]);
}
