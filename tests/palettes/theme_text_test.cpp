// Theme text in a box, transparent copies of pic buffers, the 'PIKT' byte order and the variant
// label.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PaletteDrawingFixture.h"
#include "palettes/windows/PictureBlit.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/controls/VariantLabel.h"
#include "palettes/windows/PaletteTheme.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/surfaces/Text.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"

namespace {

using namespace palettes;

// Filled by record_error, which reaches the program as a plain function pointer and so can capture
// nothing. SetUp empties it, so a case sees only its own reports.
std::vector<std::string> reported;
void record_error(const char* text) { reported.emplace_back(text); }

// Builds a Pascal string, a length byte followed by the characters without a closing zero:
// P("Oils") holds 4, then O, i, l, s. The text may have at most 255 characters, the most that the
// length byte and the array can hold. Used as a temporary, its pointer is valid only until the end
// of the statement.
struct P {
  explicit P(const std::string& s) {
    text[0] = static_cast<unsigned char>(s.size());
    s.copy(reinterpret_cast<char*>(text + 1), s.size());
  }
  unsigned char text[256] = {};
  operator const unsigned char*() const { return text; }
};

class ThemeText : public PaletteDrawingFixture {
 protected:
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    reported.clear();
    window_object_hooks().error = record_error;
  }
  // A pic buffer of w x h pixels all of one value.
  static char** pic_of(short h, short w, std::uint32_t value) {
    // Height comes before width here, as it does in make_new_pic. The fill covers exactly the h *
    // w pixels that this call made.
    char** pic = make_new_pic(h, w);
    std::fill(pic_pixels(pic), pic_pixels(pic) + h * w, value);
    return pic;
  }
};

TEST_F(ThemeText, APictureThatIsNotTheSizeOfItsDestinationIsReportedAndNotDrawn) {
  palette* p = add(10, 30, 60, 40);
  paint_content(p, 0x00FF00);
  char** pic = pic_of(11, 10, 0x00FF0000);  // one row more than the destination
  // Rectangles are given as top, left, bottom, right, so the destination is 10 rows by 10 columns
  // and the picture's 11 rows do not match. The clip is the whole 60 x 40 content and plays no
  // part in the refusal.
  AlphaBlit(p->window, pic, Rect{5, 5, 15, 15}, Rect{0, 0, 40, 60}, false);
  EXPECT_EQ(reported, std::vector<std::string>{"AlphaBlit: size mismatch"});
  EXPECT_EQ(at(p, 10, 10), 0x00FF00u);
  FullDisposeHandle(pic);
}

TEST_F(ThemeText, TheTopByteWeightsThePictureAgainstTheWindow) {
  palette* p = add(10, 30, 60, 40);
  // The top byte of a pixel is its transparency: 0 is opaque and 0xFF lets the window through. For
  // the ghost, half of 255 is 127.5, so the checks allow a difference of 1 for rounding either
  // way.
  struct Case {
    std::uint32_t pixel;
    bool ghost;
    int red, green;  // expected channels over a green window
  };
  // Red over green: an opaque pixel shows fully, a transparent one not at all; a ghost shows an
  // opaque pixel at half strength, an even blend.
  const Case cases[] = {
      {0x00FF0000, false, 255, 0},
      {0xFFFF0000, false, 0, 255},
      {0x00FF0000, true, 128, 128},
  };
  for (const Case& c : cases) {
    // Painted anew for each case, because the blend depends on what the window already holds and
    // the case before has left red in it.
    paint_content(p, 0x00FF00);
    char** pic = pic_of(10, 10, c.pixel);
    AlphaBlit(p->window, pic, Rect{5, 5, 15, 15}, Rect{0, 0, 40, 60}, c.ghost);
    const std::uint32_t got = at(p, 10, 10);
    EXPECT_NEAR(int(got >> 16), c.red, 1) << std::hex << c.pixel << " ghost " << c.ghost;
    EXPECT_NEAR(int((got >> 8) & 0xFF), c.green, 1) << std::hex << c.pixel << " ghost " << c.ghost;
    // The destination starts at (5, 5), so this is the nearest pixel diagonally outside its
    // corner.
    EXPECT_EQ(at(p, 4, 4), 0x00FF00u) << "outside the destination";
    FullDisposeHandle(pic);
  }
  EXPECT_TRUE(reported.empty());
}

