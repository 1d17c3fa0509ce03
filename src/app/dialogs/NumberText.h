// Numbers written for dialog fields and labels: percentages, trimmed decimals
// with the user's decimal separator, and the text-insertion helpers.
#pragma once

#include <cstdint>

#include "app/dialogs/NumericFields.h"

// Removes trailing '0' characters after the decimal separator, then the
// separator itself when it is now last and not the first character. A number
// without a separator ("10", "0") is left as it is.
void remove_trailing_zeros(char* s);
// Inserts `src` (C string) in front of `dst`, which must have room.
void strtac(char* dst, const char* src);
// Inserts at most `n` characters of `src` in front of `dst`.
void strntac(char* dst, const char* src, std::size_t n);

// The value right-aligned in three characters ("  7", " -5", "123"; wider
// values are not padded), into a length-prefixed `out`; with `percent` a '%'
// follows.
void percent_to_pstring(std::int16_t value, unsigned char* out, bool percent);
// The value without padding, with an optional '%'.
void percent_to_pstring_trimmed(std::int16_t value, unsigned char* out, bool percent);
// Into a C string of at least 32 bytes: 1000 and above (and not-a-number) as a
// whole number; 100 .. 999.9 with one decimal, below 100 with two, both with
// the decimal separator and trailing zeros removed; with `percent` a '%' follows.
void float_percent_to_cstring_trimmed(double value, char* out, bool percent);

// Field writers: the value formatted, '.' replaced by the decimal separator and
// blanks removed. Precisions are held to 0 .. 15 decimals.
void PutDoubleITextPrec(EditTextItem& item, double value, int precision);  // width 10
void PutFloatIText(EditTextItem& item, double value, int precision);       // width 7
void PutShortIText(EditTextItem& item, short value);
