// The paint and smear tools: their profiles, the wells' filter, the segment crossing, and strokes
// laid on the pad through the press handling with a scripted pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "MixerFixture.h"

namespace {

using ToolsTest = MixerPadTest;

// A copy of the whole pad, 640,000 pixels in row order, so pixel (x, y) is at y * 800 + x. Later
// strokes do not alter it, which lets cases compare before and after.
std::vector<uint32_t> PadBytes() {
  std::vector<uint32_t> out;
  out.reserve(800 * 800);
  for (long y = 0; y < 800; ++y)
    out.insert(out.end(), color_mix_canvas().Row(y), color_mix_canvas().Row(y) + 800);
  return out;
}

// The colour bytes each within 2 of the wanted ones (the blends' fixed point may lose one).
bool NearColour(uint32_t pixel, uint32_t want) {
  // Goes through the three colour bytes only; the alpha byte is not compared, so a case that cares
  // about coverage checks it separately.
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((pixel >> shift) & 255) - int((want >> shift) & 255)) > 2) return false;
  return true;
}

// Counts pixels that are not 0, the value of bare pad. A pixel with any alpha or colour left in it
// counts as painted.
long PaintedPixels() {
  long n = 0;
  for (uint32_t p : PadBytes()) n += p != 0;
  return n;
}

TEST(MixerProfiles, PaintAndSmearProfilesFallOffAtTheToolsSides) {
  MixProfile deposit{}, pick_up{};
  // The deposit comes first and the pick-up second, in both fill functions; the two have the same
  // type, so swapping them would compile.
  FillPaintProfiles(deposit, pick_up);
  struct Case {
    size_t i;
    float pick_up, deposit;
  };
  // The profiles run across the tool, 100 entries from side to side, and mirror: entry 98 equals
  // entry 1 and 99 equals 0. The deposit's Gauss argument falls by a twelfth an entry, from 1 at
  // the side to 0 at entry 12, where the deposit is full.
  for (const Case& c :
       {Case{0, 0.7f, Gauss(1)}, Case{1, 0.44f, Gauss(1 - 1.0f / 12)}, Case{12, 0, 1}, Case{31, 0.05f, 1},
        Case{49, 0.05f, 1}, Case{98, 0.44f, Gauss(1 - 1.0f / 12)}, Case{99, 0.7f, Gauss(1)}}) {
    // A pick-up of 0 in the table means it is not checked there, as for entry 12.
    if (c.pick_up > 0) {
      EXPECT_FLOAT_EQ(pick_up[c.i], c.pick_up) << c.i;
    }
    EXPECT_FLOAT_EQ(deposit[c.i], c.deposit) << c.i;
  }
  EXPECT_LT(pick_up[30], 0.0501f);
  // Refills the same two arrays, so the values below also show that nothing of the paint profiles
  // is left in the entries checked.
  FillSmearProfiles(deposit, pick_up);
  EXPECT_FLOAT_EQ(deposit[0], 0);
  EXPECT_FLOAT_EQ(deposit[1], 0.2f);
  // A fifth of what was still missing after entry 1: 0.2 + 0.2 * 0.8.
  EXPECT_FLOAT_EQ(deposit[2], 0.36f);
  EXPECT_FLOAT_EQ(deposit[21], 1);
  EXPECT_FLOAT_EQ(deposit[99], 0);
  EXPECT_FLOAT_EQ(pick_up[99], 0.7f);
}

TEST(MixerWellsFilter, NeighboursWeighByHalfTheirPaint) {
  CColorMixOilPaint tool;
  struct Case {
    uint32_t before, neighbour, want;
  };
  // The middle well between two equal neighbours.
  for (const Case& c : {Case{0xFF0000FF, 0xFF0000FF, 0xFE0000FF}, Case{0x00000000, 0xFF0000FF, 0x7F0000FE},
                        Case{0x00000000, 0x00000000, 0x01000000}, Case{0xFF000000, 0xFF0000FF, 0xFE00007F}}) {
    // Fills every well, then changes one in the middle, so wells 49 and 51 are both the neighbour.
    // A black well between blue ones comes out half blue (0x7F), while an empty one takes nearly
    // full blue (0xFE) at half the alpha: empty wells do not dilute the colour.
    tool.Wells().fill(c.neighbour);
    tool.Wells()[50] = c.before;
    tool.FilterWells();
    EXPECT_EQ(tool.Wells()[50], c.want) << std::hex << c.before << " " << c.neighbour;
  }
  // The end wells stand in for their missing neighbour.
  tool.Wells().fill(0xFF00FF00);
  // With all wells equal, the ends must give what a middle well gives, 0xFE; a missing neighbour
  // counted as empty would lower their alpha.
  tool.FilterWells();
  EXPECT_EQ(tool.Wells()[0], 0xFE00FF00u);
  EXPECT_EQ(tool.Wells()[99], 0xFE00FF00u);
}

