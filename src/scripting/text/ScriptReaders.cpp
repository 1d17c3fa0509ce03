/*
 * Parses script text in place, in three layers. The basic readers for identifiers, strings and
 * numbers move the cursor on success alone and return false without setting an error. The keyword
 * readers on top of them skip blanks, set the shared parse error and clamp or reject numbers. The
 * input functions read a whole parameter line, with its value, unit and line end, and then record
 * the change in the channel.
 */
#include "scripting/text/ScriptReaders.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "scripting/Recorders.h"
#include "scripting/text/ScriptText.h"

namespace {

// 180 / pi in 16.16 fixed point, as slider angles have always been converted.
constexpr double kDegreesPerRadianFixed = 3754925.0;

bool is_letter(char c) { return char_class(c) == CharClass::kLetter; }
bool is_digit(char c) { return char_class(c) == CharClass::kDigit; }
bool at_line_end(char c) { return c == kScriptLineEnd || c == 0; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void fail(short code) { set_script_parse_error(code); }

void fail_naming(short code, const char* expected, const std::string& found) {
  fail(code);
  script_parse_error().expected = expected ? expected : "";
  script_parse_error().found = found;
}

// Reads an identifier into `word` without limit on what is kept (the comparison needs it whole).
bool read_word(char** cursor, std::string& word) {
  char* p = *cursor;
  if (!is_letter(*p)) return false;
  word.clear();
  while (is_letter(*p) || is_digit(*p)) word += *p++;
  *cursor = p;
  return true;
}

// Rounds to the nearest 16.16 value, halves upward: 1.5 gives 98304 and -0.25 gives -16384. The
// value must lie from -32768 to just under 32768 for the result to fit.
std::int32_t to_fixed(double value) { return static_cast<std::int32_t>(std::floor(value * 65536.0 + 0.5)); }

// The shared start of the number keyword readers: the keyword, then a value must stand there.
bool before_number(char** cursor, const char* keyword) {
  // A null keyword skips the match, for a value that stands without one.
  if (keyword && !kw_next(cursor, keyword)) return false;
  if (at_line_end(skwhit(cursor))) {
    fail(kParseErrorValueMissing);
    return false;
  }
  return true;
}

template <typename T>
T clamp_if_ranged(T value, T min, T max) {
  // A minimum above the maximum means no range; kw_fixed and kw_long_within pass 1 and 0 to get
  // the raw number and test it themselves.
  if (!(min <= max)) return value;
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

template <typename T, typename Reader>
bool kw_number(char** cursor, const char* keyword, T* value, T min, T max, Reader read) {
  // Kept so that a failure goes back to before the keyword, not just before the number.
  char* start = *cursor;
  if (!before_number(cursor, keyword)) {
    *cursor = start;
    return false;
  }
  T number{};
  if (!read(cursor, &number)) {
    fail(kParseErrorNotANumber);
    *cursor = start;
    return false;
  }
  // Leaves the cursor on the next keyword or the line end.
  skwhit(cursor);
  *value = clamp_if_ranged(number, min, max);
  return true;
}

}  // namespace

namespace {

constexpr CharClass classify(unsigned code) {
  // The underscore counts as a letter, so it may begin an identifier. Bytes above 127 fall through
  // to kOther and end one.
  if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == '_') return CharClass::kLetter;
  if (code >= '0' && code <= '9') return CharClass::kDigit;
  // The line end is kept out of the blanks and zero is kOther, so a loop over blanks stops at
  // either.
  if (code >= 1 && code <= 32 && code != static_cast<unsigned char>(kScriptLineEnd)) return CharClass::kBlank;
  return CharClass::kOther;
}

// Built at compile time: the table cannot be missing, so no reader needs to ask for it first.
constexpr std::array<CharClass, 256> kTokenset = [] {
  std::array<CharClass, 256> table{};
  for (unsigned code = 0; code < table.size(); ++code) table[code] = classify(code);
  return table;
}();

}  // namespace

bool init_parsing() { return true; }

const std::array<CharClass, 256>& tokenset() { return kTokenset; }

// Plain char may be signed; without the cast a byte above 127 would index before the table.
CharClass char_class(char c) { return kTokenset[static_cast<unsigned char>(c)]; }

// Stops on the line end, not behind it. False means the text ran out at its zero byte first.
bool skip_through_eol(char** cursor) {
  while (!at_line_end(**cursor)) ++*cursor;
  return **cursor == kScriptLineEnd;
}

bool getid(char** cursor, char* dest, bool upper) {
  char* p = *cursor;
  if (!is_letter(*p)) return false;
  std::size_t kept = 0;
  while (is_letter(*p) || is_digit(*p)) {
    char c = *p++;
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Characters beyond the limit are consumed but dropped, so the cursor still passes the whole
    // word. The destination needs kIdentifierLength + 1 bytes.
    if (kept < kIdentifierLength) dest[kept++] = c;
  }
  dest[kept] = 0;
  *cursor = p;
  return true;
}

bool getqstring(char** cursor, char* dest, std::size_t capacity) {
  char* p = *cursor;
  if (*p != '"' || capacity == 0) return false;
  ++p;
  std::size_t n = 0;
  while (*p != '"') {
    // One byte is reserved for the zero: a capacity of 256 takes 255 characters. A longer string
    // fails instead of being cut, as does one whose closing quote is not on the line.
    if (at_line_end(*p) || n + 1 >= capacity) return false;
    dest[n++] = *p++;
  }
  dest[n] = 0;
  *cursor = p + 1;
  return true;
}

bool getshort(char** cursor, short* value) {
  char* p = *cursor;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (!is_digit(*p)) return false;
  // Unsigned arithmetic makes a number that is too large wrap modulo 65536 in a defined way: 40000
  // comes back as -25536.
  std::uint16_t n = 0;
  while (is_digit(*p)) n = static_cast<std::uint16_t>(n * 10u + static_cast<unsigned>(*p++ - '0'));
  if (negative) n = static_cast<std::uint16_t>(0u - n);
  *value = static_cast<short>(n);
  *cursor = p;
  return true;
}

bool getlong(char** cursor, std::int32_t* value) {
  char* p = *cursor;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (!is_digit(*p)) return false;
  std::uint32_t n = 0;
  // The prefix picks the base as in C: 0x1F is 31, 017 is 15 and 17 is 17. A leading zero means
  // octal, so 08 reads as 0 and leaves the cursor on the 8. Numbers wrap at 32 bits, which makes
  // 0xFFFFFFFF come back as -1.
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    for (int d; (d = hex_digit(*p)) >= 0; ++p) n = n * 16u + static_cast<std::uint32_t>(d);
  } else if (p[0] == '0') {
    ++p;
    while (*p >= '0' && *p <= '7') n = n * 8u + static_cast<std::uint32_t>(*p++ - '0');
  } else {
    while (is_digit(*p)) n = n * 10u + static_cast<std::uint32_t>(*p++ - '0');
  }
  if (negative) n = 0u - n;
  *value = static_cast<std::int32_t>(n);
  *cursor = p;
  return true;
}

