// Anti-aliased lines: the coverage of each column, width scaling, the joint with the previous
// segment, clipping, selection weights, pickup, and a line across tiles with undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "StoreFixture.h"
#include "TestHost.h"
#include "brushengine/stores/AntiAliasedLine.h"
#include "brushengine/core/MixRoutines.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"

namespace {

// The mix of the tests leaves the amount in the pixel, so that each pixel shows its coverage.
CPixel RecordAmount(CPixel, CPixel, long amount) { return CPixel{uint32_t(amount)}; }
// A plain mix for whole strokes: the source over the destination by the amount (a full
// coverage arrives as 65792).
CPixel Over(CPixel s, CPixel d, long amount) {
  // Left at 65792, the amount would overflow a channel: 255 over 0 gives (255 x 65792 + 32768) >>
  // 16 = 256, which spills into the next byte. Cut to 65536, the source colour comes out exactly.
  amount = std::min(amount, 65536L);
  // The top byte comes from the destination, so a stroke changes only the three colour bytes.
  uint32_t out = d.v & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Signed values, because cs - cd is negative where the source channel is the darker one.
    const int64_t cs = (s.v >> shift) & 255, cd = (d.v >> shift) & 255;
    out |= uint32_t(cd + (((cs - cd) * amount + 32768) >> 16)) << shift;
  }
  return CPixel{out};
}

// The hooks are shared by the whole process, so whoever swaps them has to put the old set back.
// The copy in saved_ is taken in the initializer list, before the body overwrites the hooks.
// Single hooks that a test replaces later are undone by the same restore.
class HooksOverride {
 public:
  explicit HooksOverride(AntiAliasedLineHooks h) : saved_(anti_aliased_line_hooks()) {
    anti_aliased_line_hooks() = h;
  }
  ~HooksOverride() { anti_aliased_line_hooks() = saved_; }

 private:
  AntiAliasedLineHooks saved_;
};

// A 16 x 16 target drawn through LineTo, each pixel holding the amount laid into it.
class LineTarget : public ::testing::Test {
 protected:
  static constexpr short kSize = 16;
  LineTarget()
      : hooks_(AntiAliasedLineHooks{RecordAmount, nullptr, nullptr}), pixels(kSize * kSize, CPixel{0}) {
    // The target draws straight into the vector's memory, so the vector must not be resized
    // afterwards; tests clear it in place with std::fill.
    target.Init(kSize, kSize, pixels.data());
    CRect r(0, 0, kSize, kSize);
    line.SetLowLevelContext(&target, false, r);
  }
  // Both colours are 0 and the bounds are dropped, since RecordAmount lets only the coverage reach
  // the pixels.
  void draw(float x0, float y0, float w0, float x1, float y1, float w1) {
    CRect bounds;
    line.LineTo(x0, y0, w0, CPixel{0}, x1, y1, w1, CPixel{0}, bounds, false, 0, 0, nullptr);
  }
  uint32_t at(int x, int y) const { return pixels[size_t(y * kSize + x)].v; }
  // A pixel that was given an amount of 0 counts as untouched here.
  int covered() const {
    int n = 0;
    for (CPixel p : pixels) n += p.v != 0;
    return n;
  }

  TestHost host;
  // Members are destroyed in reverse order: the line and the target go before the pixels they draw
  // on, and the old hooks come back after that.
  HooksOverride hooks_;
  std::vector<CPixel> pixels;
  CPicture target;
  CAntiAliasedLine line;
};

TEST_F(LineTarget, HorizontalLineCoversItsRowFully) {
  draw(0, 3, 1, 10, 3, 1);
  // The end column is left out, so a line from x = 0 to 10 fills columns 0 to 9. Full coverage is
  // 256 x 257 = 65792.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(at(x, 3), 65792u) << x;
  // The count shows that nothing spilled into the neighbouring rows or into column 10.
  EXPECT_EQ(covered(), 10);
}

TEST_F(LineTarget, VerticalLineCoversItsColumnFully) {
  draw(5, 2, 1, 5, 12, 1);
  for (int y = 2; y < 12; ++y) EXPECT_EQ(at(5, y), 65792u) << y;
  EXPECT_EQ(covered(), 10);
}

