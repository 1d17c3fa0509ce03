// Length-prefixed strings: copies and appends stay within their limits
// whatever the lengths, and shortening with an ellipsis fits the width.
#include <gtest/gtest.h>

#include "kvcore/dejavu_fixture.h"

#include <cstring>
#include <string>

#include "app/base/PascalStrings.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "platform/surfaces/TextState.h"

namespace {

struct P {
  Str255 bytes{};
  explicit P(const std::string& s) {
    bytes[0] = static_cast<unsigned char>(s.size());
    std::memcpy(bytes + 1, s.data(), s.size());
  }
  std::string str() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
};

TEST(PascalStrings, AppendsKeepWithinTheirLimits) {
  struct Case {
    std::size_t have, add;
    bool safe;
    std::size_t expected;
  } cases[] = {
      {200, 100, false, 255}, {200, 55, false, 255}, {255, 10, false, 255}, {10, 20, false, 30},
      {200, 200, true, 254},  {254, 1, true, 254},   {255, 1, true, 255},   {10, 20, true, 30},
  };
  for (const Case& c : cases) {
    P dst(std::string(c.have, 'a'));
    P src(std::string(c.add, 'b'));
    // A canary after the 256 bytes of the destination shows any write past them.
    unsigned char buffer[260];
    std::memcpy(buffer, dst.bytes, 256);
    std::memset(buffer + 256, 0x5A, 4);
    if (c.safe) safe_pstrcat(buffer, src.bytes);
    else pstrcat(buffer, src.bytes);
    EXPECT_EQ(buffer[0], c.expected) << c.have << "+" << c.add << (c.safe ? " safe" : "");
    for (int i = 256; i < 260; ++i) EXPECT_EQ(buffer[i], 0x5A);
    const std::size_t kept = std::min(c.have, c.expected);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), buffer[0]),
              std::string(kept, 'a') + std::string(c.expected - kept, 'b'));
  }
}

TEST(PascalStrings, CopiesAndComparisons) {
  P src("painting");
  Str255 dst;
  dst[0] = 9;
  pstrcpy(dst, nullptr);
  EXPECT_EQ(dst[0], 0);
  pstrcpy(dst, src.bytes);
  EXPECT_TRUE(pcomp(dst, src.bytes));

  P longer(std::string(40, 'x'));
  unsigned char small[33 + 4];
  std::memset(small, 0x5A, sizeof small);
  p32strcpy(small, longer.bytes);
  EXPECT_EQ(small[0], 32);
  EXPECT_EQ(small[33], 0x5A);

  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {{"abc", "abc", true}, {"abc", "abC", false}, {"abc", "abcd", false}, {"", "", true}};
  for (const Case& c : cases) EXPECT_EQ(pcomp(P(c.a).bytes, P(c.b).bytes), c.equal) << c.a << " / " << c.b;
}

TEST(PascalStrings, ToPstrShiftsAndKeepsAtMost255) {
  char text[300] = "brush";
  unsigned char* p = ToPstr(text);
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(std::memcmp(p + 1, "brush", 5), 0);

  std::string longText(280, 'q');
  std::memcpy(text, longText.c_str(), longText.size() + 1);
  p = ToPstr(text);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[255], 'q');
}

// Width of a length-prefixed string in the current font.
int Width(const std::string& s) { return platform::StringWidth(P(s).bytes); }

class LimitLength : public ::testing::Test {
 protected:
  void SetUp() override {
    dejavu::UseCoreFacesOnly();  // the same faces on every machine
    saved_ = platform::currentTextState();
    TextFont(0);
    TextSize(12);
  }
  void TearDown() override { platform::currentTextState() = saved_; }
  platform::TextAndColourState saved_;
};

TEST_F(LimitLength, FittingTextIsLeftAlone) {
  P s("Brush");
  EXPECT_FALSE(limit_length(s.bytes, Width("Brush")));
  EXPECT_EQ(s.str(), "Brush");
}

TEST_F(LimitLength, LongTextEndsInAnEllipsisAndFits) {
  const std::string text = "Watercolour brush with a long name";
  const std::string ellipsis = "\xC9";
  const int room = Width(text) / 2;
  P s(text);
  EXPECT_TRUE(limit_length(s.bytes, room));
  const std::string shortened = s.str();
  ASSERT_GE(shortened.size(), 2u);
  EXPECT_EQ(shortened.back(), '\xC9');
  const std::string kept = shortened.substr(0, shortened.size() - 1);
  EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
  EXPECT_LE(Width(shortened), room);
  // One more character would not have fitted.
  EXPECT_GT(Width(text.substr(0, kept.size() + 1) + ellipsis), room);
}

TEST_F(LimitLength, ASingleWideCharacterIsKeptWithTheEllipsis) {
  for (const char* text : {"W", "WW"}) {
    P s(text);
    EXPECT_TRUE(limit_length(s.bytes, 1)) << text;
    EXPECT_EQ(s.str(), "W\xC9") << text;
  }
}

TEST_F(LimitLength, DoubleByteCharactersAreDroppedWhole) {
  const bool wasJapanese = KVSetJapanSystem(true);
  // Six hiragana letters and an 'a', in Shift-JIS: a first byte 0x82, then a second.
  std::string text;
  for (int i = 0; i < 6; ++i) text += "\x82\xA0";
  text += "a";
  const int room = Width(text) / 2;
  P s(text);
  const bool shortened = limit_length(s.bytes, room);
  KVSetJapanSystem(wasJapanese);
  ASSERT_TRUE(shortened);
  const std::string out = s.str();
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out.substr(out.size() - 2), "\x81\x63");  // the two-byte ellipsis
  const std::string kept = out.substr(0, out.size() - 2);
  EXPECT_EQ(kept.size() % 2, 0u) << "a character was cut in half";
  EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
}

TEST(TextState, WidthsGrowWithSizeAndUnknownFontsFallBack) {
  dejavu::UseCoreFacesOnly();
  const platform::TextAndColourState saved = platform::currentTextState();
  TextFont(0);
  TextSize(10);
  const int small = Width("Jotterine");
  TextSize(20);
  const int large = Width("Jotterine");
  EXPECT_GT(small, 0);
  EXPECT_NEAR(large, 2 * small, 2);
  EXPECT_EQ(Width(""), 0);
  TextSize(0);
  EXPECT_EQ(Width("Jotterine"), [] {
    TextSize(platform::kStandardTextSize);
    return Width("Jotterine");
  }());
  // A number the font list has no family for measures as the default family,
  // the sans-serif one (0); the serif family (20) measures otherwise.
  TextSize(12);
  TextFont(0);
  const int sans = Width("Jotterine paints");
  TextFont(20);
  EXPECT_NE(Width("Jotterine paints"), sans);
  TextFont(3);
  EXPECT_EQ(Width("Jotterine paints"), sans);
  // The monospaced family: every character as wide as the next.
  TextFont(4);
  TextSize(12);
  EXPECT_EQ(Width("iiiiiiiiii"), Width("MMMMMMMMMM"));
  platform::currentTextState() = saved;
}

}  // namespace