bool gethexbyte(char** cursor, unsigned char* value) {
  // The second character is looked at after the first has proved to be a digit, so a text that
  // ends at the cursor is not read past its zero.
  const int high = hex_digit((*cursor)[0]);
  if (high < 0) return false;
  const int low = hex_digit((*cursor)[1]);
  if (low < 0) return false;
  *value = static_cast<unsigned char>(high * 16 + low);
  *cursor += 2;
  return true;
}

// Returns the number of characters used, which getdouble adds to its cursor, and puts the number
// in value. The text is bounded by length and needs no closing zero.
short btod(const char* text, short length, double* value) {
  int i = 0;
  const int limit = length;
  auto digit_at = [&](int k) { return k < limit && text[k] >= '0' && text[k] <= '9'; };
  while (i < limit && static_cast<unsigned char>(text[i]) >= 1 && static_cast<unsigned char>(text[i]) <= 32)
    ++i;

  bool negative = false;
  if (i < limit && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double whole = 0;
  while (digit_at(i)) whole = whole * 10.0 + (text[i++] - '0');
  double fraction = 0;
  double scale = 1;
  bool done = false;
  if (i < limit && text[i] == '.') {
    ++i;
    if (i >= limit) done = true;
    double digits = 0;
    int count = 0;
    while (digit_at(i)) {
      digits = digits * 10.0 + (text[i++] - '0');
      ++count;
    }
    // The digits behind the point are gathered as one whole number and divided once: 1.25 takes 25
    // / 100. With no digits this is 0 / 1, so "3." reads as 3.
    fraction = digits / std::pow(10.0, count);
  }
  if (!done && i < limit && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < limit) {
      bool negative_exponent = false;
      if (text[i] == '+' || text[i] == '-') negative_exponent = text[i++] == '-';
      int exponent = 0;
      while (digit_at(i)) {
        // The guard holds the exponent to 99999 at the most, so a long row of digits cannot
        // overflow the int, yet the digits are still consumed. The power is infinite long before
        // that.
        if (exponent < 10000) exponent = exponent * 10 + (text[i] - '0');
        ++i;
      }
      scale = negative_exponent ? 1.0 / std::pow(10.0, exponent) : std::pow(10.0, exponent);
    }
  }
  // The sign is kept apart from the number because the whole part of -0.5 is zero and could not
  // carry it into the fraction; -1.25 is put together as -1 - 0.25.
  if (negative) whole = -whole;
  *value = (negative ? whole - fraction : whole + fraction) * scale;
  return static_cast<short>(i);
}

