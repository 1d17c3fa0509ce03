// UTF-16 helpers shared by the Unicode string's files.
#pragma once

#include <string>

inline bool KVIsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool KVIsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The units with every half of a surrogate pair that lacks its other half replaced by with.
std::u16string KVReplaceLoneSurrogates(std::u16string units, char16_t with);

// Strict: false when a unit is half of a surrogate pair.
bool KVUnitsToUTF8(std::u16string const& units, std::string& out);
// Lenient: half surrogate pairs become U+FFFD.
std::string KVUnitsToUTF8Lenient(std::u16string const& units);
// utf8proc's mapping (UTF8PROC_* options); false when the text cannot be mapped.
bool KVMapUTF8(std::string const& utf8, int options, std::string& out);