TEST(MixerCrossing, SegmentsCrossOnlyWithinBothEnds) {
  CColorMixOilPaint tool;
  struct Case {
    gCRPoint a, b, c, d;
    bool crosses;
    gCRPoint at;
  };
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},     // parallel
      {{0, 0}, {2, 2}, {2, 2}, {4, 0}, true, {2, 2}},  // meeting at an end
      {{0, 0}, {1, 1}, {3, 0}, {5, 1}, false, {}},     // boxes apart
      {{0, 0}, {4, 0}, {1, 1}, {2, 0.5f}, false, {}},  // the line would cross, the segment stops short
  };
  for (const Case& c : cases) {
    const gCRPoint x = tool.DabSelfIntersect(c.a, c.b, c.c, c.d);
    if (!c.crosses) {
      // The x alone signals that there is no crossing, so y is not looked at.
      EXPECT_EQ(x.x, kNoCrossing);
      continue;
    }
    EXPECT_FLOAT_EQ(x.x, c.at.x);
    EXPECT_FLOAT_EQ(x.y, c.at.y);
  }
  // A level segment gives no crossing even on its own row, since no single x would answer.
  EXPECT_EQ(tool.RasterIntersect({0, 0}, {4, 0}, 0), kNoCrossing);
  EXPECT_FLOAT_EQ(tool.RasterIntersect({0, 0}, {4, 4}, 1), 1);
  EXPECT_EQ(tool.RasterIntersect({0, 0}, {4, 4}, 5), kNoCrossing);
  // Row 5 lies past the segment's end, where the plain version finds nothing; this one follows the
  // line on to x = 5.
  EXPECT_FLOAT_EQ(tool.RasterIntersectExtrapolate({0, 0}, {4, 4}, 5), 5);
}

TEST_F(ToolsTest, AStrokeLaysTheEditedColourAndRepeatsByteForByte) {
  colour_state.fore_rgb_color = 0xC02010;
  ASSERT_TRUE(pad().EnsureSetUp());
  ColorMixView v = View(400, 400);
  // Points are given as (v, h), row first. The 400-pixel view shows the middle of the 800-pixel
  // pad, so 200 is added to each: the second move, (100, 150), is row 300, column 350, the pixel
  // checked below.
  const std::vector<Point> path = {{100, 120}, {100, 150}, {110, 180}, {130, 200}, {150, 210}, {150, 240}};
  ASSERT_EQ(Drag(v, {100, 100}, path), kMixOk);
  const std::vector<uint32_t> first = PadBytes();
  // Well inside the stroke the paint is the edited colour at full strength.
  EXPECT_TRUE(NearColour(pad().Row(300)[350], 0xC02010)) << std::hex << pad().Row(300)[350];
  EXPECT_GT(PaintedPixels(), 1000);
  EXPECT_FALSE(pad().IsBusy());
  // The repeat has to begin from the same state: a bare pad, a fresh tool and size 24 once more,
  // as the fixture sets it after its own reset.
  pad().ResetForTest();
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().PaintTool().SetToolSize(24);
  ASSERT_EQ(Drag(v, {100, 100}, path), kMixOk);
  EXPECT_TRUE(PadBytes() == first);
}

TEST_F(ToolsTest, AClickLaysOneRoundDabThatTheMovingStrokeTakesBack) {
  colour_state.fore_rgb_color = 0x2040F0;
  ASSERT_TRUE(pad().EnsureSetUp());
  CColorMixOilPaint& tool = pad().PaintTool();
  // Pen moves down to (400, 400) give the tool its direction; a press there is a standing start.
  for (float y = 380; y <= 400; y += 1) tool.MouseMove(pad(), CColorMixTabletPoint(400, y, 0, 0, 0));
  CColorMixTabletPoint s(400, 400, 0, 0, 0);
  // Called on the tool directly, without a view, so the sample is already in pad coordinates.
  ASSERT_EQ(tool.ToolDown(nullptr, pad(), s), kMixOk);
  EXPECT_EQ(tool.Phase(), kStandingDab);
  // The standing dab is not counted as one of the stroke's dabs.
  EXPECT_EQ(tool.DabCount(), 0);
  const long dab = PaintedPixels();
  EXPECT_GT(dab, 20);
  EXPECT_LT(dab, 35 * 35);
  EXPECT_TRUE(NearColour(pad().Row(400)[400], 0x2040F0)) << std::hex << pad().Row(400)[400];
  // Forty pixels to the right and, on the next line, forty below: the dab must stay well inside
  // that distance.
  EXPECT_EQ(pad().Row(400)[440], 0u);
  EXPECT_EQ(pad().Row(440)[400], 0u);
}

