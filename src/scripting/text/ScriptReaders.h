// The readers of the script text form that handlers call in mode 1: words, quoted strings and
// numbers of a line, keyword-and-value pairs with their ranges, and whole parameter lines. Every
// reader takes a cursor into the current line and advances it past what it consumed; a failing
// reader sets the parse error (ScriptText.h) and, unless it says otherwise, leaves the cursor
// where it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "scripting/sessions/SessionChannel.h"

// What kind of character a code is, for every reader (codes 128 to 255 are of class other).
enum class CharClass : std::uint8_t { kOther, kBlank, kLetter, kDigit };
CharClass char_class(char c);
// The class of every character code. The table is made with the program, so preparing it for a
// text import cannot fail; kept as the step the importer takes first.
bool init_parsing();
const std::array<CharClass, 256>& tokenset();

// Identifiers hold at most this many characters; longer ones are consumed and cut.
constexpr std::size_t kIdentifierLength = 62;

// Moves to the line end or the end of text; true when it stopped at a line end.
bool skip_through_eol(char** cursor);

// A letter followed by letters and digits, stored zero-terminated in `dest` (63 bytes); with
// `upper` a to z are stored as A to Z.
bool getid(char** cursor, char* dest, bool upper);
// A double-quoted text without escapes, stored zero-terminated in `dest` of `capacity` bytes; a
// text that ends inside the quotes, or does not fit, fails.
bool getqstring(char** cursor, char* dest, std::size_t capacity);
// An optional minus and decimal digits, accumulated in 16 bits (wrapping).
bool getshort(char** cursor, short* value);
// An optional minus and a decimal, octal (leading 0) or hexadecimal (0x) number, in 32 bits.
bool getlong(char** cursor, std::int32_t* value);
// Exactly two hexadecimal digits, high half first.
bool gethexbyte(char** cursor, unsigned char* value);
// A decimal number; the float form rounds to single precision.
bool getdouble(char** cursor, double* value);
bool getfloat(char** cursor, float* value);
// The decimal number reader over at most `length` characters of `text`: an optional sign, digits,
// a fraction and an exponent. Answers how many characters it consumed (leading blanks included).
short btod(const char* text, short length, double* value);

// Keyword readers. `kw_optional` answers false without an error when the line ends or another
// word stands there (the cursor stays); `kw_next` requires the keyword.
bool kw_optional(char** cursor, const char* keyword);
bool kw_next(char** cursor, const char* keyword);
// A number, after `keyword` when one is given. With min <= max the value is clamped into the
// range without an error; with min > max any value is taken.
bool kw_short(char** cursor, const char* keyword, short* value, short min, short max);
bool kw_long(char** cursor, const char* keyword, std::int32_t* value, std::int32_t min, std::int32_t max);
bool kw_double(char** cursor, const char* keyword, double* value, double min, double max);
bool kw_float(char** cursor, const char* keyword, float* value, float min, float max);
// A decimal number stored as 16.16 fixed point (rounded half up), clamped as above.
bool kw_fixed(char** cursor, const char* keyword, std::int32_t* value, double min, double max);
// A number that must lie in min..max: one outside is refused with kParseErrorSizeOutOfRange
// instead of clamped (sizes of data that follows, which a clamp would misread).
bool kw_long_within(char** cursor, const char* keyword, std::int32_t* value, std::int32_t min,
                    std::int32_t max);

// A quoted string converted to a length-prefixed one in `dest` (256 bytes): error 8 at the line
// end, 9 when it is not well formed or longer than 255 characters.
bool input_qstring(char** cursor, unsigned char* dest);

// How a slider's 16.16 value is written as text.
enum SliderParameterType : std::uint8_t {
  kSliderPercent = 1,  // a whole percentage and the word "percent"
  kSliderDegrees = 2,  // whole degrees and the word "degrees"; the value is in radians
  kSliderDecimal = 3,  // a decimal number
  kSliderWhole = 4,    // a whole number
};
// The 16.16 value of a slider text number, and the number printed for a value.
std::int32_t slider_value_from_whole(long number, SliderParameterType type);
long slider_whole_from_value(std::int32_t value, SliderParameterType type);

// Whole parameter lines: the rest of the line read in its form, then a parameter change of
// `parameter` written to `channel`.
bool input_long_parameter(session_channel* channel, char* cursor, short parameter, SliderParameterType type);
bool input_short_parameter(session_channel* channel, char* cursor, short parameter);
// "checked" (1) or "unchecked" (0), exactly.
bool input_checkbox(session_channel* channel, char* cursor, short parameter);
