// Canonical-equivalence comparison and case mapping of the Unicode string.
#include "kvcore/strings/KVStringUTF8.h"

#include <utf8proc.h>

#include "kvcore/strings/KVUnicodeText.h"

namespace {

// The canonical decomposition (case-folded when asked) that equal texts share.
std::string ComparisonKey(std::u16string const& units, bool foldCase) {
  std::string const utf8 = KVUnitsToUTF8Lenient(units);
  // Canonical decomposition only: U+00E9 becomes 'e' + U+0301, while without folding the ligature
  // U+FB01 stays distinct from "fi".
  int options = UTF8PROC_DECOMPOSE | UTF8PROC_STABLE;
  if (foldCase) options |= UTF8PROC_CASEFOLD;
  std::string key;
  // A text that cannot be mapped is its own key, so it still compares byte for byte instead of
  // matching every other failure.
  if (!KVMapUTF8(utf8, options, key)) return utf8;
  return key;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    // U+1F600 leaves 0xF600 here: the top bits 0x3D give 0xD83D, the low ten bits 0x200 give
    // 0xDE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

}  // namespace

bool TKVStringUTF8::operator==(TKVStringUTF8 const& other) const {
  // Identical units need no keys; only differing spellings pay for two decompositions.
  if (fUnits == other.fUnits) return true;
  return ComparisonKey(fUnits, false) == ComparisonKey(other.fUnits, false);
}

bool TKVStringUTF8::operator!=(TKVStringUTF8 const& other) const { return !(*this == other); }

bool TKVStringUTF8::IsEqualNotCaseSensitive(TKVStringUTF8 const& other) const {
  return ComparisonKey(fUnits, true) == ComparisonKey(other.fUnits, true);
}

void TKVStringUTF8::ToUpper() {
  // One code point to one code point, so the text keeps its shape.
  std::u16string upper;
  upper.reserve(fUnits.size());
  for (std::size_t i = 0; i < fUnits.size(); ++i) {
    char32_t cp = fUnits[i];
    if (KVIsHighSurrogate(fUnits[i]) && i + 1 < fUnits.size() && KVIsLowSurrogate(fUnits[i + 1])) {
      cp = 0x10000 + ((char32_t(fUnits[i]) - 0xD800) << 10) + (fUnits[i + 1] - 0xDC00);
      // Steps over the low half, which would otherwise be appended again as a lone surrogate.
      ++i;
    } else if (KVIsHighSurrogate(fUnits[i]) || KVIsLowSurrogate(fUnits[i])) {
      // Half a pair has no case, so it is kept as it stands.
      upper += fUnits[i];
      continue;
    }
    AppendCodePoint(upper, static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))));
  }
  fUnits = std::move(upper);
}