TEST_F(ThemeText, TheClipLimitsTheCopy) {
  palette* p = add(10, 30, 60, 40);
  paint_content(p, 0x00FF00);
  char** pic = pic_of(10, 10, 0x00FF0000);
  // The clip ends at row 10 while the destination covers rows 5 to 14, so only rows 5 to 9 may
  // change. The two checks take the rows on either side of that edge, in a column that lies inside
  // the destination.
  AlphaBlit(p->window, pic, Rect{5, 5, 15, 15}, Rect{0, 0, 10, 60}, false);
  EXPECT_EQ(at(p, 8, 9), 0xFF0000u);
  EXPECT_EQ(at(p, 8, 10), 0x00FF00u);
  FullDisposeHandle(pic);
}

TEST_F(ThemeText, TheOpenEyeIsDrawnCentredFromTheProgramsResources) {
  palette* p = add(10, 30, 60, 40);
  paint_content(p, 0x00FF00);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // Remembered so that the store can be put back on this file once the case has closed its own; -1
  // means that there was none to go back to.
  const std::int16_t before = store.CurrentFile();
  const std::int16_t file = store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", platform::kResPermRead);
  ASSERT_NE(file, -1);
  // 16 x 12 centred in a 36 x 32 rectangle at (top 4, left 6): its top left at (16, 14).
  DrawPikt(128, Rect{4, 6, 36, 42}, Rect{0, 0, 40, 60}, p->window);
  store.CloseFile(file);
  if (before != -1) store.UseFile(before);
  // The place follows from the centring: 6 + (36 - 16) / 2 = 16 across and 4 + (32 - 12) / 2 = 14
  // down. Column 7 and row 5 of the picture lie beside its middle.
  EXPECT_EQ(at(p, 16 + 7, 14 + 5), 0x000000u) << "the pupil";
  EXPECT_EQ(at(p, 16, 14), 0x00FF00u) << "a transparent corner leaves the window";
  EXPECT_EQ(at(p, 5, 5), 0x00FF00u) << "outside the picture";
}

// The swap has to treat the two parts differently: the rectangle is four 2-byte numbers and each
// pixel is one 4-byte number. Rows and columns are then bottom - top = 1 and right - left = 2.
// Read unswapped on a little-endian machine, the bytes 0, 1 of the bottom edge would give 256.
TEST(ByteSwapPIKT, StoredBytesSurviveTwoSwapsAndReadNativelyBetween) {
  // A stored 1 x 2 picture: rectangle (0, 0, 1, 2), pixels 0x00112233 and 0xFF445566, big-endian.
  const unsigned char stored[] = {0, 0, 0, 0, 0, 1, 0, 2, 0x00, 0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66};
  char** pic = FullNewHandle(sizeof stored);
  std::memcpy(*pic, stored, sizeof stored);
  ByteSwapPIKT(pic, true);
  EXPECT_EQ(pic_rows(pic), 1);
  EXPECT_EQ(pic_columns(pic), 2);
  EXPECT_EQ(pic_pixels(pic)[0], 0x00112233u);
  EXPECT_EQ(pic_pixels(pic)[1], 0xFF445566u);
  // The flag gives the direction: true turns stored bytes into native numbers, false turns native
  // numbers back into stored bytes.
  ByteSwapPIKT(pic, false);
  EXPECT_EQ(std::memcmp(*pic, stored, sizeof stored), 0);
  ByteSwapPIKT(nullptr, true);  // nothing
  FullDisposeHandle(pic);
}