bool getdouble(char** cursor, double* value) {
  const std::size_t rest = std::strlen(*cursor);
  // Capped because btod takes its length and returns its count as a short.
  const short length = static_cast<short>(rest > 32767 ? 32767 : rest);
  double number = 0;
  const short used = btod(*cursor, length, &number);
  if (used < 1) return false;
  *value = number;
  *cursor += used;
  return true;
}

bool getfloat(char** cursor, float* value) {
  double number = 0;
  if (!getdouble(cursor, &number)) return false;
  *value = static_cast<float>(number);
  return true;
}

// False has two meanings. At the line end, or before a different word, no error is set, and the
// cursor stands on that word for another reader to try. When something other than a word follows,
// the parse error is set, so a caller has to check it to tell the cases apart.
bool kw_optional(char** cursor, const char* keyword) {
  if (at_line_end(skwhit(cursor))) return false;
  char* start = *cursor;
  std::string word;
  if (!read_word(cursor, word)) {
    fail_naming(kParseErrorKeywordMissing, keyword, "");
    return false;
  }
  if (word != keyword) {
    *cursor = start;
    return false;
  }
  skwhit(cursor);
  return true;
}

// Here a different word is an error, unlike in kw_optional, and the parse error records both the
// expected and the found word. On failure the cursor returns to before the blanks.
bool kw_next(char** cursor, const char* keyword) {
  char* start = *cursor;
  skwhit(cursor);
  std::string word;
  if (!read_word(cursor, word)) {
    fail_naming(kParseErrorKeywordMissing, keyword, "");
    *cursor = start;
    return false;
  }
  if (word != keyword) {
    fail_naming(kParseErrorWrongKeyword, keyword, word);
    *cursor = start;
    return false;
  }
  skwhit(cursor);
  return true;
}

// An out-of-range number is clamped without an error: with limits 0 and 100, 250 reads as 100.
bool kw_short(char** cursor, const char* keyword, short* value, short min, short max) {
  return kw_number(cursor, keyword, value, min, max, getshort);
}

bool kw_long(char** cursor, const char* keyword, std::int32_t* value, std::int32_t min, std::int32_t max) {
  // Takes hexadecimal and octal through getlong, whereas kw_short reads decimal digits alone.
  return kw_number(cursor, keyword, value, min, max, getlong);
}

bool kw_double(char** cursor, const char* keyword, double* value, double min, double max) {
  return kw_number(cursor, keyword, value, min, max, getdouble);
}

bool kw_float(char** cursor, const char* keyword, float* value, float min, float max) {
  return kw_number(cursor, keyword, value, min, max, getfloat);
}

bool kw_fixed(char** cursor, const char* keyword, std::int32_t* value, double min, double max) {
  double number = 0;
  // Read without limits and clamped after the conversion, so that the limits are rounded in the
  // same way as the value.
  if (!kw_double(cursor, keyword, &number, 1, 0)) return false;
  std::int32_t fixed = to_fixed(number);
  if (min <= max) fixed = clamp_if_ranged(fixed, to_fixed(min), to_fixed(max));
  *value = fixed;
  return true;
}

bool kw_long_within(char** cursor, const char* keyword, std::int32_t* value, std::int32_t min,
                    std::int32_t max) {
  char* start = *cursor;
  std::int32_t number = 0;
  if (!kw_long(cursor, keyword, &number, 1, 0)) return false;
  // Rejects where kw_long would clamp, and goes back to before the keyword.
  if (number < min || number > max) {
    fail(kParseErrorSizeOutOfRange);
    *cursor = start;
    return false;
  }
  *value = number;
  return true;
}

bool input_qstring(char** cursor, unsigned char* dest) {
  if (at_line_end(skwhit(cursor))) {
    fail(kParseErrorStringMissing);
    return false;
  }
  // Holds 255 characters and a zero, so the length fits the single length byte. The destination
  // needs 256 bytes and gets no closing zero.
  char text[256];
  if (!getqstring(cursor, text, sizeof text)) {
    fail(kParseErrorBadString);
    return false;
  }
  const std::size_t length = std::strlen(text);
  dest[0] = static_cast<unsigned char>(length);
  std::memcpy(dest + 1, text, length);
  skwhit(cursor);
  return true;
}

