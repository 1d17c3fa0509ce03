/*
 * Checks text from the choice of font file, through measuring and wrapping, to drawing in a box.
 * Widths depend on the installed font, so the tests compare them with each other or build their
 * line widths from textWidth instead of fixing pixel counts. Offsets are in bytes of UTF-8 and
 * must fall between whole characters, which is why accented letters and an emoji appear among the
 * samples.
 */
#include "platform/surfaces/Pixel.h"
#include "platform/surfaces/Surface.h"
#include "platform/surfaces/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace platform {
namespace {

const FontSpec kFont{12.0, FontWeight::Regular};

TEST(Font, DejaVuSansIsLoadedFromItsFile) {
  // Without the font file another font may be used, and the paths and sizes below would say
  // nothing.
  if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    GTEST_SKIP() << "fonts-dejavu-core is not installed";
  EXPECT_EQ(uiFontSource(FontWeight::Regular), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(uiFontSource(FontWeight::Bold), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  const FontMetrics m = fontMetrics(kFont);
  EXPECT_GT(m.ascent, 8);
  EXPECT_GT(m.descent, 1);
  EXPECT_GE(m.lineHeight, m.ascent + m.descent);
}

TEST(Text, WidthsComeFromTheFont) {
  EXPECT_EQ(textWidth("", kFont), 0);
  EXPECT_LT(textWidth("iiii", kFont), textWidth("WWWW", kFont));
  EXPECT_LT(textWidth("Save", kFont), textWidth("Save", {24.0, FontWeight::Regular}));
  EXPECT_LT(textWidth("Save", kFont), textWidth("Save", {12.0, FontWeight::Bold}));
  // Broken UTF-8 is measured as replacement characters, not dropped.
  EXPECT_GT(textWidth("\xC3", kFont), 0);
  // The literal is split because a hex escape takes every hex digit that follows: "\xFFb" would be
  // read as one number.
  EXPECT_GT(textWidth("a\xFF"
                      "b",
                      kFont),
            textWidth("ab", kFont));
}

TEST(Text, WrapBreaksAtLineEndsAndBetweenWords) {
  // The spare pixel lets exactly these three words fit despite rounding, while a fourth word does
  // not.
  const double room = textWidth("the quick brown", kFont) + 1;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // A break eats the spaces around it, but line ends are kept one for one: two newlines give an
  // empty line between, and empty text still gives one empty line.
  const Case cases[] = {
      {"fits", "the quick", {"the quick"}},
      {"between words", "the quick brown fox jumps", {"the quick brown", "fox jumps"}},
      {"spaces at a break go", "the quick brown    fox", {"the quick brown", "fox"}},
      {"newline", "one\ntwo", {"one", "two"}},
      {"return", "one\rtwo", {"one", "two"}},
      {"return newline is one break", "one\r\ntwo", {"one", "two"}},
      {"blank line kept", "one\n\ntwo", {"one", "", "two"}},
      {"empty", "", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, room, kFont), c.lines) << c.name;
}

TEST(Text, WordWiderThanTheLineIsCutBetweenCharacters) {
  const std::string word = "Sup\u00e9rcalifragilistic";
  // Half a pixel of slack is less than the next letter needs, so the first cut falls right after
  // the r. The accented letter is two bytes, and a cut inside it would break both lines.
  const double room = textWidth("Sup\u00e9r", kFont) + 0.5;
  const auto lines = wrapText(word, room, kFont);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const auto& l : lines) {
    EXPECT_LE(textWidth(l, kFont), room) << l;
    joined += l;
  }
  // A cut inside a word drops nothing, unlike a break at spaces, so the pieces join back to the
  // word.
  EXPECT_EQ(joined, word);
  EXPECT_EQ(lines[0], "Sup\u00e9r");
  // Even a line too narrow for one character makes progress.
  EXPECT_EQ(wrapText("ab", 1, kFont), (std::vector<std::string>{"a", "b"}));
}

// Wrapping stops at the lines asked for, and those lines are the ones a full
// wrap gives; a long text without spaces wraps into lines that each fit.
TEST(Text, WrapStopsAtTheLastLineAskedFor) {
  const double room = textWidth("the quick brown", kFont) + 1;
  const std::string text = "the quick brown fox jumps over\nthe lazy dog and the quick brown cat";
  const std::vector<std::string> all = wrapText(text, room, kFont);
  ASSERT_GE(all.size(), 5u);
  // Asking for four lines more than there are must give the full wrap, hence the min in the
  // expected range.
  for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{3}, all.size(), all.size() + 4}) {
    const std::vector<std::string> some = wrapText(text, room, kFont, n);
    EXPECT_EQ(some, std::vector<std::string>(all.begin(), all.begin() + std::min(n, all.size()))) << n;
  }

