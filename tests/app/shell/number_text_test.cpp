// Numbers as dialogs and labels show them: trailing zeros only after the
// separator, percentages padded to three characters, decimals by size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "app/dialogs/NumberText.h"

namespace {

// Runs with a given decimal separator and restores the user's afterwards.
class WithSeparator {
 public:
  // The member initializer reads decimal_point before the body changes it, so saved_ holds the
  // earlier separator, not the new one.
  explicit WithSeparator(char separator) : saved_(decimal_point) { SetDecimalSeparator(separator); }
  ~WithSeparator() { SetDecimalSeparator(saved_); }

 private:
  char saved_;
};

// Takes a const string for the tables and hands remove_trailing_zeros a writable copy, because
// that function edits its argument in place. Inputs must fit in 63 characters plus the terminator.
std::string Trimmed(const std::string& in) {
  char text[64];
  std::strcpy(text, in.c_str());
  remove_trailing_zeros(text);
  return text;
}

TEST(NumberText, TrailingZerosGoOnlyAfterTheSeparator) {
  // "0.0" loses its zero and then the bare separator, giving "0", while ".000" keeps the separator
  // as its only character. "1500" has no separator, so its zeros are part of the number and stay.
  struct Case {
    char separator;
    const char* in;
    const char* out;
  } cases[] = {
      {'.', "12.500", "12.5"}, {'.', "3.000", "3"},     {'.', "0", "0"},        {'.', "10", "10"},
      {'.', "100", "100"},     {'.', "0.0", "0"},       {'.', "-2.50", "-2.5"}, {'.', ".000", "."},
      {'.', "", ""},           {',', "12,500", "12,5"}, {',', "1500", "1500"},  {',', "7,00", "7"},
  };
  for (const Case& c : cases) {
    WithSeparator sep(c.separator);
    EXPECT_EQ(Trimmed(c.in), c.out) << c.in << " with '" << c.separator << "'";
  }
}

// Byte 0 holds the length and the text starts at byte 1, so the string is built from a count and
// needs no terminator.
std::string FromPascal(const unsigned char* p) {
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

TEST(NumberText, PercentagesArePaddedToThreeCharacters) {
  // Padding counts the sign but not the percent sign: 7 becomes two spaces, "7" and then "%",
  // while -42 already fills three places. Longer numbers such as -32768 are not cut.
  struct Case {
    short value;
    bool percent;
    const char* padded;
    const char* trimmed;
  } cases[] = {
      {7, true, "  7%", "7%"},
      {5, false, "  5", "5"},
      {-5, false, " -5", "-5"},
      {42, false, " 42", "42"},
      {-42, false, "-42", "-42"},
      {123, false, "123", "123"},
      {9999, true, "9999%", "9999%"},
      {-7, false, " -7", "-7"},
      {0, false, "  0", "0"},
      {-32768, false, "-32768", "-32768"},
      {32767, true, "32767%", "32767%"},
  };
  for (const Case& c : cases) {
    unsigned char out[256];
    percent_to_pstring(c.value, out, c.percent);
    EXPECT_EQ(FromPascal(out), c.padded) << c.value;
    percent_to_pstring_trimmed(c.value, out, c.percent);
    EXPECT_EQ(FromPascal(out), c.trimmed) << c.value;
  }
}

TEST(NumberText, FloatPercentagesTakeDecimalsBySize) {
  // 250.25 gets one decimal and 0.125 gets two. Both are exact ties in binary and round to the
  // even digit, giving 250.2 and 0.12. 999.96 rounds up to 1000.0, whose decimal is then trimmed.
  struct Case {
    char separator;
    double value;
    bool percent;
    const char* out;
  } cases[] = {
      {'.', 12.5, false, "12.5"},   {',', 12.5, false, "12,5"}, {',', 1500, false, "1500"},
      {'.', 999.96, true, "1000%"}, {'.', 100, false, "100"},   {'.', 250.25, false, "250.2"},
      {'.', 0.125, true, "0.12%"},  {'.', 3, false, "3"},       {'.', 1000, true, "1000%"},
      {'.', 0, false, "0"},
  };
  for (const Case& c : cases) {
    WithSeparator sep(c.separator);
    char out[32];
    float_percent_to_cstring_trimmed(c.value, out, c.percent);
    EXPECT_STREQ(out, c.out) << c.value;
  }
}

TEST(NumberText, ExtremeFloatPercentagesStayWithinThirtyTwoBytes) {
  for (double value :
       {1e300, -1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    char out[40];
    // The pattern fills eight guard bytes past the 32 the function may use, so a write beyond them
    // shows up in the loop below.
    std::memset(out, 0x5A, sizeof out);
    float_percent_to_cstring_trimmed(value, out, true);
    EXPECT_LT(std::strlen(out), 32u) << value;
    for (int i = 32; i < 40; ++i) EXPECT_EQ(out[i], 0x5A) << value;
  }
}

TEST(NumberText, InsertingInFront) {
  // The steps build on one another in the same buffer. The count in strntac is an upper limit: 2
  // takes "ab" from "abcdef", and 5 takes just the single "x".
  char text[32] = "mm";
  strtac(text, "12 ");
  EXPECT_STREQ(text, "12 mm");
  strntac(text, "abcdef", 2);
  EXPECT_STREQ(text, "ab12 mm");
  strntac(text, "x", 5);
  EXPECT_STREQ(text, "xab12 mm");
  strtac(text, "");
  EXPECT_STREQ(text, "xab12 mm");
}

class RecordingItem : public EditTextItem {
 public:
  std::string text() const override { return text_; }
  void setText(const std::string& text) override { text_ = text; }
  void selectAll() override {}
  std::string text_;
};

TEST(NumberText, FieldWritersFormatAndClean) {
  WithSeparator sep(',');
  RecordingItem item;
  // The lambdas capture nothing, so they convert to plain function pointers. A precision of 99 is
  // held to 15 decimals and -3 counts as 0. With no decimals, 2.5 is a tie and goes to the even 2.
  struct Case {
    const char* what;
    void (*write)(EditTextItem&);
    const char* out;
  } cases[] = {
      {"precision 3", [](EditTextItem& i) { PutDoubleITextPrec(i, 3.14159, 3); }, "3,142"},
      {"precision 0", [](EditTextItem& i) { PutDoubleITextPrec(i, 2.5, 0); }, "2"},
      {"wide value", [](EditTextItem& i) { PutDoubleITextPrec(i, 12345678.5, 1); }, "12345678,5"},
      {"float", [](EditTextItem& i) { PutFloatIText(i, 1.5, 2); }, "1,50"},
      {"precision held", [](EditTextItem& i) { PutFloatIText(i, 1.0, 99); }, "1,000000000000000"},
      {"negative precision", [](EditTextItem& i) { PutFloatIText(i, 1.25, -3); }, "1"},
      {"short", [](EditTextItem& i) { PutShortIText(i, -32768); }, "-32768"},
  };
  for (const Case& c : cases) {
    c.write(item);
    EXPECT_EQ(item.text_, c.out) << c.what;
  }
}

}  // namespace
