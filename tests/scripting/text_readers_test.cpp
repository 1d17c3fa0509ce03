// The readers of the script text form: words, strings and numbers of a line, keyword-and-value
// pairs, whole parameter lines, and the parse errors each refusal leaves behind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "StreamHelpers.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// A line as the importer hands it over: its text, the line-end code and a zero.
std::string line(std::string text) { return text + char(kScriptLineEnd); }

// The readers report a refusal through one shared parse error rather than their return value
// alone, so it is cleared on both sides of each test. Without that, an error left by one test
// would show up in the next one's checks.
class TextReaders : public ::testing::Test {
 protected:
  void SetUp() override { reset_script_parse_error(); }
  void TearDown() override { reset_script_parse_error(); }
  // Gives 0 while no reader has refused anything since the last reset.
  short error() const { return script_parse_error().code; }
};

// Runs through all 256 codes, so a change to the classes cannot slip by on a code that no script
// happens to use.
TEST_F(TextReaders, CharacterClassesCoverEveryCode) {
  for (int code = 0; code < 256; ++code) {
    // Where char is signed, codes from 128 up become negative here. They must still come out as
    // kOther.
    const char c = static_cast<char>(code);
    CharClass expected = CharClass::kOther;
    // The underscore counts as a letter, which is what lets names such as all_cpts be read as one
    // word. Codes 0 and 13 match no branch and stay kOther, so neither is taken for a blank.
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == '_')
      expected = CharClass::kLetter;
    else if (code >= '0' && code <= '9') expected = CharClass::kDigit;
    else if (code >= 1 && code <= 32 && code != 13) expected = CharClass::kBlank;
    EXPECT_EQ(char_class(c), expected) << code;
  }
}

// One number and what its reader should do with it. The consumed count is measured from the start
// of the text and is 0 for a refusal; value has no meaning when ok is false.
struct LongCase {
  const char* text;
  bool ok;
  std::int32_t value;
  int consumed;
};