TEST(TruncateEnd, AWideTextEndsInAnEllipsisWithinTheWidth) {
  const platform::FontSpec spec = theme_font(kThemeLabelFont);
  const std::string text = "Variable Splatter Brush";
  const double full = platform::textWidth(text, spec);
  // Half of the full width makes sure that something has to be cut, whatever font the theme gives.
  const std::string cut = platform::truncateEnd(text, full / 2, spec);
  EXPECT_LE(platform::textWidth(cut, spec), full / 2);
  // The ellipsis takes three bytes in UTF-8. With a shorter result, size() - 3 would wrap round
  // and substr would throw, so the case stops here instead.
  ASSERT_GE(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
  EXPECT_EQ(platform::truncateEnd(text, full, spec), text) << "a text that fits stays whole";
}

TEST_F(ThemeText, DrawnTextStaysInsideItsBox) {
  palette* p = add(10, 30, 200, 40);
  paint_content(p, 0xFFFFFF);
  // DrawQDText takes no window and draws into the current port, so the port must be set before the
  // call. It is cleared afterwards so that nothing later draws into this window by accident.
  platform::setCurrentPort(p->window);
  const Rect box{5, 10, 25, 60};
  const short height =
      DrawQDText(P("A long brush name that cannot fit"), box, kThemeLabelFont, kJustLeft, 0UL);
  platform::setCurrentPort(nullptr);
  EXPECT_GT(height, 0);
  // Without this flag the case would also pass if no text were drawn at all.
  bool inked_inside = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      // The bottom and right edges do not belong to the box: it covers rows 5 to 24 and columns 10
      // to 59.
      const bool inside = y >= box.top && y < box.bottom && x >= box.left && x < box.right;
      if (at(p, x, y) != 0xFFFFFFu) {
        EXPECT_TRUE(inside) << x << "," << y;
        inked_inside = true;
      }
    }
  EXPECT_TRUE(inked_inside);
  // Empty and null text both give height 0, here even with no current port set.
  EXPECT_EQ(DrawQDText(P(""), box, kThemeLabelFont, kJustLeft, 0UL), 0);
  EXPECT_EQ(DrawQDText(nullptr, box, kThemeLabelFont, kJustLeft, 0UL), 0);
}

TEST(MeasureQDText, GivesHeightAndRoundedWidthAndNothingForNoText) {
  const Point size = MeasureQDText(P("Brush"), kThemeLabelFont);
  // The width is rounded to the nearest whole pixel, not cut off. The point carries the width in h
  // and the height in v.
  EXPECT_EQ(size.h, short(std::lround(platform::textWidth("Brush", theme_font(kThemeLabelFont)))));
  EXPECT_GT(size.v, 0);
  const Point none = MeasureQDText(P(""), kThemeLabelFont);
  EXPECT_EQ(none.h, 0);
  EXPECT_EQ(none.v, 0);
}

TEST(ConvertPascalToCString, CopiesTheCharactersAndEndsThem) {
  // Room for the longest Pascal string, 255 characters, and the closing zero.
  char out[256];
  EXPECT_STREQ(ConvertPascalToCString(P("Oils"), out), "Oils");
  EXPECT_STREQ(ConvertPascalToCString(P(""), out), "");
}

TEST_F(ThemeText, TheVariantLabelSplitsItsRectangleWithALine) {
  palette* p = add(10, 30, 200, 60);
  paint_content(p, 0xFFFFFF);
  CVariantLabel label;
  label.SetBrushDisplayName(P("Oils"));
  label.SetVariantDisplayName(P("Thick Wet Camel"));
  // A null name keeps the one set before, so the length byte checked next is still the 4 of
  // "Oils".
  label.SetBrushDisplayName(nullptr);  // changes nothing
  EXPECT_EQ(label.BrushDisplayName()[0], 4);
  label.OnDraw(p->window, Rect{10, 10, 50, 150}, true);
  // The rectangle runs from row 10 to row 50, which puts the middle at (10 + 50) / 2 = 30. Column
  // 80 is halfway between its sides.
  EXPECT_EQ(at(p, 80, 30), 0x000000u) << "the line at the middle row";
  EXPECT_EQ(at(p, 5, 30), 0xFFFFFFu) << "outside the rectangle";
  EXPECT_EQ(&CVariantLabel::getInstance(), &CVariantLabel::getInstance());
}

}  // namespace
