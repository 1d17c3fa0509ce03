// The value texts of a variant: each vocabulary's words, the number, colour, type-code and hex
// readers with the message codes they report.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brushlibrary/files/BrushValueTexts.h"
#include "brushlibrary/files/BrushVocabularies.h"
#include "brushlibrary/files/NumberTexts.h"
#include "scripting/sessions/SessionChannel.h"

namespace {

// Keeps every message code a reader reports.
struct CodeRecorder : BrushValueTexts {
  std::vector<int> codes;
  // The readers report through this virtual call, so overriding it lets a test compare the exact
  // codes and their order.
  void error(int code) override { codes.push_back(code); }
};

using Codes = std::vector<int>;

// One enumeration's writer and reader over a wide value, to walk them all from one table.
struct EnumTexts {
  const Vocabulary* vocabulary;
  std::function<std::string(int32_t)> write;
  std::function<bool(CodeRecorder&, const char*, int32_t&)> read;
};

// T is deduced from both the writer and the reader, so a pair that disagrees on the field type
// does not compile. The lambdas widen the field to 32 bits, which lets fields of different widths
// share one table.
template <typename T>
EnumTexts enum_texts(const Vocabulary& vocabulary, char* (*write)(T, ValueText&),
                     bool (BrushValueTexts::*read)(const char*, T&)) {
  return {&vocabulary,
          [write](int32_t v) {
            // The writer's result is copied into a string before the local buffer goes out of
            // scope.
            ValueText buffer;
            return std::string(write(T(v), buffer));
          },
          [read](CodeRecorder& r, const char* text, int32_t& v) {
            // The field starts with the caller's value and is copied back whatever the result, so
            // a reader that leaves its field alone also leaves v alone. The value must fit T for
            // this to hold.
            T field = T(v);
            const bool ok = (r.*read)(text, field);
            v = field;
            return ok;
          }};
}

std::vector<EnumTexts> all_enums() {
  using B = BrushValueTexts;
  // The order matters: AnUnknownWordLeavesTheFieldAsItWas matches its list of codes to these
  // entries by position.
  return {
      enum_texts(kDabTypes, &B::format_dab_type, &B::string_to_dab_type),
      enum_texts(kBrushSources, &B::format_brush_source, &B::string_to_brush_source),
      enum_texts(kStrokeTypes, &B::format_stroke_type, &B::string_to_stroke_type),
      enum_texts(kPenTypes, &B::format_pen_type, &B::string_to_pen_type),
      enum_texts(kLiquidInkTypes, &B::format_liquid_ink_type, &B::string_to_liquid_ink_type),
      enum_texts(kProfiles, &B::format_profile, &B::string_to_profile),
      enum_texts(kZDrawingTypes, &B::format_z_drawing_type, &B::string_to_z_drawing_type),
      enum_texts(kColorVariabilityTypes, &B::format_color_variability_type,
                 &B::string_to_color_variability_type),
      enum_texts(kAnimators, &B::format_animator, &B::string_to_animator),
      enum_texts(kCloneTypes, &B::format_clone_type, &B::string_to_clone_type),
  };
}

struct FlagTexts {
  const FlagSet* set;
  std::function<std::string(uint32_t)> write;
  std::function<bool(CodeRecorder&, const char*, uint32_t&)> read;
};

// The counterpart of enum_texts for flag sets, with unsigned values so that the top bit of a
// 32-bit set survives the widening.
template <typename T>
FlagTexts flag_texts(const FlagSet& set, char* (*write)(T, ValueText&),
                     bool (BrushValueTexts::*read)(const char*, T&)) {
  return {&set,
          [write](uint32_t v) {
            ValueText buffer;
            return std::string(write(T(v), buffer));
          },
          [read](CodeRecorder& r, const char* text, uint32_t& v) {
            T field = T(v);
            const bool ok = (r.*read)(text, field);
            v = field;
            return ok;
          }};
}

std::vector<FlagTexts> all_flag_sets() {
  using B = BrushValueTexts;
  return {
      flag_texts(kDabFlags, &B::format_dab_flags, &B::string_to_dab_flags),
      flag_texts(kBehaviorFlags, &B::format_behavior_flags, &B::string_to_behavior_flags),
      flag_texts(kPenControlFlags, &B::format_pen_control_flags, &B::string_to_pen_control_flags),
      flag_texts(kZDrawingMask, &B::format_z_drawing_mask, &B::string_to_z_drawing_mask),
      flag_texts(kCloneFlags, &B::format_clone_flags, &B::string_to_clone_flags),
      flag_texts(kBrushControlFlags, &B::format_brush_control_flags, &B::string_to_brush_control_flags),
      flag_texts(kBrushControlFlags2, &B::format_brush_control_flags2, &B::string_to_brush_control_flags2),
  };
}

TEST(BrushValueTexts, EveryEnumerationRoundTripsFromItsTable) {
  const std::vector<EnumTexts> enums = all_enums();
  // A vocabulary added to the library's list but not to all_enums makes the counts differ, so it
  // cannot go untested unnoticed.
  ASSERT_EQ(enums.size(), std::size(kAllVocabularies));
  for (const EnumTexts& e : enums) {
    for (const ValueWord& w : e.vocabulary->words) {
      SCOPED_TRACE(std::string(e.vocabulary->attribute) + " " + w.word);
      EXPECT_EQ(e.write(w.value), w.word);
      CodeRecorder r;
      // The start value differs from the word's own value, so a reader that reports success
      // without storing anything is caught.
      int32_t value = -1;
      EXPECT_TRUE(e.read(r, w.word, value));
      EXPECT_EQ(value, w.value);
      EXPECT_EQ(r.codes, Codes{});
    }
  }
}

TEST(BrushValueTexts, AnUnknownWordLeavesTheFieldAsItWas) {
  // Every enumeration answers false with its code, and never leaves a value outside its range.
  const int codes[] = {17, 20, 23, 26, 27, 32, 33, 36, 37, 38};
  const std::vector<EnumTexts> enums = all_enums();
  for (size_t i = 0; i < enums.size(); ++i) {
    SCOPED_TRACE(enums[i].vocabulary->attribute);
    CodeRecorder r;
    // The field starts inside its range and must come back unchanged, so a failed read cannot
    // leave a value the vocabulary does not know.
    int32_t value = enums[i].vocabulary->first;
    EXPECT_FALSE(enums[i].read(r, "circular", value));  // letter case counts
    EXPECT_EQ(value, enums[i].vocabulary->first);
    EXPECT_EQ(r.codes, Codes{codes[i]});
  }
}

TEST(BrushValueTexts, ValuesWithoutAWord) {
  // Writers accept values that have no word. Pen types are written as a plug-in number counted
  // from 100 and stroke types from 10, so pen 142 gives Plugin-42 and stroke 4 gives Plugin--6.
  // Several values may share one text, and then reading does not return the value written: liquid
  // ink 12 is written as InkPlusColor and read as 1.
  struct Case {
    const Vocabulary* vocabulary;
    int32_t value;
    const char* text;
    bool reads;
    int32_t read_as;  // or the code when it doesn't read
  } cases[] = {
      {&kDabTypes, 25, "", true, 24},  // both 24 and 25 are written empty
      {&kDabTypes, 24, "", true, 24},
      {&kDabTypes, 27, "", true, 24},
      {&kPenTypes, 100, "Plugin-0", true, 100},
      {&kPenTypes, 142, "Plugin-42", true, 142},
      {&kPenTypes, 0, "Plugin--100", false, 24},
      {&kPenTypes, 5, "Plugin--95", true, 5},  // found by the range's own texts
      {&kStrokeTypes, 12, "Plugin-2", true, 12},
      {&kStrokeTypes, 110, "Plugin-100", true, 110},
      {&kStrokeTypes, 4, "Plugin--6", false, 21},
      {&kLiquidInkTypes, 0, "InkPlusColor", true, 1},
      {&kLiquidInkTypes, 12, "InkPlusColor", true, 1},
      {&kAnimators, 0, "None", true, 1},
      {&kAnimators, -3, "None", true, 1},
      {&kProfiles, 0, "", false, 32},
      {&kCloneTypes, 9, "", false, 38},
  };
  const std::vector<EnumTexts> enums = all_enums();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vocabulary->attribute) + " " + std::to_string(c.value));
    // The entry is found by the vocabulary's address, so the cases must name the same objects that
    // all_enums refers to.
    const EnumTexts& e = *std::find_if(enums.begin(), enums.end(),
                                       [&](const EnumTexts& t) { return t.vocabulary == c.vocabulary; });
    EXPECT_EQ(e.write(c.value), c.text);
    CodeRecorder r;
    int32_t value = 7;  // fits every field type
    EXPECT_EQ(e.read(r, c.text, value), c.reads);
    if (c.reads) {
      EXPECT_EQ(value, c.read_as);
      EXPECT_EQ(r.codes, Codes{});
    } else {
      // The 7 set before the call is still there: a rejected text reports its code and stores
      // nothing.
      EXPECT_EQ(value, 7);
      EXPECT_EQ(r.codes, Codes{c.read_as});
    }
  }
}