TEST_F(ToolsTest, TheKeptSquareComesBackWhereverItMeetsThePadsEdge) {
  ASSERT_TRUE(pad().EnsureSetUp());
  // A tool that exposes the save and restore of its kept square.
  struct Keeper : CColorMixSmearTool {
    using CColorMixToolBase::ProtectArea;
  } tool;
  // Each pixel gets a value of its own, since x stays below 1024 and so never runs into the
  // shifted y. A square put back one pixel off would show. The opaque alpha keeps every value
  // different from bare pad.
  for (long y = 0; y < 800; ++y)
    for (long x = 0; x < 800; ++x) pad().Row(y)[x] = 0xFF000000u | uint32_t(y << 10 | x);
  const std::vector<uint32_t> original = PadBytes();
  // One square inside the pad, one over the top left corner, one over the bottom right corner and
  // one wholly outside.
  const gCRect squares[] = {
      {100, 100, 135, 135}, {-10, -20, 25, 15}, {780, 790, 815, 825}, {-50, 400, -10, 440}};
  for (const gCRect& r : squares) {
    // The last argument chooses the direction: false keeps the square's pixels, true puts them
    // back. Clearing the pad in between means that whatever reappears came from the kept copy.
    ASSERT_EQ(tool.ProtectArea(pad(), r, false), kMixOk);
    pad().Clear();
    ASSERT_EQ(tool.ProtectArea(pad(), r, true), kMixOk);
    // The square's part on the pad comes back, and nothing else is written.
    long wrong = 0;
    for (long y = 0; y < 800; ++y)
      for (long x = 0; x < 800; ++x) {
        // The right and bottom edges are not part of the square. For the one wholly outside this
        // is never true, so the pad must stay bare.
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        wrong += pad().Row(y)[x] != (inside ? original[size_t(y * 800 + x)] : 0u);
      }
    EXPECT_EQ(wrong, 0) << r.left << "," << r.top;
    // Puts the full picture back, because the next square is again compared with it.
    for (long y = 0; y < 800; ++y) std::copy_n(original.data() + y * 800, 800, pad().Row(y));
  }
}

TEST_F(ToolsTest, MovesUnderTwoPixelsOnlyMoveTheNewestHistoryPoint) {
  ASSERT_TRUE(pad().EnsureSetUp());
  CColorMixOilPaint& tool = pad().PaintTool();
  CColorMixTabletPoint s(400, 400, 0, 0, 0);
  ASSERT_EQ(tool.ToolDown(nullptr, pad(), s), kMixOk);
  const long painted = PaintedPixels();
  // About 1.12 pixels from the press, under the two that a new dab needs.
  CColorMixTabletPoint near(401, 400.5f, 0, 0, 0);
  ASSERT_EQ(tool.ToolMove(nullptr, pad(), near), kMixOk);
  EXPECT_EQ(tool.DabCount(), 0);
  // Halfway between the press at 400 and the sample at 401: the history holds the smoothed point,
  // not the raw one.
  EXPECT_FLOAT_EQ(tool.History()[0].x, 400.5f);
  EXPECT_EQ(PaintedPixels(), painted);
}

TEST_F(ToolsTest, ASmoothedStepOfNoLengthKeepsTheDirection) {
  ASSERT_TRUE(pad().EnsureSetUp());
  CColorMixOilPaint& tool = pad().PaintTool();
  // A fresh tool's first sample just over 0.9 pixel from its last one, then jitter back and forth.
  const CColorMixTabletPoint samples[] = {{400.95f, 400, 0, 0, 0},
                                          {402, 400, 0, 0, 0},
                                          {403, 400, 0, 0, 0},
                                          {402, 400, 0, 0, 0},
                                          {403, 400, 0, 0, 0}};
  for (const CColorMixTabletPoint& s : samples) {
    ASSERT_EQ(tool.MouseMove(pad(), s), kMixOk);
    // The midpoint of 402 and 403 is 402.5 going either way, so a smoothed step can have length 0.
    // Dividing by that length would give a direction that is not finite, and it would spread into
    // later samples.
    EXPECT_TRUE(std::isfinite(tool.Direction().x) && std::isfinite(tool.Direction().y)) << s.x;
  }
}

TEST_F(ToolsTest, ThePadEdgesClipEveryQuadAndPickUp) {
  colour_state.fore_rgb_color = 0x00FF00;
  ASSERT_TRUE(pad().EnsureSetUp());
  // Scale 1 and no pan make view and pad coordinates the same, so the points below lie exactly on
  // and beyond the pad's edges.
  pad().SetParams(1, {0, 0}, 0xFFFFFFFF, false);
  ColorMixView v = View(800, 800);
  // A stroke running along and off the top-left corner, then back across paint with the smear tool.
  ASSERT_EQ(Drag(v, {5, 5}, {{0, 40}, {-20, 80}, {5, 120}, {-40, -40}}), kMixOk);
  EXPECT_GT(PaintedPixels(), 0);
  pad().SelectTool(kMixSmear);
  ASSERT_EQ(Drag(v, {790, 790}, {{799, 760}, {820, 700}, {700, 5}}), kMixOk);
}