TEST_F(TextReaders, GetlongReadsThreeBases) {
  // The prefix picks the base: 0x or 0X is hexadecimal, another leading 0 is octal, the rest is
  // decimal. In "019" the octal digits end before the 9, which leaves 1 after two characters. A
  // bare "0x" is accepted as 0, while a plus sign is refused.
  const LongCase cases[] = {
      {"0x1F", true, 31, 4},
      {"017", true, 15, 3},
      {"-0x10", true, -16, 5},
      {"019", true, 1, 2},
      {"0x", true, 0, 2},
      {"0", true, 0, 1},
      {"1234z", true, 1234, 4},
      {"-", false, 0, 0},
      {"x12", false, 0, 0},
      {"+5", false, 0, 0},
      {"0XfF", true, 255, 4},
      // 32-bit arithmetic wraps without a check.
      {"4294967297", true, 1, 10},
  };
  for (const LongCase& c : cases) {
    std::string text = c.text;
    // The reader moves this pointer through the string's own buffer, so the distance from
    // text.data() tells how much was consumed.
    char* cursor = text.data();
    std::int32_t value = -99;
    EXPECT_EQ(getlong(&cursor, &value), c.ok) << c.text;
    EXPECT_EQ(cursor - text.data(), c.consumed) << c.text;
    // On a refusal only the return value and the cursor are checked, not what became of the
    // output.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST_F(TextReaders, GetshortWrapsInSixteenBits) {
  // The digits are all consumed even when the value does not fit: 70000 wraps to 4464 and 32768 to
  // -32768, with no error in either case.
  const LongCase cases[] = {
      {"70000", true, 70000 - 65536, 5}, {"-12", true, -12, 3}, {"+5", false, 0, 0},
      {"32768", true, -32768, 5},        {"-", false, 0, 0},
  };
  for (const LongCase& c : cases) {
    std::string text = c.text;
    char* cursor = text.data();
    short value = -99;
    EXPECT_EQ(getshort(&cursor, &value), c.ok) << c.text;
    EXPECT_EQ(cursor - text.data(), c.consumed) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// Unlike the cursor readers, btod is given a length and returns the number of characters it used.
// Leading blanks count, so "  7x" gives 3: two blanks and the digit.
TEST_F(TextReaders, BtodReadsDecimalNumbers) {
  struct Case {
    const char* text;
    double value;
    short consumed;
  };
  // An exponent with no digits before it, as in "e5", is consumed and gives 0. With "abc" nothing
  // is consumed, so a caller has to look at the count to tell a missing number from a zero.
  const Case cases[] = {
      {"1.5e2", 150.0, 5}, {"-2.25", -2.25, 5}, {".5", 0.5, 2},     {"e5", 0.0, 2},
      {"  7x", 7.0, 3},    {"abc", 0.0, 0},     {"1e-3", 0.001, 4}, {"+3.", 3.0, 3},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that 0.0 is really stored even when no character was used.
    double value = -1;
    EXPECT_EQ(btod(c.text, short(std::string(c.text).size()), &value), c.consumed) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
  double value = 1;
  EXPECT_EQ(btod("-", 1, &value), 1);
  EXPECT_EQ(value, 0.0);
  // Negative zero compares equal to 0.0, so only the sign bit can tell the two apart.
  EXPECT_TRUE(std::signbit(value)) << "a lone minus gives negative zero";
}

TEST_F(TextReaders, IdentifiersAreCutButConsumedWhole) {
  // Longer than the word buffer can hold: the word is cut to 62 letters, but the cursor passes all
  // 70. If it stopped at the cut, the next reader would take the leftover letters for a new word.
  std::string text = std::string(70, 'a') + " rest";
  char* cursor = text.data();
  char word[kIdentifierLength + 1];
  ASSERT_TRUE(getid(&cursor, word, false));
  EXPECT_EQ(std::string(word), std::string(62, 'a'));
  EXPECT_EQ(cursor - text.data(), 70);

  std::string mixed = "ab_9Z";
  cursor = mixed.data();
  // The last argument asks for upper case. Digits and underscores pass through unchanged.
  ASSERT_TRUE(getid(&cursor, word, true));
  EXPECT_EQ(std::string(word), "AB_9Z");

  std::string digit = "9ab";
  cursor = digit.data();
  // A digit may stand inside a word but not begin one, and the refusal leaves the cursor where it
  // was.
  EXPECT_FALSE(getid(&cursor, word, false));
  EXPECT_EQ(cursor, digit.data());
}

TEST_F(TextReaders, HexBytesNeedTwoDigits) {
  std::string text = "aF7g";
  char* cursor = text.data();
  unsigned char value = 0;
  ASSERT_TRUE(gethexbyte(&cursor, &value));
  // The first digit is the high half: a is 10 and F is 15, so 10 * 16 + 15 = 175, and either
  // letter case will do.
  EXPECT_EQ(value, 0xAF);
  EXPECT_FALSE(gethexbyte(&cursor, &value)) << "7g is not a byte";
  // The 7 is not consumed on its own; the cursor stays just behind the last whole byte.
  EXPECT_EQ(cursor, text.data() + 2);
}

TEST_F(TextReaders, KeywordNumbersClampOnlyWithARange) {
  struct Case {
    const char* text;
    short min, max;
    short value;
  };
  // A minimum above the maximum, here 1 and 0, means that there is no range. With 0 to 10, 25
  // becomes 10 and -4 becomes 0; with 1 to 0, both 25 and -32767 are kept as written.
  const Case cases[] = {
      {"top 25", 0, 10, 10},
      {"top -4", 0, 10, 0},
      {"top 25", 1, 0, 25},
      {"top -32767", 1, 0, -32767},
  };
  for (const Case& c : cases) {
    std::string text = line(c.text);
    char* cursor = text.data();
    short value = 0;
    ASSERT_TRUE(kw_short(&cursor, "top", &value, c.min, c.max)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(*cursor, kScriptLineEnd) << "blanks after the number are skipped";
    // Clamping is silent: a value pulled into its range leaves no parse error.
    EXPECT_EQ(error(), 0);
  }
}

TEST_F(TextReaders, KeywordReadersRefuseBadLines) {
  struct Case {
    const char* text;
    short code;
    const char* found;
  };
  // The code depends on how far the reader got: no word at all, a word that is not the keyword, a
  // keyword with nothing after it, or a keyword followed by something that is no number. Only the
  // wrong word is kept as found.
  const Case cases[] = {
      {"left 5", kParseErrorWrongKeyword, "left"}, {"   ", kParseErrorKeywordMissing, ""},
      {"5", kParseErrorKeywordMissing, ""},        {"top", kParseErrorValueMissing, ""},
      {"top x", kParseErrorNotANumber, ""},
  };
  for (const Case& c : cases) {
    // Cleared for every case, or a reader that forgot to report would pass on the error of the
    // case before.
    reset_script_parse_error();
    std::string text = line(c.text);
    char* cursor = text.data();
    short value = 7;
    EXPECT_FALSE(kw_short(&cursor, "top", &value, 1, 0)) << c.text;
    EXPECT_EQ(error(), c.code) << c.text;
    EXPECT_TRUE(script_parse_error().abort);
    EXPECT_EQ(script_parse_error().found, c.found) << c.text;
    EXPECT_EQ(value, 7) << "nothing stored";
    EXPECT_EQ(cursor, text.data()) << "the cursor stays";
    // The expected keyword is recorded for the two keyword errors. Once the keyword has matched,
    // the trouble lies in the value and naming it would mislead.
    const bool namesKeyword = c.code == kParseErrorWrongKeyword || c.code == kParseErrorKeywordMissing;
    EXPECT_EQ(script_parse_error().expected, namesKeyword ? "top" : "") << c.text;
  }
}

TEST_F(TextReaders, OptionalKeywordPutsTheCursorBack) {
  std::string text = line("all_cpts size 5");
  char* cursor = text.data();
  // Another word in the place of an optional keyword is no error. The cursor goes back to its
  // start, so the caller can try the next keyword on the same word.
  EXPECT_FALSE(kw_optional(&cursor, "size"));
  EXPECT_EQ(error(), 0);
  EXPECT_EQ(cursor, text.data());
  EXPECT_TRUE(kw_optional(&cursor, "all_cpts"));
  // A match moves the cursor past the word, which is why size, refused above, is now found.
  EXPECT_TRUE(kw_optional(&cursor, "size"));

  std::string blank = line("  ");
  cursor = blank.data();
  EXPECT_FALSE(kw_optional(&cursor, "size"));
  EXPECT_EQ(error(), 0) << "the line end is no error";

  std::string number = line("5");
  cursor = number.data();
  EXPECT_FALSE(kw_optional(&cursor, "size"));
  // A digit cannot begin a keyword, so even an optional one reports an error here, unlike at the
  // line end.
  EXPECT_EQ(error(), kParseErrorKeywordMissing);
}

TEST_F(TextReaders, FixedPointValuesRoundAndClamp) {
  struct Case {
    const char* text;
    double min, max;
    std::int32_t value;
  };
  // Values are 16.16 fixed point, clamped and rounded to the nearest step: 0.5 * 65536 = 32768,
  // and 0.00001 * 65536 + 0.5 = 1.155 becomes 1. As with kw_short, 1 and 0 switch the range off,
  // so 120 stays 120.
  const Case cases[] = {
      {"0.5", 0, 1, 32768},
      {"1.25", 0, 1, 65536},
      {"-3", 0, 1, 0},
      {"0.00001", 0, 1, std::int32_t(0.00001 * 65536 + 0.5)},
      {"49.99", 0, 50, std::int32_t(49.99 * 65536 + 0.5)},
      {"120", 1, 0, 120 * 65536},
  };
  for (const Case& c : cases) {
    std::string text = line(c.text);
    char* cursor = text.data();
    std::int32_t value = 0;
    // With a null keyword the reader goes straight to the number.
    ASSERT_TRUE(kw_fixed(&cursor, nullptr, &value, c.min, c.max)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(TextReaders, FloatsAfterTheirKeywords) {
  std::string text = line("threshold 2.5 amount -1");
  char* cursor = text.data();
  float threshold = 0, amount = 0;
  // Both calls share one cursor, so amount is looked for where the threshold reader stopped. The
  // first value is clamped from 2.5 to 2, the second from -1 to 0.
  ASSERT_TRUE(kw_float(&cursor, "threshold", &threshold, -0.5f, 2.0f));
  ASSERT_TRUE(kw_float(&cursor, "amount", &amount, 0.0f, 10.0f));
  EXPECT_EQ(threshold, 2.0f);
  EXPECT_EQ(amount, 0.0f);
  EXPECT_TRUE(assure_eol(&cursor));
}

TEST_F(TextReaders, SizesOutsideTheirRangeAreRefusedNotClamped) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  // Both bounds are allowed: 65536 passes and 65537 does not. A size is refused where kw_short
  // would clamp it, and the output keeps its 0.
  const Case cases[] = {
      {"item_size 12", true, 12}, {"item_size 65536", true, 65536},  {"item_size 65537", false, 0},
      {"item_size -1", false, 0}, {"item_size 100000000", false, 0},
  };
  for (const Case& c : cases) {
    reset_script_parse_error();
    std::string text = line(c.text);
    char* cursor = text.data();
    std::int32_t value = 0;
    EXPECT_EQ(kw_long_within(&cursor, "item_size", &value, 0, 65536), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(error(), c.ok ? 0 : kParseErrorSizeOutOfRange) << c.text;
  }
}

TEST_F(TextReaders, QuotedStringsBecomeLengthPrefixed) {
  struct Case {
    const char* text;
    short code;
    const char* value;
  };
  // Blanks around the quotes are passed over. Text without an opening or a closing quote is a bad
  // string, while reaching the line end before any text is a missing one.
  const Case cases[] = {
      {"  \"Layer 1\"  ", 0, "Layer 1"},           {"\"\"", 0, ""},
      {"\"no end", kParseErrorBadString, nullptr}, {"", kParseErrorStringMissing, nullptr},
      {"Layer", kParseErrorBadString, nullptr},
  };
  for (const Case& c : cases) {
    reset_script_parse_error();
    std::string text = line(c.text);
    char* cursor = text.data();
    unsigned char dest[256] = {};
    EXPECT_EQ(input_qstring(&cursor, dest), c.code == 0) << c.text;
    EXPECT_EQ(error(), c.code) << c.text;
    if (c.value) {
      // The first byte holds the length, so the text begins at dest + 1 and its end is taken from
      // that byte, not from a zero.
      EXPECT_EQ(std::string(reinterpret_cast<char*>(dest + 1), dest[0]), c.value);
      EXPECT_EQ(*cursor, kScriptLineEnd);
    }
  }
  std::string longest = line("\"" + std::string(255, 'n') + "\"");
  char* cursor = longest.data();
  // One length byte and 255 characters fill this exactly; the 256 characters tried below would
  // overrun it if they were not refused.
  unsigned char dest[256];
  EXPECT_TRUE(input_qstring(&cursor, dest));
  EXPECT_EQ(dest[0], 255);
  std::string tooLong = line("\"" + std::string(256, 'n') + "\"");
  cursor = tooLong.data();
  EXPECT_FALSE(input_qstring(&cursor, dest)) << "a name must fit its length byte";
}

// The parameter token a line writes: header (token 5 or 6, the parameter, length) and the value.
Bytes parameter_token(std::uint16_t token, std::uint16_t parameter, std::int32_t value) {
  Bytes b{std::uint8_t(token >> 8), std::uint8_t(token), std::uint8_t(parameter >> 8),
          std::uint8_t(parameter)};
  // The length counts the 8 header bytes too: 8 + 4 for a long and 8 + 2 for a short.
  const std::uint32_t length = token == 5 ? 12 : 10;
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(length >> shift));
  const int bytes = token == 5 ? 4 : 2;
  // Most significant byte first. Going through an unsigned value gives a negative one its two's
  // complement bytes, so -12 as a short ends in FF F4.
  for (int i = bytes - 1; i >= 0; --i) b.push_back(std::uint8_t(std::uint32_t(value) >> (8 * i)));
  return b;
}

TEST_F(TextReaders, SliderLinesWriteTheirFixedValue) {
  struct Case {
    const char* text;
    SliderParameterType type;
    std::int32_t value;
    // What the whole-number conversion gives back for the stored value. It rounds, so 0.75 comes
    // back as 1 although 49152 was stored exactly.
    long printed;
  };
  const Case cases[] = {
      {"50 percent", kSliderPercent, 32768, 50},
      {"100 percent", kSliderPercent, 65536, 100},
      // 90 degrees is pi / 2 radians; the constant is 180 / pi in 16.16.
      {"90 degrees", kSliderDegrees, std::int32_t(std::trunc((90 << 16) / 3754925.0 * 65536.0)), 90},
      {"5", kSliderWhole, 5 * 65536, 5},
      {"0.75", kSliderDecimal, 49152, 1},
  };
  for (const Case& c : cases) {
    reset_script_parse_error();
    auto writer = open_memory_writer(false);
    std::string text = line(c.text);
    // Takes the whole line rather than a cursor: value, unit word and line end are all checked in
    // this one call, and then the token is written.
    ASSERT_TRUE(input_long_parameter(writer.get(), text.data(), 33, c.type)) << c.text;
    EXPECT_EQ(bytes_of(*writer), parameter_token(5, 33, c.value)) << c.text;
    EXPECT_EQ(slider_whole_from_value(c.value, c.type), c.printed) << c.text;
  }
  // 90 << 16 is 5898240; divided by 3754925 and multiplied by 65536 that is just over 102944, and
  // the fraction is dropped.
  EXPECT_EQ(slider_value_from_whole(90, kSliderDegrees), 102944) << "the worked value of a right angle";
}

TEST_F(TextReaders, BadParameterLinesWriteNothing) {
  struct Case {
    const char* text;
    SliderParameterType type;
    short code;
  };
  // The unit must match as a whole word, so "degree" is not taken for degrees. In "5 6" the value
  // itself is good and only the check for the line end fails.
  const Case cases[] = {
      {"", kSliderWhole, kParseErrorValueMissing},
      {"-5 percent", kSliderPercent, kParseErrorNegativePercent},
      {"5 degree", kSliderDegrees, kParseErrorWrongKeyword},
      {"five", kSliderDecimal, kParseErrorNotANumber},
      {"5 6", kSliderWhole, kParseErrorNotAtLineEnd},
      {"50", kSliderPercent, kParseErrorKeywordMissing},
  };
  for (const Case& c : cases) {
    reset_script_parse_error();
    auto writer = open_memory_writer(false);
    std::string text = line(c.text);
    EXPECT_FALSE(input_long_parameter(writer.get(), text.data(), 33, c.type)) << c.text;
    EXPECT_EQ(error(), c.code) << c.text;
    // The token may go out only after the whole line has been accepted; written any earlier, a bad
    // line would leave a stray parameter in the recording.
    EXPECT_TRUE(bytes_of(*writer).empty()) << c.text;
  }
}

TEST_F(TextReaders, CheckBoxAndShortLines) {
  struct Case {
    const char* text;
    bool checkbox;
    short code;
    short value;
  };
  // The check box words are case sensitive, and an empty line is reported as not being a check box
  // rather than as a missing value.
  const Case cases[] = {
      {"checked", true, 0, 1},
      {" unchecked ", true, 0, 0},
      {"Checked", true, kParseErrorNotCheckBox, 0},
      {"", true, kParseErrorNotCheckBox, 0},
      {"checked x", true, kParseErrorNotAtLineEnd, 0},
      {"-12", false, 0, -12},
      {"", false, kParseErrorNotANumber, 0},
      {"4 4", false, kParseErrorNotAtLineEnd, 0},
  };
  for (const Case& c : cases) {
    reset_script_parse_error();
    auto writer = open_memory_writer(false);
    std::string text = line(c.text);
    // The flag picks the reader and its parameter number, 126 or 74. Both write the same short
    // token, which is why one comparison below serves the two.
    const bool ok = c.checkbox ? input_checkbox(writer.get(), text.data(), 126)
                               : input_short_parameter(writer.get(), text.data(), 74);
    EXPECT_EQ(ok, c.code == 0) << c.text;
    EXPECT_EQ(error(), c.code) << c.text;
    EXPECT_EQ(bytes_of(*writer), ok ? parameter_token(6, c.checkbox ? 126 : 74, c.value) : Bytes{}) << c.text;
  }
}

// What the printers write, as the text readers read it back.
std::string printed(void (*print)()) {
  char* text = nullptr;
  std::size_t size = 0;
  // The printers write to whatever script_output_file() refers to, so a stream in memory stands in
  // for the file. The stream allocates the buffer, and the caller has to free it.
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  print();
  // Put back before the stream is closed, so that no printer can reach a closed file.
  script_output_file() = nullptr;
  // text and size are only sure to be up to date after a flush or a close, so the copy below has
  // to wait for this.
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

TEST_F(TextReaders, PrintedLinesReadBack) {
  // Any value other than 0 counts as checked, here 3.
  EXPECT_EQ(printed([] { output_check_box("auto_select_layer", 3); }), "auto_select_layer checked\n");
  EXPECT_EQ(printed([] { output_check_box("auto_select_layer", 0); }), "auto_select_layer unchecked\n");
  EXPECT_EQ(printed([] { output_popup("compositing_method", 12); }), "compositing_method 12\n");
  EXPECT_EQ(printed([] { output_slider_change("angle", 102944, kSliderDegrees); }), "angle 90 degrees\n");
  EXPECT_EQ(printed([] { output_slider_change("opacity", 32768, kSliderPercent); }), "opacity 50 percent\n");
  // 98304 / 65536 = 1.5, printed with five decimals and padded on the left with blanks.
  EXPECT_EQ(printed([] { output_slider_change("scale", 98304, kSliderDecimal); }), "scale    1.50000\n");
  // An unknown slider type prints nothing at all, not even the keyword, so no half line ends up in
  // the script.
  EXPECT_EQ(printed([] { output_slider_change("x", 1, SliderParameterType(9)); }), "");
}

}  // namespace