  const std::string word(32 * 1024, 'x');
  const double narrow = textWidth("xxxxxxxxxx", kFont) + 0.5;  // ten to a line
  const auto lines = wrapText(word, narrow, kFont);
  // 32768 letters at ten to a line make 3276 full lines and a last one of 8. The + 1 counts that
  // last line and is right only while the length is no multiple of ten.
  ASSERT_EQ(lines.size(), word.size() / 10 + 1);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], std::string(10, 'x')) << i;
  EXPECT_EQ(lines.back(), std::string(word.size() % 10, 'x'));
  EXPECT_EQ(wrapText(word, narrow, kFont, 3).size(), 3u);
}

TEST(Text, OffsetAtXFindsTheNearestBoundary) {
  const std::string s = "a\u00e9c";  // boundaries 0, 1, 3, 4
  EXPECT_EQ(offsetAtX(s, -5, kFont), 0u);
  EXPECT_EQ(offsetAtX(s, 1000, kFont), 4u);
  const double a = textWidth("a", kFont), ae = textWidth("a\u00e9", kFont);
  // The accented letter spans from a to ae. A fifth of the way in, its left edge at byte 1 is
  // nearer; at four fifths its right edge at byte 3 is. Byte 2 lies inside the letter and is never
  // an answer.
  EXPECT_EQ(offsetAtX(s, a + 0.2 * (ae - a), kFont), 1u);
  EXPECT_EQ(offsetAtX(s, a + 0.8 * (ae - a), kFont), 3u);
}

TEST(Text, CharacterBoundariesStepOverMultiByteCharacters) {
  const std::string s = "a\u00e9\U0001F600";  // 1 + 2 + 4 bytes
  EXPECT_EQ(nextCharBoundary(s, 0), 1u);
  EXPECT_EQ(nextCharBoundary(s, 1), 3u);
  EXPECT_EQ(nextCharBoundary(s, 3), 7u);
  // At either end of the text the boundary functions stay where they are instead of running out of
  // it.
  EXPECT_EQ(nextCharBoundary(s, 7), 7u);
  EXPECT_EQ(previousCharBoundary(s, 7), 3u);
  EXPECT_EQ(previousCharBoundary(s, 3), 1u);
  EXPECT_EQ(previousCharBoundary(s, 0), 0u);
}

TEST(Text, AppendUtf8EncodesAndReplacesInvalidCodePoints) {
  struct Case {
    char32_t cp;
    std::string bytes;
  };
  // One code point for each encoded length from one to four bytes, then a lone surrogate and a
  // value past U+10FFFF. Neither of those two can be encoded, so both become U+FFFD, the bytes EF
  // BF BD.
  const Case cases[] = {{U'A', "A"},
                        {0xE9, "\xC3\xA9"},
                        {0x20AC, "\xE2\x82\xAC"},
                        {0x1F600, "\xF0\x9F\x98\x80"},
                        {0xD800, "\xEF\xBF\xBD"},
                        {0x110000, "\xEF\xBF\xBD"}};
  for (const Case& c : cases) {
    std::string out;
    appendUtf8(out, c.cp);
    EXPECT_EQ(out, c.bytes) << std::hex << static_cast<std::uint32_t>(c.cp);
  }
}

TEST(Text, TextBoxLeavesOutLinesThatDoNotFit) {
  Surface s(200, 100);
  // The cast cuts off the fraction and the 1 makes up for it, so this is never less than the real
  // line height. The box, two pixels taller, holds one line but not two.
  const int lineHeight = static_cast<int>(fontMetrics(kFont).lineHeight) + 1;
  {
    // The context ends with this block, before the pixels are read.
    CairoContext cr(s);
    drawTextBox(cr, "first\nsecond\nthird", {10, 10, 180, lineHeight + 2}, kFont, 0xFF000000);
  }
  // Counts pixels with any alpha in rows y0 up to but not including y1. The surface starts
  // transparent, so whatever is counted came from the text.
  auto inkIn = [&](int y0, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 200; ++x) ink += alphaOf(s.pixel(x, y)) > 0;
    return ink;
  };
  EXPECT_GT(inkIn(10, 10 + lineHeight), 0);
  EXPECT_EQ(inkIn(10 + lineHeight + 2, 100), 0);
}

}  // namespace
}  // namespace platform
