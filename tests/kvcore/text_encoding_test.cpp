// Conversions between the text encodings.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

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
// thread's converters have been closed.
struct ConvertsWhenDestroyed {
  std::string* results = nullptr;
  ~ConvertsWhenDestroyed() {
    if (!results) return;
    for (int i = 0; i < 2; ++i) {
      std::string out;
      *results +=
          KVConvertText("caf\x8E", KVTextEncoding::kMacRoman, KVTextEncoding::kUTF8, out) ? out : "failed";
      *results += ';';
    }
  }
};

TEST(TextEncoding, ConvertsAfterTheThreadsConvertersAreClosed) {
  std::string results;
  std::thread([&results] {
    thread_local ConvertsWhenDestroyed late;
    late.results = &results;
    std::string out;
    ASSERT_TRUE(KVConvertText("abc", KVTextEncoding::kMacRoman, KVTextEncoding::kUTF8, out));
  }).join();
  EXPECT_EQ(results, "caf\xC3\xA9;caf\xC3\xA9;");
}

TEST(TextEncodingDeathTest, AStaticObjectsCleanUpAtExitConverts) {
  auto run = [] {
    static std::string results;
    // Registered before `late` is made, so it runs after `late` has gone.
    std::atexit([] { std::fprintf(stderr, "[%s]", results == "caf\xC3\xA9;caf\xC3\xA9;" ? "ok" : "wrong"); });
    static ConvertsWhenDestroyed late;
    late.results = &results;
    std::string out;
    if (!KVConvertText("abc", KVTextEncoding::kMacRoman, KVTextEncoding::kUTF8, out)) std::_Exit(2);
    std::exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "\\[ok\\]");
}

}  // namespace
