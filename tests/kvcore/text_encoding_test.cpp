// Conversions between the text encodings.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <iconv.h>

#include "kvcore/strings/KVTextEncoding.h"

namespace {

TEST(TextEncoding, EveryMacRomanByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  for (KVTextEncoding via : {KVTextEncoding::kUTF8, KVTextEncoding::kUTF16, KVTextEncoding::kUTF32}) {
    std::string there, back;
    ASSERT_TRUE(KVConvertText(all, KVTextEncoding::kMacRoman, via, there));
    ASSERT_TRUE(KVConvertText(there, via, KVTextEncoding::kMacRoman, back));
    EXPECT_EQ(back, all);
  }
}

// Plain ASCII is its own conversion only where both encodings agree on it: Shift JIS has a yen
// sign and an overline where ASCII has a backslash and a tilde.
TEST(TextEncoding, AsciiTextConvertsAsEachEncodingHasIt) {
  struct Case {
    std::string in;
    KVTextEncoding from;
    KVTextEncoding to;
    std::string out;
  };
  Case const cases[] = {
      {"a\\~b", KVTextEncoding::kUTF8, KVTextEncoding::kMacRoman, "a\\~b"},
      {"a\\~b", KVTextEncoding::kMacRoman, KVTextEncoding::kUTF8, "a\\~b"},
      {std::string("a\0b", 3), KVTextEncoding::kUTF8, KVTextEncoding::kMacRoman, std::string("a\0b", 3)},
      {"a\\~b", KVTextEncoding::kShiftJIS, KVTextEncoding::kUTF8,
       "a\xC2\xA5\xE2\x80\xBE"
       "b"},
      {"caf\xC3\xA9", KVTextEncoding::kUTF8, KVTextEncoding::kMacRoman, "caf\x8E"},
      {"caf\x8E", KVTextEncoding::kMacRoman, KVTextEncoding::kUTF8, "caf\xC3\xA9"},
      {"ab", KVTextEncoding::kUTF8, KVTextEncoding::kUTF16, std::string("a\0b\0", 4)},
  };
  for (Case const& c : cases) {
    std::string out;
    EXPECT_TRUE(KVConvertText(c.in, c.from, c.to, out)) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(TextEncoding, MalformedOrUnrepresentableInputFailsWhole) {
  struct Case {
    std::string in;
    KVTextEncoding from;
    KVTextEncoding to;
  };
  Case const cases[] = {
      {"ok\xFF", KVTextEncoding::kUTF8, KVTextEncoding::kUTF16},
      {"ok\xC3", KVTextEncoding::kUTF8, KVTextEncoding::kMacRoman},                 // cut short
      {"\xE6\x97\xA5", KVTextEncoding::kUTF8, KVTextEncoding::kMacRoman},           // no such character
      {std::string("\x00\xD8", 2), KVTextEncoding::kUTF16, KVTextEncoding::kUTF8},  // half a pair
      {"\x82", KVTextEncoding::kShiftJIS, KVTextEncoding::kUTF8},                   // first byte only
  };
  for (Case const& c : cases) {
    std::string out = "stale";
    EXPECT_FALSE(KVConvertText(c.in, c.from, c.to, out));
    EXPECT_EQ(out, "");
  }
}

TEST(TextEncoding, Utf16Helpers) {
  std::u16string units;
  ASSERT_TRUE(KVDecodeToUTF16("caf\x8E", KVTextEncoding::kMacRoman, units));
  EXPECT_EQ(units, u"caf\u00e9");
  std::string utf8;
  ASSERT_TRUE(KVEncodeFromUTF16(units, KVTextEncoding::kUTF8, utf8));
  EXPECT_EQ(utf8, "caf\xC3\xA9");
  ASSERT_TRUE(KVDecodeToUTF16("\x82\xA0", KVTextEncoding::kShiftJIS, units));
  EXPECT_EQ(units, u"\u3042");
  std::string empty = "x";
  EXPECT_TRUE(KVConvertText("", KVTextEncoding::kUTF8, KVTextEncoding::kMacRoman, empty));
  EXPECT_EQ(empty, "");
}

// Converts when it is destroyed: made before the thread's first conversion, it goes after the
// thread's converters have been closed. Shift JIS is converted by the system's converter.
struct ConvertsWhenDestroyed {
  std::string* results = nullptr;
  ~ConvertsWhenDestroyed() {
    if (!results) return;
    for (int i = 0; i < 2; ++i) {
      std::string out;
      *results +=
          KVConvertText("\x82\xA0", KVTextEncoding::kShiftJIS, KVTextEncoding::kUTF8, out) ? out : "failed";
      *results += ';';
    }
  }
};

// What the system's converter makes of `in`; false when it refuses it.
bool viaIconv(const std::string& in, const char* from, const char* to, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(in.size() * 4 + 16, '\0');
  char* inPtr = const_cast<char*>(in.data());
  char* outPtr = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return ok;
}

// Between the Unicode forms the conversion is done without the converter: it must give what the
// converter gives, and refuse what it refuses.
TEST(TextEncoding, UnicodeFormsConvertAsTheConverterDoes) {
  const auto u16 = [](std::u16string units) {
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
  };
  const auto u32 = [](std::u32string points) {
    return std::string(reinterpret_cast<const char*>(points.data()), points.size() * 4);
  };
  struct Form {
    KVTextEncoding encoding;
    const char* name;
  };
  const Form forms[] = {{KVTextEncoding::kUTF8, "UTF-8"},
                        {KVTextEncoding::kUTF16, "UTF-16LE"},
                        {KVTextEncoding::kUTF32, "UTF-32LE"}};
  struct Case {
    const char* what;
    std::size_t form;  // in forms
    std::string in;
  };
  const Case cases[] = {
      {"ASCII and a NUL", 0, std::string("path/a\0b", 8)},
      {"two-, three- and four-byte UTF-8", 0, "caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x98\x80 \xEF\xBB\xBF"},
      {"cut UTF-8", 0, "ab\xE2\x80"},
      {"overlong UTF-8", 0, "\xC0\xAF"},
      {"an encoded surrogate", 0, "\xED\xA0\x80"},
      {"past U+10FFFF", 0, "\xF4\x90\x80\x80"},
      {"a surrogate pair", 1, u16(u"x\U0001F600y\u00E9")},
      {"a lone high surrogate", 1, u16(std::u16string(1, char16_t(0xD800)) + u"a")},
      {"a high surrogate last", 1, u16(u"a" + std::u16string(1, char16_t(0xDBFF)))},
      {"a lone low surrogate", 1, u16(std::u16string(1, char16_t(0xDC00)))},
      {"an odd byte count", 1, std::string("a\0b", 3)},
      {"code points", 2, u32(U"a\u00E9\u2026\U0010FFFF")},
      {"a surrogate code point", 2, u32(std::u32string(1, char32_t(0xD800)))},
      {"past U+10FFFF", 2, u32(std::u32string(1, char32_t(0x110000)))},
  };
  for (const Case& c : cases)
    for (const Form& to : forms) {
      const Form& from = forms[c.form];
      std::string expected, got;
      const bool expectedOk = viaIconv(c.in, from.name, to.name, expected);
      const bool ok = KVConvertText(c.in, from.encoding, to.encoding, got);
      EXPECT_EQ(ok, expectedOk) << c.what << " to " << to.name;
      if (ok && expectedOk) {
        EXPECT_EQ(got, expected) << c.what << " to " << to.name;
      }
    }
}

// Mac Roman converts to and from the Unicode forms by its table, without the converter: every
// byte, and every character, as the converter has it.
TEST(TextEncoding, MacRomanConvertsAsTheConverterDoes) {
  struct Form {
    KVTextEncoding encoding;
    const char* name;
  };
  const Form forms[] = {{KVTextEncoding::kUTF8, "UTF-8"},
                        {KVTextEncoding::kUTF16, "UTF-16LE"},
                        {KVTextEncoding::kUTF32, "UTF-32LE"}};
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  std::vector<std::string> cases;  // in UTF-8, each converted from every form to Mac Roman
  for (int b = 0x80; b < 256; ++b) {
    std::string one;
    ASSERT_TRUE(viaIconv(std::string(1, static_cast<char>(b)), "MACINTOSH", "UTF-8", one)) << b;
    cases.push_back("a" + one + "b");
  }
  cases.insert(cases.end(), {
                                "\xC4\x80",                  // U+0100: no Mac Roman byte
                                "x\xE3\x81\x82",             // U+3042
                                "\xF3\xA0\x81\x81\xC3\xA9",  // a tag character, dropped, then U+00E9
                                "\xEF\xBF\xBD",              // the replacement character
                                "ok\xC3",                    // cut short
                            });
  for (const Form& form : forms) {
    std::string expected, got;
    ASSERT_TRUE(viaIconv(every, "MACINTOSH", form.name, expected));
    EXPECT_TRUE(KVConvertText(every, KVTextEncoding::kMacRoman, form.encoding, got)) << form.name;
    EXPECT_EQ(got, expected) << "every byte to " << form.name;
    for (const std::string& utf8 : cases) {
      std::string in;
      if (!viaIconv(utf8, "UTF-8", form.name, in)) in = utf8;  // the cut one stays as it is
      const bool expectedOk = viaIconv(in, form.name, "MACINTOSH", expected);
      const bool ok = KVConvertText(in, form.encoding, KVTextEncoding::kMacRoman, got);
      EXPECT_EQ(ok, expectedOk) << utf8 << " from " << form.name;
      if (ok && expectedOk) {
        EXPECT_EQ(got, expected) << utf8 << " from " << form.name;
      }
    }
  }
}

TEST(TextEncoding, ConvertsAfterTheThreadsConvertersAreClosed) {
  std::string results;
  std::thread([&results] {
    thread_local ConvertsWhenDestroyed late;
    late.results = &results;
    std::string out;
    ASSERT_TRUE(KVConvertText("abc", KVTextEncoding::kShiftJIS, KVTextEncoding::kUTF8, out));
  }).join();
  EXPECT_EQ(results, "\xE3\x81\x82;\xE3\x81\x82;");
}

TEST(TextEncodingDeathTest, AStaticObjectsCleanUpAtExitConverts) {
  auto run = [] {
    static std::string results;
    // Registered before `late` is made, so it runs after `late` has gone.
    std::atexit(
        [] { std::fprintf(stderr, "[%s]", results == "\xE3\x81\x82;\xE3\x81\x82;" ? "ok" : "wrong"); });
    static ConvertsWhenDestroyed late;
    late.results = &results;
    std::string out;
    if (!KVConvertText("abc", KVTextEncoding::kShiftJIS, KVTextEncoding::kUTF8, out)) std::_Exit(2);
    std::exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "\\[ok\\]");
}

}  // namespace