std::int32_t slider_value_from_whole(long number, SliderParameterType type) {
  switch (type) {
    case kSliderPercent:
      // The half makes the truncation round to nearest for numbers from 0 up: 33 percent is
      // 21626.88 and becomes 21627. input_long_parameter turns negative percents away beforehand.
      return static_cast<std::int32_t>(static_cast<double>(number) / 100.0 * 65536.0 + 0.5);
    case kSliderDegrees:
      // Degrees become radians in 16.16: 90 gives 102944, about pi / 2 times 65536.
      return static_cast<std::int32_t>(
          std::trunc(static_cast<double>(number * 65536L) / kDegreesPerRadianFixed * 65536.0));
    case kSliderDecimal:
    case kSliderWhole:
      return static_cast<std::int32_t>(number * 65536L);
  }
  return 0;
}

long slider_whole_from_value(std::int32_t value, SliderParameterType type) {
  // Widened so that the multiplication by 100 cannot overflow.
  const std::int64_t v = value;
  switch (type) {
    case kSliderPercent:
      return static_cast<long>((v * 100 + 32768) >> 16);
    case kSliderDegrees:
      // Adding 32768, half a unit, before the shift rounds to the nearest degree. 102944 comes
      // back as 5898239, one short of 90 * 65536, and still yields 90.
      return static_cast<long>(
          (static_cast<std::int64_t>(std::trunc(static_cast<double>(v) * kDegreesPerRadianFixed / 65536.0)) +
           32768) >>
          16);
    case kSliderDecimal:
    case kSliderWhole:
      return static_cast<long>((v + 32768) >> 16);
  }
  return 0;
}

// The cursor is a copy, so the caller's own stays where it was whatever the outcome.
bool input_long_parameter(session_channel* channel, char* cursor, short parameter, SliderParameterType type) {
  char** text = &cursor;
  if (at_line_end(skwhit(text))) {
    fail(kParseErrorValueMissing);
    return false;
  }
  std::int32_t value = 0;
  switch (type) {
    case kSliderPercent:
    case kSliderDegrees: {
      // Whole numbers alone are taken: in "12.5 percent" the reader stops at the point, and the
      // unit check below then fails.
      short number = 0;
      if (!getshort(text, &number)) {
        fail(kParseErrorNotANumber);
        return false;
      }
      if (type == kSliderPercent && number < 0) {
        fail(kParseErrorNegativePercent);
        return false;
      }
      if (!kw_next(text, type == kSliderPercent ? "percent" : "degrees")) return false;
      value = slider_value_from_whole(number, type);
      break;
    }
    case kSliderDecimal: {
      double number = 0;
      if (!getdouble(text, &number)) {
        fail(kParseErrorNotANumber);
        return false;
      }
      value = to_fixed(number);
      break;
    }
    case kSliderWhole: {
      std::int32_t number = 0;
      if (!getlong(text, &number)) {
        fail(kParseErrorNotANumber);
        return false;
      }
      // Shifted as unsigned so that high bits drop off in a defined way: 3 gives 196608, and 65536
      // gives 0.
      value = static_cast<std::int32_t>(static_cast<std::uint32_t>(number) << 16);
      break;
    }
    default:
      fail(kParseErrorNotANumber);
      return false;
  }
  // Recording waits for this check, so a line that fails adds nothing to the channel.
  if (!assure_eol(text)) return false;
  rec_long_parameter_change_direct(channel, parameter, value);
  return true;
}

bool input_short_parameter(session_channel* channel, char* cursor, short parameter) {
  char** text = &cursor;
  skwhit(text);
  short value = 0;
  // A missing value is not told apart here: an empty rest of the line fails as not a number, where
  // input_long_parameter reports a missing value.
  if (!getshort(text, &value)) {
    fail(kParseErrorNotANumber);
    return false;
  }
  if (!assure_eol(text)) return false;
  // The cast keeps the 16 bits of the id, so a negative short stands for an id above 32767.
  rec_short_parameter_change_direct(channel, static_cast<std::uint16_t>(parameter), value);
  return true;
}

bool input_checkbox(session_channel* channel, char* cursor, short parameter) {
  char** text = &cursor;
  skwhit(text);
  std::string word;
  short value = 0;
  // When no letter stands at the cursor, word stays empty and matches neither name, which leads to
  // the error. The comparison is exact and on the whole word, so "Checked" fails too.
  if (read_word(text, word) && word == "checked") value = 1;
  else if (word == "unchecked") value = 0;
  else {
    fail(kParseErrorNotCheckBox);
    return false;
  }
  if (!assure_eol(text)) return false;
  rec_short_parameter_change_direct(channel, static_cast<std::uint16_t>(parameter), value);
  return true;
}
