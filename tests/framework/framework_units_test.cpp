// The framework's small value types: text alignment and its text form, the rectangle, and
// lengths with units in pixels of a known screen.
#include <gtest/gtest.h>

#include <string>

#include "framework/FrameworkHost.h"
#include "framework/FrameworkRect.h"
#include "framework/TextAlignment.h"
#include "framework/Units.h"
#include "ScreenOf.h"

namespace {

using namespace Vonti::Tessary::Framework;

TEST(TextAlignmentValue, AssigningChangesOnlyTheGroupsItMentions) {
  struct Case {
    unsigned long start, assigned, result;
  };
  // The bits form three groups: 1 to 4 horizontal, 8 to 64 overflow, 128 to 512 vertical. A group
  // is cleared only if the assigned value has a bit in it: 17 = 2 drops the 1, keeps the 16 and
  // gives 18.
  for (const Case& c : {Case{17, 2, 18},          // right replaces left, the ellipsis stays
                        Case{17, 0, 17},          // nothing mentioned, nothing changes
                        Case{17, 512 + 64, 577},  // vertical centre, and fit in place of the ellipsis
                        Case{0, 7, 7}, Case{1 + 8 + 128, 4 + 256, 4 + 8 + 256}}) {
    TextAlignment alignment(c.start);
    alignment = TextAlignment(c.assigned);
    EXPECT_EQ(int(alignment), int(c.result)) << c.start << " = " << c.assigned;
    TextAlignment fromNumber(c.start);
    fromNumber = c.assigned;
    EXPECT_EQ(int(fromNumber), int(c.result));
  }
  // The constructor keeps all ten bits as given, even several of one group, and each query looks
  // at its own bit.
  const TextAlignment all(1023);
  EXPECT_TRUE(all.isLeft() && all.isRight() && all.isCenter() && all.isTruncate() && all.isEllipsis() &&
              all.isWrap() && all.isFit() && all.isTop() && all.isBottom() && all.isVCenter());
  EXPECT_FALSE(TextAlignment(0).isLeft());
}

TEST(TextAlignmentText, WritesEachBitInItsOrderAndReadsTheFirstWordOfEachGroup) {
  struct Written {
    unsigned long bits;
    const wchar_t* text;
  };
  // The order is not that of rising bits: 576 gives "v-center" (512) before "fit" (64), yet
  // "bottom" (256) follows "wrap" (32).
  for (const Written& w :
       {Written{17, L"left;ellipsis;"}, Written{0, L""}, Written{512 + 64, L"v-center;fit;"},
        Written{2 + 32 + 256, L"right;wrap;bottom;"}}) {
    EXPECT_EQ(VntPref::ToString(TextAlignment(w.bits)), w.text) << w.bits;
  }
  struct Read {
    const wchar_t* text;
    unsigned long bits;
  };
  // Spaces and semicolons both separate words, and an unknown word adds nothing. "ellipsis" and
  // "fit" share a group, so only the 16 remains.
  for (const Read& r : {Read{L"ellipsis fit", 16}, Read{L"top left", 129}, Read{L"centre", 0}, Read{L"", 0},
                        Read{L"right;v-center", 514}, Read{L"v-center right", 514},
                        Read{L"h-center;truncate;", 12}, Read{L"left;right", 1}}) {
    EXPECT_EQ(VntPref::FromString<TextAlignment>(r.text).bits, r.bits) << std::wstring(r.text);
  }
}

TEST(FrameworkRect, InflatesAboutItsCentreAndConvertsEdges) {
  Rect r(10, 10, 100, 50);
  r.inflate(5, 5);
  // The amount is added once to the size and half of it is taken from the origin: 10 - 5/2 = 8 and
  // 100 + 5 = 105.
  EXPECT_EQ(r, Rect(8, 8, 105, 55));
  Rect shrink(0, 0, 10, 10);
  shrink.inflate(-3, -3);  // halves truncated toward zero
  EXPECT_EQ(shrink, Rect(1, 1, 7, 7));
  struct Edges {
    short top, left, bottom, right;
  } edges{20, 10, 70, 110};
  // Width is right minus left, 110 - 10, and height is bottom minus top, 70 - 20.
  EXPECT_EQ(Rect(edges), Rect(10, 20, 100, 50));
  EXPECT_EQ(Rect().location().x, 0);
  EXPECT_EQ(Rect(3, 4, 5, 6).location().y, 4);
}

TEST_F(WithScreen, LengthsBecomePixels) {
  ScreenOf screen(1280, 1024, 0);  // the resolution is not known: 96 dots per inch
  use(&screen);
  struct Case {
    const wchar_t* text;
    long pixels;
  };
  // Fractions are cut toward zero: 10cm is 10 * 96 / 2.54 = 377.95, so 377, and -12%h is -122.88,
  // so -122. The unit is found inside other words, which makes "10 points" ten inches. Text
  // without a readable number gives -1. The last case shows float precision: near 123456789 only
  // multiples of 8 exist.
  for (const Case& c :
       {Case{L"12", 12}, Case{L"", -1}, Case{L"abc", -1}, Case{L"50%w", 640}, Case{L"25%h", 256},
        Case{L"1in", 96}, Case{L"2.9", 2}, Case{L"-2.9", -2}, Case{L"10 px wide", 10},
        Case{L"10 points", 960}, Case{L"10cm", 377}, Case{L"10mm", 37}, Case{L"10u", 176},
        // Whole numbers and what only looks like one read alike.
        Case{L"+4", 4}, Case{L" 7", 7}, Case{L"007", 7}, Case{L"-0", 0}, Case{L"-12%h", -122},
        Case{L"1e", -1}, Case{L"3e1", 30}, Case{L"1E1", 10}, Case{L"5.", 5}, Case{L"-", -1}, Case{L"0x10", 0},
        Case{L"7,5", 7}, Case{L"1e999", -1}, Case{L"1234567", 1234567}, Case{L"123456789", 123456792}}) {
    EXPECT_EQ(Units<long>::toPixels(std::wstring(c.text)), c.pixels) << std::wstring(c.text);
  }
  EXPECT_EQ(Units<long>::toPixels(std::string("1in")), 96);
  struct Unit {
    const wchar_t* text;
    long unit;
  };
  // Which unit wins does not depend on position: "px" beats a later "in", but "cm" beats an
  // earlier "mm". No unit counts as pixels, 1.
  for (const Unit& u : {Unit{L"3", 1}, Unit{L"3mm", 2}, Unit{L"3 cm", 3}, Unit{L"3in", 4}, Unit{L"3u", 999},
                        Unit{L"3%w", 5}, Unit{L"3%h", 6}, Unit{L"3px in", 1}, Unit{L"3 mm cm", 3}}) {
    EXPECT_EQ(Units<long>::getUnit(u.text), u.unit) << std::wstring(u.text);
  }
}

TEST_F(WithScreen, TheSystemsResolutionCountsWhenItIsKnown) {
  ScreenOf screen(800, 600, 144);
  use(&screen);
  EXPECT_EQ(Units<long>::toPixels(std::wstring(L"1in")), 144);
  EXPECT_EQ(screenMeasures().dpi, 144.0f);
}

TEST_F(WithScreen, TheMainWindowLeavesRoomForShownScrollBars) {
  ScreenOf screen(1280, 1024, 0);
  use(&screen);
  EXPECT_EQ(Rect::getScreenRect(), Rect(0, 0, 1280, 1024));
  EXPECT_EQ(Rect::getMainWindowRect(), Rect(0, 0, 1280, 1024));
  use(&screen, true);
  // Each shown scroll bar takes 15 pixels: 1280 - 15 and 1024 - 15.
  EXPECT_EQ(Rect::getMainWindowRect(), Rect(0, 0, 1265, 1009));
  use(nullptr);  // before the screen exists
  // Without a screen the sizes are zero rather than an error, so half the width is 0 as well.
  EXPECT_EQ(Rect::getScreenRect(), Rect());
  EXPECT_EQ(Units<long>::toPixels(std::wstring(L"50%w")), 0);
}

}  // namespace
