// Number and truth texts shared by the program's small XML files.
#pragma once

#include <cstddef>

// Room for any text these helpers and the variant value texts write, the terminating zero included.
constexpr size_t kValueTextSize = 512;
using ValueText = char[kValueTextSize];

// The value printed with the printf format `format` (one double argument), leading blanks skipped
// and trailing zeros after the point removed down to one ("0.500" -> "0.5", "12.000" -> "12.0").
// Returns where the text starts inside `buffer`.
char* format_float(double value, const char* format, ValueText& buffer);

// "True" or "False".
char* format_bool(bool value, ValueText& buffer);

// A length-prefixed string's characters as a zero-terminated text.
char* format_pascal_string(const unsigned char* pascal, ValueText& buffer);

// A decimal float text: optional "-", digits with an optional ".", optional "e" or "E" with an
// optional "-" and an exponent of at most 35. False, `value` unchanged, for any other
// text or a value outside the float range.
bool string_to_float(float& value, const char* text);
