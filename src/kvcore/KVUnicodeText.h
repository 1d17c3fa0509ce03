// UTF-16 helpers shared by the Unicode string's files.
#pragma once

#include <string>

// Strict: false when a unit is half of a surrogate pair.
bool KVUnitsToUTF8(std::u16string const& units, std::string& out);
// Lenient: half surrogate pairs become U+FFFD.
std::string KVUnitsToUTF8Lenient(std::u16string const& units);
// utf8proc's mapping (UTF8PROC_* options); false when the text cannot be mapped.
bool KVMapUTF8(std::string const& utf8, int options, std::string& out);
