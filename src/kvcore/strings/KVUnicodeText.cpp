/*
 * Checks and repairs UTF-16 text on its way to UTF-8, and hands UTF-8 to utf8proc for mapping. The
 * lenient conversion tries the strict one first and pays for the repair only when that fails.
 */
#include "kvcore/strings/KVUnicodeText.h"

#include <cstdlib>
#include <utf8proc.h>

#include "kvcore/strings/KVTextEncoding.h"

bool KVUnitsToUTF8(std::u16string const& units, std::string& out) {
  return KVEncodeFromUTF16(units, KVTextEncoding::kUTF8, out);
}

std::u16string KVReplaceLoneSurrogates(std::u16string units, char16_t with) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    // A valid pair is stepped over whole; in D800 D800 DC00 the first unit is replaced and the
    // pair kept.
    if (KVIsHighSurrogate(units[i]) && i + 1 < units.size() && KVIsLowSurrogate(units[i + 1])) ++i;
    else if (KVIsHighSurrogate(units[i]) || KVIsLowSurrogate(units[i])) units[i] = with;
  }
  return units;
}

std::string KVUnitsToUTF8Lenient(std::u16string const& units) {
  std::string out;
  if (KVUnitsToUTF8(units, out)) return out;
  KVUnitsToUTF8(KVReplaceLoneSurrogates(units, 0xFFFD), out);
  return out;
}

bool KVMapUTF8(std::string const& utf8, int options, std::string& out) {
  out.clear();
  if (utf8.empty()) return true;
  utf8proc_uint8_t* mapped = nullptr;
  utf8proc_ssize_t const n = utf8proc_map(reinterpret_cast<utf8proc_uint8_t const*>(utf8.data()),
                                          static_cast<utf8proc_ssize_t>(utf8.size()), &mapped,
                                          static_cast<utf8proc_option_t>(options));
  if (n < 0) return false;
  out.assign(reinterpret_cast<char const*>(mapped), static_cast<std::size_t>(n));
  // utf8proc allocates the result with malloc, so free must release it.
  std::free(mapped);
  return true;
}