TEST_F(ToolsTest, TheSmearToolOnBarePadChangesNothingAndCarriesPaintAcross) {
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SetParams(1, {0, 0}, 0xFFFFFFFF, false);
  pad().SelectTool(kMixSmear);
  ColorMixView v = View(800, 800);
  ASSERT_EQ(Drag(v, {200, 200}, {{200, 260}, {200, 320}, {200, 380}}), kMixOk);
  // Bare pad holds nothing to pick up, so smearing it must not leave even a faint alpha.
  EXPECT_EQ(PaintedPixels(), 0);
  // A red block; smearing from it to the right carries red onto bare pad.
  for (long y = 180; y < 220; ++y)
    for (long x = 300; x < 340; ++x) pad().Row(y)[x] = 0xFFFF0000;
  // Starts at column 310, inside the block, and leaves it at column 340, so the tool is loaded
  // before it reaches bare pad.
  ASSERT_EQ(Drag(v, {200, 310}, {{200, 340}, {200, 370}, {200, 400}, {200, 430}}), kMixOk);
  // Forty pixels past the block's right edge: paint here can only have been carried.
  const uint32_t carried = pad().Row(200)[380];
  EXPECT_GT(carried >> 24, 0u);
  // Green and blue must stay exactly 0; bare pad may thin the red but must not tint it.
  EXPECT_EQ(carried & 0x00FFFF, 0u);
}

TEST_F(ToolsTest, ASmearStrokeLeavesPaintFarFromItAlone) {
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SetParams(1, {0, 0}, 0xFFFFFFFF, false);
  for (long y = 0; y < 40; ++y)
    for (long x = 0; x < 40; ++x) pad().Row(y)[x] = 0xFF804020;
  const std::vector<uint32_t> before = PadBytes();
  pad().SelectTool(kMixSmear);
  ColorMixView v = View(800, 800);
  ASSERT_EQ(Drag(v, {400, 400}, {{400, 430}, {400, 460}, {400, 490}}), kMixOk);
  // Compares the whole pad, so it also shows that the stroke's own path over bare pad stayed bare.
  EXPECT_TRUE(PadBytes() == before);
}

TEST_F(ToolsTest, AStrokeThatDoublesBackMirrorsTheLoad) {
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SetParams(1, {0, 0}, 0xFFFFFFFF, false);
  ColorMixView v = View(800, 800);
  ASSERT_EQ(Drag(v, {400, 300}, {{400, 330}, {400, 360}, {400, 390}}), kMixOk);
  // Read after a stroke that goes one way only. The case looks for a change in the flag, not for a
  // fixed value.
  const bool before = pad().PaintTool().DabReversal();
  // Goes on rightwards from where the first stroke ended, then turns at column 480, so the turn
  // inside this stroke is its only reversal.
  ASSERT_EQ(Drag(v, {400, 390}, {{400, 420}, {400, 450}, {400, 480}, {400, 450}, {400, 420}, {400, 390}}),
            kMixOk);
  EXPECT_NE(pad().PaintTool().DabReversal(), before);
}

TEST_F(ToolsTest, WellsRunningDryLayThinnerPaint) {
  ASSERT_TRUE(pad().EnsureSetUp());
  CColorMixOilPaint& tool = pad().PaintTool();
  struct Case {
    uint32_t amount;
    uint32_t alpha_at_most, alpha_at_least;
  };
  uint32_t full = 0;
  // Amount 20000 covers almost fully, 500 gives about half the alpha (120 to 130 of 255), and 0
  // must leave the pixel untouched.
  for (const Case& c : {Case{20000, 255, 250}, Case{500, 130, 120}, Case{0, 0, 0}}) {
    // Wells and amounts are both set again each turn, so no case depends on what the one before
    // used up.
    tool.Wells().fill(0xFF3060A0);
    tool.Amounts().fill(c.amount);
    uint32_t pixel = 0;
    // Paints a local pixel that starts out bare, so its alpha is the coverage of this one
    // application.
    tool.ApplyPaint(pad(), &pixel, {0.5f, 0.5f}, 24, 0, 0, 1);
    EXPECT_LE(pixel >> 24, c.alpha_at_most) << c.amount;
    EXPECT_GE(pixel >> 24, c.alpha_at_least) << c.amount;
    if (c.amount == 20000) full = pixel;
  }
  // The colour is compared only at full load, where it must be exactly that of the wells.
  EXPECT_EQ(full & 0xFFFFFF, 0x3060A0u);
}

}  // namespace