TEST_F(LineTarget, DiagonalColumnsSpanAtMostThreeRowsWithAFullMiddle) {
  draw(0, 0, 1, 12, 11, 1);
  int three_row_columns = 0;
  for (int x = 1; x < 11; ++x) {  // inside the end columns
    std::vector<uint32_t> col;
    for (int y = 0; y < kSize; ++y)
      if (at(x, y)) col.push_back(at(x, y));
    ASSERT_GE(col.size(), 1u);
    ASSERT_LE(col.size(), 3u);
    if (col.size() == 3) {
      ++three_row_columns;
      EXPECT_LE(col[0], 128u * 257u);
      // The middle of three rows holds 255 x 257 = 65535, a little under the 65792 of a straight
      // line.
      EXPECT_EQ(col[1], 255u * 257u);
      EXPECT_LE(col[2], 128u * 257u);
    }
  }
  // Without this check the three-row expectations could go unrun and the test would still pass.
  EXPECT_GT(three_row_columns, 0);
}

TEST_F(LineTarget, WidthScalesCoverageUpToOne) {
  struct Case {
    float width;
    uint32_t amount;
  } cases[] = {{0.5f, 128u * 257u}, {1.0f, 65792u}, {3.0f, 65792u}};
  for (const Case& c : cases) {
    // Widths 1 and 3 expect the same amount, so a leftover from the case before could hide a line
    // that drew nothing.
    std::fill(pixels.begin(), pixels.end(), CPixel{0});
    draw(0, 3, c.width, 10, 3, c.width);
    EXPECT_EQ(at(4, 3), c.amount) << c.width;
  }
}

TEST_F(LineTarget, ColumnsOfNoWidthAreSkipped) {
  draw(0, 3, 0, 10, 3, 0);
  EXPECT_EQ(covered(), 0);
  draw(0, 5, -1, 10, 5, -1);
  EXPECT_EQ(covered(), 0);
}

TEST_F(LineTarget, SegmentStartingMidColumnLaysOnlyTheRestOfItsShare) {
  // Forward from x = 0.5: the first column joins the previous segment (e = 128).
  draw(0.5f, 3, 0.5f, 10, 3, 0.5f);
  // Plain scaling would give 64 here, as it does in the backward case below; the joint raises it
  // to 85 (see the JointFraction table).
  EXPECT_EQ(at(0, 3), 85u * 257u);
  EXPECT_EQ(at(1, 3), 128u * 257u);
  // Drawn backward the same column is scaled plainly: 128 x 128 / 256.
  std::fill(pixels.begin(), pixels.end(), CPixel{0});
  draw(10, 3, 0.5f, 0.5f, 3, 0.5f);
  EXPECT_EQ(at(0, 3), 64u * 257u);
}

// The colour each pixel was given, for the colour and depth interpolation.
CPixel RecordColour(CPixel source, CPixel, long) { return source; }
uint8_t RecordMaskAmount(uint8_t, uint8_t, long amount) { return uint8_t(amount >> 8); }

TEST_F(LineTarget, ColourRunsFromStartToEndAcrossTheColumns) {
  anti_aliased_line_hooks().new_brush_mix = RecordColour;
  CRect bounds;
  line.LineTo(0, 3, 1, CPixel{0x00000000u}, 10, 3, 1, CPixel{0x00C8C8C8u}, bounds, false, 0, 0, nullptr);
  EXPECT_EQ(at(0, 3), 0u);  // the first column takes the start colour itself
  // The red runs from 0 to 200 over ten columns, 20 for each: 100 at x = 5 and 180 at x = 9. The
  // end colour itself would fall on column 10, which is not drawn.
  EXPECT_EQ(pixel_red(at(5, 3)), 100u);
  EXPECT_EQ(pixel_blue(at(9, 3)), 180u);
}

TEST_F(LineTarget, DepthRunsInSixteenBitValues) {
  anti_aliased_line_hooks().new_brush_mix = RecordColour;
  override_depth = true;
  CRect bounds;
  line.LineTo(0, 3, 1, CPixel{1000}, 10, 3, 1, CPixel{2000}, bounds, false, 0, 0, nullptr);
  // The flag is global and also changes how LocalMix works, so it is switched off before the next
  // test can see it.
  override_depth = false;
  EXPECT_EQ(at(0, 3), 1000u);
  EXPECT_EQ(at(5, 3), 1500u);
  // This pixel tells a 16-bit run from one made byte by byte. The high byte goes from 3 to 7 and
  // the low one from 232 to 208, so separate bytes would give about 6.6 and 210, not 1900 = 7 x
  // 256 + 108. At x = 5 both ways give 1500.
  EXPECT_EQ(at(9, 3), 1900u);
}