TEST(BrushValueTexts, PluginNumbers) {
  // The number after the prefix is added to 10 for strokes and to 100 for pens, so Plugin-100
  // gives 110 and 200. Numbers above 100 report 22 or 25, a tail that is not all digits 21 or 24,
  // and a text without the exact prefix 23 or 26. The twenty-digit number must be seen as too
  // large and not wrap into range.
  struct Case {
    const char* text;
    bool stroke_reads;
    int16_t stroke;  // or its code
    bool pen_reads;
    int16_t pen;
  } cases[] = {
      {"Plugin-", true, 10, true, 100},  // no digits: plug-in 0
      {"Plugin-100", true, 110, true, 200},
      {"Plugin-101", false, 22, false, 25},
      {"Plugin-99999999999999999999", false, 22, false, 25},
      {"Plugin-3x", false, 21, false, 24},
      {"Plugin-+3", false, 21, false, 24},
      {"plugin-3", false, 23, false, 26},
      {"Plug", false, 23, false, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CodeRecorder r;
    int16_t stroke = -1, pen = -1;
    EXPECT_EQ(r.string_to_stroke_type(c.text, stroke), c.stroke_reads);
    EXPECT_EQ(r.string_to_pen_type(c.text, pen), c.pen_reads);
    // Both readers share one recorder and the stroke reader runs first, so its code comes first
    // when both fail.
    const Codes expected_codes = [&] {
      Codes k;
      if (!c.stroke_reads) k.push_back(c.stroke);
      if (!c.pen_reads) k.push_back(c.pen);
      return k;
    }();
    EXPECT_EQ(r.codes, expected_codes);
    EXPECT_EQ(stroke, c.stroke_reads ? c.stroke : -1);
    EXPECT_EQ(pen, c.pen_reads ? c.pen : -1);
  }
}

TEST(BrushValueTexts, EveryFlagSetRoundTripsFromItsTable) {
  const std::vector<FlagTexts> sets = all_flag_sets();
  // As with the enumerations, this catches a flag set missing from all_flag_sets.
  ASSERT_EQ(sets.size(), std::size(kAllFlagSets));
  for (const FlagTexts& s : sets) {
    SCOPED_TRACE(s.set->attribute);
    uint32_t all = 0;
    std::string all_text;
    for (const FlagWord& f : s.set->words) {
      EXPECT_EQ(s.write(f.bit), f.word);
      CodeRecorder r;
      uint32_t value = 0;
      EXPECT_TRUE(s.read(r, f.word, value));
      EXPECT_EQ(value, f.bit) << f.word;
      all |= f.bit;
      // Builds the text expected for all flags together by joining the words with a bar in table
      // order.
      all_text += (all_text.empty() ? "" : "|") + std::string(f.word);
    }
    EXPECT_EQ(s.write(all), all_text);  // the table's order is the writer's
    CodeRecorder r;
    uint32_t value = 0;
    EXPECT_TRUE(s.read(r, all_text.c_str(), value));
    EXPECT_EQ(value, all);
    EXPECT_EQ(s.write(0), "");
    // value still holds every flag from the read before, so the 0 afterwards shows that an empty
    // text clears the field and counts as a success.
    EXPECT_TRUE(s.read(r, "", value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(r.codes, Codes{});
  }
}

TEST(BrushValueTexts, FlagSetTexts) {
  // Two kinds of error are told apart. An unknown word reports 28 and is skipped while the rest
  // still counts: Grain is 0x1 and FullEdge 0x20, so the first case gives 0x21. A wrong or
  // misplaced separator reports 29 and rejects the whole text. One bar at the end is accepted, but
  // a leading or doubled bar is not.
  struct Case {
    const char* text;
    bool reads;
    uint32_t value;
    Codes codes;
  } cases[] = {
      {"Grain|Bogus|FullEdge", true, 0x21, {28}},
      {"Grain,FullEdge", false, 0, {29}},
      {"Grain|", true, 0x1, {}},
      {"|Grain", false, 0, {29}},
      {"Grain||FullEdge", false, 0, {29}},
      {"Grain FullEdge", false, 0, {29}},
      {"grain", true, 0, {28}},
      {"Bogus|Rank1-Invert", true, 0, {28, 28}},
      {"MultiColorBrush|Grain", true, 0x200001, {}},  // read in any order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CodeRecorder r;
    uint32_t value = 0xDEAD;
    EXPECT_EQ(r.string_to_behavior_flags(c.text, value), c.reads);
    // The odd start value separates a rejected text, which keeps it, from an accepted text without
    // known words, which stores 0.
    EXPECT_EQ(value, c.reads ? c.value : 0xDEADu);
    EXPECT_EQ(r.codes, c.codes);
  }
  ValueText buffer;
  EXPECT_STREQ(BrushValueTexts::format_behavior_flags(0x200001, buffer), "Grain|MultiColorBrush");
  // Three bits are set but two words come out, so a bit without a word of its own adds nothing to
  // the text.
  EXPECT_STREQ(BrushValueTexts::format_brush_control_flags2(0x80000201, buffer), "Size|AitbrushFlow");
  EXPECT_STREQ(BrushValueTexts::format_pen_control_flags(0x303, buffer),
               "PluginFloater|PluginBrush|SaveColors|CurrentVariant");

  CodeRecorder r;
  // The start value 9 shares no bit with 4, so the result 4 shows that the reader replaces the
  // field and does not add to it; adding would give 13.
  uint8_t clone_flags = 9;
  EXPECT_TRUE(r.string_to_clone_flags("Clone4PtTiling", clone_flags));
  EXPECT_EQ(clone_flags, 4);
  EXPECT_TRUE(r.string_to_clone_flags("", clone_flags));
  EXPECT_EQ(clone_flags, 0);
  uint16_t mask = 0;
  EXPECT_FALSE(r.string_to_z_drawing_mask("DrawColor;", mask));
  // This recorder also served the two clone flag reads above, so the single code shows that they
  // reported nothing.
  EXPECT_EQ(r.codes, Codes{35});
}

TEST(BrushValueTexts, FloatTexts) {
  // Code 51 marks a text that is not a number in the accepted form, and 50 a number out of range.
  // Exponents of 35 are accepted and those of 36 or -36 are refused, but the value has a limit
  // too: 9999e35 has an allowed exponent and is still too large for a float. Surrounding spaces
  // and a leading plus are errors.
  struct Case {
    const char* text;
    bool degrees;
    float value;  // NAN: rejected
    int code;
  } cases[] = {
      {"1.5e-2", false, 0.015f, 0},
      {"1e2", false, 100.0f, 0},  // the exponent's sign counts
      {"2.5E3", false, 2500.0f, 0},
      {"-0.25", false, -0.25f, 0},
      {"7.", false, 7.0f, 0},
      {".5", false, 0.5f, 0},
      {"90", true, 1.5707963f, 0},
      {"1e35", false, 1e35f, 0},
      {"--1", false, NAN, 51},
      {"1-", false, NAN, 51},
      {"1.2.3", false, NAN, 51},
      {"1e3.5", false, NAN, 51},
      {"e5", false, NAN, 51},
      {"1e", false, NAN, 51},
      {"1e-", false, NAN, 51},
      {"-", false, NAN, 51},
      {"", false, NAN, 51},
      {"1 ", false, NAN, 51},
      {"+1", false, NAN, 51},
      {"1e36", false, NAN, 50},
      {"1e-36", false, NAN, 50},
      // Past the float range: it used to read as infinity.
      {"1000000000000000000000000000000000000000", false, NAN, 50},
      {"-999e36", false, NAN, 50},
      {"9999e35", false, NAN, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CodeRecorder r;
    float value = 42;
    // NAN compares unequal even to itself, so the rejected cases have to be recognised with isnan.
    const bool reads = !std::isnan(c.value);
    EXPECT_EQ(r.string_to_float(c.text, value, c.degrees), reads);
    if (reads) {
      EXPECT_FLOAT_EQ(value, c.value);
      EXPECT_EQ(r.codes, Codes{});
    } else {
      EXPECT_EQ(value, 42);
      EXPECT_EQ(r.codes, Codes{c.code});
    }
    // The shared reader agrees, without messages and degrees.
    float shared = 42;
    EXPECT_EQ(string_to_float(shared, c.text), reads);
    // The degrees case is left out because the shared reader returns 90 there, while the member
    // has turned it into radians, about 1.5708.
    if (reads && !c.degrees) {
      EXPECT_EQ(shared, value);
    }
  }
}

TEST(BrushValueTexts, FormatFloat) {
  // The printed text is trimmed on both sides. Padding in front goes, so %6.1f of 5 gives 5.0, and
  // closing zeros go until one digit is left after the point, so 12.000 becomes 12.0. Without a
  // point nothing is trimmed, or 300 would turn into 3, and a text with an exponent keeps its
  // zeros.
  struct Case {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"%6.1f", 5, "5.0"},  {"%5.3f", 0.1, "0.1"},       {"%.3f", 0.5, "0.5"},
      {"%.3f", 12, "12.0"}, {"%.3f", 1.234, "1.234"},    {"%f", -2.5, "-2.5"},
      {"%.0f", 300, "300"}, {"%e", 1.5, "1.500000e+00"}, {"%8.2f", 100, "100.0"},
  };
  for (const Case& c : cases) {
    ValueText buffer;
    EXPECT_STREQ(format_float(c.value, c.format, buffer), c.text) << c.format << " " << c.value;
  }
}

TEST(BrushValueTexts, ShortTexts) {
  // The two ends of the 16-bit range are accepted and one step beyond either reports 52. Code 53
  // stands for a malformed text, including a lone minus, a space or a leading plus. The
  // twenty-digit number must report 52, so the overflow has to be noticed while the digits are
  // read.
  struct Case {
    const char* text;
    bool reads;
    int value;  // or its code
  } cases[] = {
      {"-32768", true, -32768},
      {"32767", true, 32767},
      {"0", true, 0},
      {"-0", true, 0},
      {"32768", false, 52},
      {"-32769", false, 52},
      {"99999999999999999999", false, 52},
      {"12a", false, 53},
      {"--1", false, 53},
      {"1-", false, 53},
      {"-", false, 53},
      {"", false, 53},
      {" 1", false, 53},
      {"+1", false, 53},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CodeRecorder r;
    int16_t value = 77;
    EXPECT_EQ(r.string_to_short(c.text, value), c.reads);
    // 77 is what the field held before the call and what it must still hold after a rejected text.
    EXPECT_EQ(value, c.reads ? c.value : 77);
    EXPECT_EQ(r.codes, c.reads ? Codes{} : Codes{c.value});
  }
}

TEST(BrushValueTexts, TruthTexts) {
  ValueText buffer;
  EXPECT_STREQ(format_bool(true, buffer), "True");
  EXPECT_STREQ(format_bool(false, buffer), "False");
  CodeRecorder r;
  bool value = false;
  EXPECT_TRUE(r.string_to_bool("True", value));
  EXPECT_TRUE(value);
  EXPECT_TRUE(r.string_to_bool("False", value));
  EXPECT_FALSE(value);
  // The field is set to true so that a reader storing false for a text it rejects would be noticed
  // below.
  value = true;
  for (const char* text : {"true", "1", "", "True "}) EXPECT_FALSE(r.string_to_bool(text, value)) << text;
  EXPECT_TRUE(value);
  EXPECT_EQ(r.codes, (Codes{5, 5, 5, 5}));
}

TEST(BrushValueTexts, ColorTexts) {
  ValueText buffer;
  EXPECT_STREQ(BrushValueTexts::format_color(0x00FF0080, buffer), "(255,0,128)");
  // The colour is held as red, green and blue from the third byte down, and the top byte, here
  // 0xAB, is left out of the text.
  EXPECT_STREQ(BrushValueTexts::format_color(0xAB010203, buffer), "(1,2,3)");
  // Exactly three numbers up to 255 are needed, with commas between them, brackets around them and
  // nothing else. Leading zeros are allowed, so 007 reads as 7. Every rejected form reports the
  // same code, 49.
  struct Case {
    const char* text;
    bool reads;
    uint32_t value;
  } cases[] = {
      {"(255,0,128)", true, 0x00FF0080},
      {"(0,0,0)", true, 0},
      {"(007,8,9)", true, 0x070809},
      {"( 255,0,128)", false, 0},
      {"(256,0,0)", false, 0},
      {"(1,2)", false, 0},
      {"(1,2,3", false, 0},
      {"(1,2,3) ", false, 0},
      {"(1,,3)", false, 0},
      {"", false, 0},
      {"(", false, 0},
      {"(1,2,99999999999999999999)", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CodeRecorder r;
    uint32_t value = 0x123456;
    EXPECT_EQ(r.string_to_color(c.text, value), c.reads);
    EXPECT_EQ(value, c.reads ? c.value : 0x123456u);
    EXPECT_EQ(r.codes, c.reads ? Codes{} : Codes{49});
  }
}

TEST(BrushValueTexts, TypeCodes) {
  ValueText buffer;
  EXPECT_STREQ(BrushValueTexts::format_res_type(four_char_code("ABCD"), buffer), "ABCD");
  // The bytes 0x00 and 0x7F cannot be printed and each becomes a space, so the text keeps its four
  // characters.
  EXPECT_STREQ(BrushValueTexts::format_res_type(0x41007F42, buffer), "A  B");
  // Quotation marks and backslashes are written as they are: the XML writer escapes the text.
  EXPECT_STREQ(BrushValueTexts::format_res_type(four_char_code("a\"\\'"), buffer), "a\"\\'");
  // A text must come to four characters once escapes are undone: eight backslashes pair up into
  // four. Too few characters or one that cannot be printed reports 43, too many 44. In ab\cd the
  // backslash counts as a character of its own, which makes five. The 0xE9 literal is split
  // because C is a hexadecimal digit and would otherwise join the escape.
  struct Case {
    const char* text;
    bool reads;
    uint32_t value;  // or its code
  } cases[] = {
      {"ABCD", true, four_char_code("ABCD")},
      {"a\"\\'", true, four_char_code("a\"\\'")},
      {"a\\\"\\\\\\'", true, four_char_code("a\"\\'")},  // an older file's escapes
      {"\\\\\\\\\\\\\\\\", true, four_char_code("\\\\\\\\")},
      {"ab\\c", true, four_char_code("ab\\c")},
      {"ab\\cd", false, 44},  // a backslash before another character stands for itself
      {"AB", false, 43},
      {"", false, 43},
      {"ABCDE", false, 44},
      {"AB\tC", false, 43},
      {"AB\xE9"
       "C",
       false, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CodeRecorder r;
    uint32_t value = 1;
    EXPECT_EQ(r.string_to_res_type(c.text, value), c.reads);
    EXPECT_EQ(value, c.reads ? c.value : 1u);
    EXPECT_EQ(r.codes, c.reads ? Codes{} : Codes{int(c.value)});
  }
}

TEST(BrushValueTexts, HexData) {
  unsigned char data[kPrivateDataSize];
  // The formula gives 5, 42 and 79 for the first three bytes, which are the digits 05, 2A and 4F
  // expected below.
  for (int i = 0; i < kPrivateDataSize; ++i) data[i] = uint8_t(i * 37 + 5);
  ValueText buffer;
  const std::string text = BrushValueTexts::format_hex_data(data, buffer);
  // Two digits per byte make 88 characters for 44 bytes.
  ASSERT_EQ(text.size(), 88u);
  EXPECT_EQ(text.substr(0, 6), "052A4F");
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);

  CodeRecorder r;
  unsigned char read[kPrivateDataSize] = {};
  EXPECT_TRUE(r.string_to_hex_data(text.c_str(), read));
  EXPECT_EQ(std::memcmp(read, data, sizeof data), 0);

  // Code 41 means that something other than an upper case hexadecimal digit, the end of the text
  // included, stands where a digit is due. Code 42 means that text is left over after the last
  // byte.
  struct Case {
    std::string text;
    int code;
  } cases[] = {
      {text.substr(0, 87), 41},                                      // the end of the text among the digits
      {text + "0", 42},           {std::string(87, '0') + "a", 41},  // lower case is not a digit
      {"G" + text.substr(1), 41}, {"", 41},
  };
  for (const Case& c : cases) {
    CodeRecorder bad;
    unsigned char kept[kPrivateDataSize];
    std::memset(kept, 0xEE, sizeof kept);
    EXPECT_FALSE(bad.string_to_hex_data(c.text.c_str(), kept)) << c.text;
    EXPECT_EQ(bad.codes, Codes{c.code}) << c.text;
    // The first byte survives even when the fault is in the last digit or behind it, so the reader
    // must not store bytes into the caller's block before the whole text has passed.
    EXPECT_EQ(kept[0], 0xEE) << c.text;
  }
}

TEST(BrushValueTexts, PascalStrings) {
  // The literal is split after the length byte because C is a hexadecimal digit and would be taken
  // into the escape.
  const unsigned char name[] =
      "\x05"
      "Chalk";
  const unsigned char empty[] = "\x00";
  ValueText buffer;
  EXPECT_STREQ(format_pascal_string(name, buffer), "Chalk");
  EXPECT_STREQ(format_pascal_string(empty, buffer), "");
  // 255 is the largest length the leading byte can hold, and the buffer needs one more place for
  // the terminator.
  unsigned char longest[256];
  longest[0] = 255;
  std::memset(longest + 1, 'x', 255);
  EXPECT_EQ(std::strlen(format_pascal_string(longest, buffer)), 255u);
}

// Every prefix of sound texts, each in a block of its own size, so that the sanitizer catches a
// reader that looks past the end of its text.
TEST(BrushValueTexts, ReadersStopAtTheEndOfTheirText) {
  // 88 digits make a complete hex text, so the hex reader is also taken through to its end and not
  // just to an early error.
  const std::string hex(88, 'A');
  const std::string texts[] = {"(255,0,128)",  "Plugin-42",    "Grain|FullEdge",
                               "a\\\"\\\\\\'", "-1.5e-2",      "-32768",
                               "True",         "InkPlusColor", hex};
  for (const std::string& full : texts) {
    for (size_t n = 0; n <= full.size(); ++n) {
      // The block holds the prefix and its terminator and nothing more, so reading one character
      // further leaves the allocation. In a larger buffer the same mistake would go unseen.
      const std::unique_ptr<char[]> text(new char[n + 1]);
      std::memcpy(text.get(), full.data(), n);
      text[n] = '\0';
      CodeRecorder r;
      int32_t i32 = 0;
      int16_t i16 = 0;
      uint32_t u32 = 0;
      float f = 0;
      bool b = false;
      unsigned char data[kPrivateDataSize];
      // Each reader gets each text, including those meant for another reader. The results are
      // ignored, since many prefixes are valid and many are not; what counts is that no reader
      // leaves the block.
      r.string_to_color(text.get(), u32);
      r.string_to_pen_type(text.get(), i16);
      r.string_to_stroke_type(text.get(), i16);
      r.string_to_behavior_flags(text.get(), u32);
      r.string_to_res_type(text.get(), u32);
      r.string_to_float(text.get(), f);
      r.string_to_short(text.get(), i16);
      r.string_to_bool(text.get(), b);
      r.string_to_dab_type(text.get(), i32);
      r.string_to_hex_data(text.get(), data);
    }
  }
}

}  // namespace