TEST_F(LineTarget, MaskTargetsTakeTheAmountInTheirByte) {
  anti_aliased_line_hooks().new_brush_mask_mix = RecordMaskAmount;
  CRect r(0, 0, kSize, kSize);
  // The selection in the top byte: the colour bytes stay.
  std::fill(pixels.begin(), pixels.end(), CPixel{0x00123456u});
  line.SetLowLevelContext(&target, true, r);
  draw(0, 3, 0.5f, 10, 3, 0.5f);
  // Half width lays 128 x 257 = 32896, and 32896 >> 8 = 0x80 lands in the top byte.
  EXPECT_EQ(at(4, 3), 0x80123456u);
  EXPECT_EQ(at(4, 4), 0x00123456u);
  // An 8-bit mask plane.
  std::vector<uint8_t> bytes(kSize * kSize, 0);
  CMask8 mask;
  mask.Init(kSize, kSize, bytes.data());
  line.SetLowLevelContext(&mask, r);
  draw(2, 0, 1, 2, 10, 1);
  EXPECT_EQ(bytes[size_t(5 * kSize + 2)], 0x01u);  // 65792 >> 8, in a byte
  EXPECT_EQ(bytes[size_t(5 * kSize + 3)], 0u);
}

TEST(PictureLineTo, EveryWrapAroundAliasAddsToTheChangedRectangle) {
  TestHost host;
  // This test runs without the fixture, so it saves the hooks by hand and restores them before its
  // checks.
  AntiAliasedLineHooks saved = anti_aliased_line_hooks();
  // One alias, 100 pixels to the right.
  anti_aliased_line_hooks().next_wrap_around_alias = [](short& index, float& x, float&, picture*) {
    // Returning false ends the run of aliases; the index, moved on by the first call, is what
    // tells the hook to stop.
    if (index == 1) return false;
    ++index;
    x += 100;
    return true;
  };
  CAntiAliasedLine line;
  CRect all(0, 0, 200, 200);
  line.SetContext(nullptr, nullptr, nullptr, all);
  CRect changed;
  line.PictureLineTo(10, 3, 1, CPixel{0}, 20, 3, 1, CPixel{0}, changed, false);
  anti_aliased_line_hooks() = saved;
  EXPECT_EQ(changed.left, 10);
  // The union of 10 to 20 and its copy at 110 to 120.
  EXPECT_EQ(changed.right, 120);
}

// The rows fit laying one coat over another. For e = 128 and f = 128 the previous segment has laid
// 64 of 256, so 64 are still wanted out of the 192 left open: 64 x 256 / 192 = 85. With e = 256
// nothing was laid before and f comes back unchanged.
TEST(JointFraction, TableOfShares) {
  struct Case {
    int e, f, out;
  } cases[] = {{128, 128, 85}, {128, 256, 256}, {256, 128, 128}, {256, 256, 256}, {256, 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(joint_fraction(c.e, c.f), c.out) << c.e << " " << c.f;
}

TEST_F(LineTarget, ZeroLengthDrawsNothing) {
  draw(4, 4, 1, 4, 4, 1);
  EXPECT_EQ(covered(), 0);
}

TEST_F(LineTarget, SegmentsOutsideTheTileAreCutOrDropped) {
  draw(-30, 3, 1, -5, 3, 1);  // more than 2 pixels beyond the left edge
  draw(2, 40, 1, 12, 40, 1);  // below
  EXPECT_EQ(covered(), 0);

  float x0 = -10, y0 = 5, w0 = 0, t0 = 0, x1 = 10, y1 = 5, w1 = 1, t1 = 1;
  CPixel c0{0}, c1{0x00FFFFFFu};
  // Clip moves the ends in place. The cut falls at x = -2, 8 of the 20 pixels along, so width and
  // t both become 0.4.
  ASSERT_TRUE(line.Clip(x0, y0, w0, t0, c0, x1, y1, w1, t1, c1));
  EXPECT_FLOAT_EQ(x0, -2);
  EXPECT_FLOAT_EQ(w0, 0.4f);
  EXPECT_FLOAT_EQ(t0, 0.4f);
  // The weight is 26214 >> 8 = 102 out of 255 towards the end colour.
  EXPECT_EQ(c0.v, LocalMix(0x00FFFFFFu, 0, int32_t(0.4f * 65536) >> 8));
  EXPECT_EQ(x1, 10);
}

TEST(SelectionMultiply, WeightsTheAmountBySelectionMode) {
  TestHost host;
  // Static, because a lambda stored as a plain function cannot capture a local variable.
  static uint32_t selection_byte;
  host.functions.load_pixel = [](picture*, short, short) { return selection_byte << 24; };
  host.Install();
  struct Case {
    uint8_t mode;
    uint32_t selection;
    long amount;
  } cases[] = {{2, 255, 65790}, {2, 128, 33024}, {2, 0, 0}, {3, 255, 0}, {3, 0, 65790}, {1, 0, 65792}};
  // Only a pointer that is not null is needed; the stubbed load_pixel ignores it.
  picture* any = reinterpret_cast<picture*>(&host);
  for (const Case& c : cases) {
    host.bsr.selection_mode = c.mode;
    selection_byte = c.selection;
    long amount = 65792;
    selection_multiply(any, 3, 4, amount);
    EXPECT_EQ(amount, c.amount) << int(c.mode) << " " << c.selection;
  }
  long amount = 65792;
  selection_multiply(nullptr, 0, 0, amount);
  EXPECT_EQ(amount, 65792);
}

TEST_F(LineTarget, PickupAveragesUnderTheLineAndWritesNothing) {
  for (int x = 0; x < kSize; ++x) {
    pixels[size_t(3 * kSize + x)] = CPixel{0x00204060u};
    pixels[size_t(4 * kSize + x)] = CPixel{0x00A0C0E0u};
  }
  const std::vector<CPixel> before = pixels;
  CRect bounds;
  // Half a pixel between rows 3 and 4: each row weighs the same.
  line.LineTo(1, 3.5f, 1, CPixel{0}, 9, 3.5f, 1, CPixel{0}, bounds, true, 0, 0, nullptr);
  EXPECT_EQ(std::memcmp(before.data(), pixels.data(), pixels.size() * 4), 0);
  // The averages below divide by this weight, so the test stops here if it is zero.
  ASSERT_GT(line.sumWeight, 0);
  EXPECT_FLOAT_EQ(line.sumRed / line.sumWeight, (0x20 + 0xA0) / 2.0f);
  EXPECT_FLOAT_EQ(line.sumBlue / line.sumWeight, (0x60 + 0xE0) / 2.0f);
}

TEST(PictureLineTo, ZeroLengthPickupFindsNothingAndKeepsTheColour) {
  TestHost host;
  CAntiAliasedLine line;
  CRect all(0, 0, 100, 100);
  line.SetContext(nullptr, nullptr, nullptr, all);
  CPixel picked{0x00123456u};
  line.SetColor(&picked);
  CRect changed;
  // A pickup reports through its result whether it found a colour, and writes to the pointer given
  // to SetColor only when it did.
  EXPECT_FALSE(line.PictureLineTo(5, 5, 1, CPixel{0}, 5, 5, 1, CPixel{0}, changed, true));
  EXPECT_EQ(picked.v, 0x00123456u);
  EXPECT_TRUE(changed.Null());
}

TEST_F(LineTarget, FarOffEndsAreCutToTheTile) {
  draw(-1e9f, 3, 1, 1e9f, 3, 1);
  for (int x = 0; x < kSize; ++x) EXPECT_EQ(at(x, 3), 65792u) << x;
}

TEST(PictureLineTo, EndsThatAreNotNumbersTouchNothing) {
  TestHost host;
  CAntiAliasedLine line;
  CRect all(0, 0, 100, 100);
  line.SetContext(nullptr, nullptr, nullptr, all);
  CPixel picked{7};
  line.SetColor(&picked);
  CRect changed;
  const float nan = std::nanf("");
  // Painting returns true even though nothing was drawn, while a pickup with such an end returns
  // false.
  EXPECT_TRUE(line.PictureLineTo(nan, 5, 1, CPixel{0}, 9, 5, 1, CPixel{0}, changed, false));
  EXPECT_TRUE(changed.Null());
  EXPECT_FALSE(line.PictureLineTo(1, 5, nan, CPixel{0}, 9, 5, 1, CPixel{0}, changed, true));
  EXPECT_EQ(picked.v, 7u);
}

TEST(PictureLineTo, TurnFromShallowToSteepUpRightShiftsTheStart) {
  TestHost host;
  CAntiAliasedLine line;
  CRect all(0, 0, 100, 100);
  line.SetContext(nullptr, nullptr, nullptr, all);
  CRect plain, shifted;
  // Taken before a line state is set, as the reference for the two segments that follow one.
  line.PictureLineTo(5, 8, 1, CPixel{0}, 6, 3, 1, CPixel{0}, plain, false);
  CLineState previous{0, 10, 5, 8};  // shallow, up and to the right
  line.SetLineState(&previous);
  line.PictureLineTo(5, 8, 1, CPixel{0}, 6, 3, 1, CPixel{0}, shifted, false);
  EXPECT_EQ(plain.bottom, 8);
  // The start moves one pixel down, so the rectangle's bottom goes from 8 to 9.
  EXPECT_EQ(shifted.bottom, 9);
  // Down and to the right is no such turn.
  CLineState down{0, 6, 5, 8};
  line.SetLineState(&down);
  CRect kept;
  line.PictureLineTo(5, 8, 1, CPixel{0}, 6, 3, 1, CPixel{0}, kept, false);
  EXPECT_EQ(kept.bottom, 8);
}

TEST(LineToRect, BandRectangleWithinTheContext) {
  CAntiAliasedLine line;
  CRect context(0, 0, 50, 50);
  line.SetContext(nullptr, nullptr, nullptr, context);
  CRect r;
  line.LineToRect(0, 3, 10, 3, r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.top, 3);
  // Right and bottom are exclusive: a level line at y = 3 takes the one row from 3 to 4.
  EXPECT_EQ(r.bottom, 4);
  line.LineToRect(-20, 3, -10, 3, r);
  EXPECT_TRUE(r.Null());
  line.LineToRect(40, 45, 60, 49, r);
  EXPECT_EQ(r.right, 50);
}

}  // namespace

namespace storetest {
namespace {

class LineStrokes : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    saved_ = anti_aliased_line_hooks();
    anti_aliased_line_hooks() = AntiAliasedLineHooks{Over, nullptr, nullptr};
    CRect all(0, 0, kSide, kSide);
    // The base SetUp has to run first, since the document comes from it.
    line.SetContext(doc.get(), doc.get(), nullptr, all);
  }
  void TearDown() override {
    anti_aliased_line_hooks() = saved_;
    StoreTest::TearDown();
  }
  AntiAliasedLineHooks saved_;
  CAntiAliasedLine line;
};

TEST_F(LineStrokes, LineAcrossTilesPaintsBothAndUndoRestoresThem) {
  // Undo is opened before the first pixel changes, so that the old tiles can be saved as the line
  // reaches them.
  open_stroke_undo();
  const std::vector<uint32_t> before = colour();
  CRect changed;
  EXPECT_TRUE(
      line.PictureLineTo(200, 100, 1, CPixel{0x00FF0000u}, 280, 100, 1, CPixel{0x00FF0000u}, changed, false));
  EXPECT_EQ(changed.left, 200);
  EXPECT_EQ(changed.right, 280);
  const std::vector<uint32_t> after = colour();
  for (int x = 200; x < 280; ++x) EXPECT_EQ(after[size_t(100 * kSide + x)] & 0x00FFFFFFu, 0x00FF0000u) << x;
  int differing = 0;
  for (size_t i = 0; i < after.size(); ++i) differing += after[i] != before[i];
  // One row of 80 pixels and nothing beside it, 40 on each side of the tile border at x = 240.
  EXPECT_EQ(differing, 80);

  CPixel picked{0};
  line.SetColor(&picked);
  EXPECT_TRUE(line.PictureLineTo(210, 100, 1, CPixel{0}, 270, 100, 1, CPixel{0}, changed, true));
  // The pickup stays inside the painted stretch, so the average is the line's own colour.
  EXPECT_EQ(picked.v, 0x00FF0000u);

  undo(false);
  EXPECT_EQ(colour(), before);
}

}  // namespace
}  // namespace storetest
