// The pad: set up, zoom, the view mapping, rendering at several scales, the sampler, panning,
// swatches, cursors and the changed-area bookkeeping.

#include <gtest/gtest.h>

#include "MixerFixture.h"
#include "brushengine/core/PixelBlends.h"

namespace {

using PadTest = MixerPadTest;

TEST_F(PadTest, SetUpMakesABarePadWithThePaintToolSelected) {
  EXPECT_FALSE(pad().IsSetUp());
  ASSERT_TRUE(pad().EnsureSetUp());
  EXPECT_EQ(pad().Width(), 800);
  EXPECT_EQ(pad().Height(), 800);
  EXPECT_EQ(pad().SelectedTool(), kMixPaint);
  EXPECT_EQ(pad().Row(799)[799], 0u);
  EXPECT_FALSE(pad().IsBusy());
  EXPECT_EQ(pad().CreateProject(0, 0), kMixNoBuffer);
}

TEST_F(PadTest, ZoomStepsStopAtEightAndAQuarterAndClearingResetsTheScale) {
  pad().EnsureSetUp();
  const float ins[] = {2, 4, 8, 8};
  for (float want : ins) {
    DoMixerPaletteZoomIn();
    EXPECT_FLOAT_EQ(pad().Scale(), want);
  }
  DoMixerPaletteClear(true);
  EXPECT_FLOAT_EQ(pad().Scale(), 1);
  const float outs[] = {0.5f, 0.25f, 0.25f};
  for (float want : outs) {
    DoMixerPaletteZoomOut();
    EXPECT_FLOAT_EQ(pad().Scale(), want);
  }
  // Every step asks for a redraw, even one that changed nothing.
  EXPECT_EQ(ScriptedPointer::refreshes.back().first, "Mixer Palette Update");
}

TEST_F(PadTest, ViewPointsMapThroughPanAndScale) {
  struct Case {
    float scale, pan;
    long w, h;
    float x, y, want_x, want_y;
  };
  const Case cases[] = {
      {1, 0.5f, 200, 200, 0, 0, 300, 300},       // the view's corner shows the middle of the pad
      {2, 0.5f, 200, 200, 0, 0, 350, 350},       // zoomed in, a 100-pixel window
      {0.5f, 0.5f, 200, 200, 10, 20, 220, 240},  // zoomed out, a 400-pixel window
      {1, 0, 200, 200, 5, 6, 5, 6},
      {1, 1, 200, 100, 0, 0, 600, 700},
  };
  for (const Case& c : cases) {
    pad().SetParams(c.scale, {c.pan, c.pan}, 0xFFFFFFFF, false);
    ColorMixView v = View(c.w, c.h, 30, 40);
    CColorMixTabletPoint s(c.x + 30, c.y + 40, 0, 0, 0);
    pad().ScalePanMousePoint(&v, s);
    EXPECT_FLOAT_EQ(s.x, c.want_x) << c.scale << " " << c.pan;
    EXPECT_FLOAT_EQ(s.y, c.want_y) << c.scale << " " << c.pan;
  }
}

TEST_F(PadTest, RenderingCompositesOverTheBackgroundAndAveragesBelowScaleOne) {
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SetParams(1, {0.5f, 0.5f}, 0xFFFFFFF0, false);
  // Pad (300, 300) opaque red, (301, 300) half-covered blue.
  pad().Row(300)[300] = 0xFFFF0000;
  pad().Row(300)[301] = 0x800000FF;
  ColorMixView v = View(200, 200);
  image[0] = 0x12000000;
  ASSERT_EQ(pad().Render(&v, nullptr), kMixOk);
  EXPECT_EQ(image[0], 0x12FF0000u);  // the view's own top byte stays
  EXPECT_EQ(image[1], 0xFF000000u | (gPixelBlend(0x800000FF, 0xFFFFFFF0) & 0xFFFFFF));
  EXPECT_EQ(image[2], 0xFFFFFFF0u);
  // Nothing happens until the pad changes again.
  image[2] = 0;
  EXPECT_EQ(pad().Render(&v, nullptr), kMixOk);
  EXPECT_EQ(image[2], 0u);
  // At 0.5 the view pixel over pad (300..301, 300..301) averages the block by paint amount.
  pad().SetParams(0.5f, {0.5f, 0.5f}, 0xFFFFFFF0, false);
  ColorMixView half = View(200, 200);
  ASSERT_EQ(pad().Render(&half, nullptr), kMixOk);
  const gCRPoint o = pad().ViewOrigin(half);
  EXPECT_FLOAT_EQ(o.x, 200);
  const uint32_t block = image[size_t(50 * 200 + 50)];
  // Alpha (255 + 128) / 4; red and blue by their alphas, in 24-bit fixed point (a hair under).
  const uint32_t want = gPixelBlend(0x5FA90055, 0xFFFFFFF0) & 0xFFFFFF;
  EXPECT_EQ(block & 0xFFFFFF, want);
  // No view image: 6.
  pad().SetCanvasDirty();
  ColorMixView none;
  EXPECT_EQ(pad().Render(&none, nullptr), kMixNoBuffer);
}

TEST_F(PadTest, TheSamplerMakesThePadColourTheEditedOne) {
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SetParams(1, {0.5f, 0.5f}, 0xFFFFFFF0, false);
  pad().SelectTool(kMixSampler);
  pad().Row(305)[310] = 0xFF123456;
  ColorMixView v = View(200, 200);
  // Bare pad gives the background colour.
  EXPECT_EQ(Drag(v, {0, 0}, {}), kMixOk);
  EXPECT_EQ(EditedColour(), 0xFFFFF0u);
  // Dragging onto paint takes it.
  EXPECT_EQ(Drag(v, {0, 0}, {{5, 10}}), kMixOk);
  EXPECT_EQ(EditedColour(), 0x123456u);
  // At scale 0.5 a 2 x 2 block is averaged by paint amount: one full pixel among bare ones
  // (the fixed-point reciprocal leaves each channel one under).
  pad().SetParams(0.5f, {0.5f, 0.5f}, 0xFFFFFFF0, false);
  EXPECT_EQ(pad().SampledColour(310, 305), gPixelBlend(0x3F113355, 0xFFFFFFF0) & 0xFFFFFF);
}

TEST_F(PadTest, PanningMovesOnlyAlongAxesThePadDoesNotFill) {
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SelectTool(kMixPan);
  struct Case {
    long view_w;
    float want_x;
  };
  // 800 wide at scale 1: the divisor is 0 and the pan stays; 200 wide: 60 pixels of 600 is 0.1.
  for (const Case& c : {Case{800, 0.5f}, Case{200, 0.6f}}) {
    pad().SetParams(1, {0.5f, 0.5f}, 0xFFFFFFFF, false);
    ColorMixView v = View(c.view_w, 200);
    EXPECT_EQ(Drag(v, {100, 100}, {{100, 40}}), kMixOk);
    EXPECT_FLOAT_EQ(pad().Pan().x, c.want_x) << c.view_w;
    EXPECT_FLOAT_EQ(pad().Pan().y, 0.5f);
    EXPECT_FALSE(pad().IsPanning());
  }
  // Far beyond the edge the pan stays within 0..1.
  ColorMixView v = View(200, 200);
  Drag(v, {100, 100}, {{100, -3000}});
  EXPECT_FLOAT_EQ(pad().Pan().x, 1);
}

TEST_F(PadTest, SwatchesKeepColoursAndRefreshOnlyWhatChanged) {
  EXPECT_EQ(CColorMixCanvas::GetSwatch(0), 0xE01D2Du);
  EXPECT_EQ(CColorMixCanvas::GetSwatch(10), 0xFFFFFFu);
  EXPECT_EQ(CColorMixCanvas::GetSwatch(11), 0xFF000000u);
  CColorMixCanvas::SetSwatch(3, 0xAB123456);
  EXPECT_EQ(CColorMixCanvas::GetSwatch(3), 0x123456u);
  CColorMixCanvas::SetSwatch(11, 1);  // ignored
  CColorMixCanvas::m_nCurrentSwatch = 0xFFFFFFFF;
  ScriptedPointer::refreshes.clear();
  CColorMixCanvas::SetCurrentSwatch(4);
  ASSERT_EQ(ScriptedPointer::refreshes.size(), 1u);
  EXPECT_EQ(ScriptedPointer::refreshes[0].first, "Compute Mixer Swatch 5");
  ScriptedPointer::refreshes.clear();
  CColorMixCanvas::SetCurrentSwatch(0);
  ASSERT_EQ(ScriptedPointer::refreshes.size(), 2u);
  EXPECT_EQ(ScriptedPointer::refreshes[0], std::make_pair(std::string("Compute Mixer Swatch 5"), false));
  EXPECT_EQ(ScriptedPointer::refreshes[1], std::make_pair(std::string("Compute Mixer Swatch 1"), true));
  CColorMixCanvas::SetCurrentSwatch(12);
  EXPECT_EQ(CColorMixCanvas::CurrentSwatch(), 0u);
  CColorMixCanvas::ResetSwatches();
  EXPECT_EQ(CColorMixCanvas::GetSwatch(3), 0x8ECB2Eu);
}

TEST_F(PadTest, EachToolHasItsCursor) {
  struct Case {
    long tool;
    bool command;
    short want;
  };
  const Case cases[] = {
      {kMixPaint, false, 206}, {kMixSmear, false, 215}, {kMixSampler, false, 204}, {kMixLoader, false, 255},
      {kMixZoom, false, 208},  {kMixZoom, true, 209},   {kMixPan, true, 205},      {7, false, 0}};
  for (const Case& c : cases) {
    pad().SelectTool(c.tool);
    EXPECT_EQ(pad().PadCursor(c.command), c.want) << c.tool;
  }
}

TEST_F(PadTest, ChangedBoundsOnlyWidenUntilReset) {
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SetStartEndRow(10, 20);
  pad().SetStartEndRow(15, 18);
  pad().SetStartEndColumn(12, 5, 9);
  pad().SetStartEndColumn(12, 7, 30);
  EXPECT_EQ(pad().InvStartRow(), 10);
  EXPECT_EQ(pad().InvEndRow(), 20);
  EXPECT_EQ(pad().InvStartCol(12), 5);
  EXPECT_EQ(pad().InvEndCol(12), 30);
  pad().ResetInvLut();
  EXPECT_EQ(pad().InvStartRow(), 0x7FFFFFFF);
  EXPECT_EQ(pad().InvEndCol(12), -1);
}

TEST_F(PadTest, PrimingUsesOnePointCloseByAndSixAlongTheLastPixels) {
  const auto near = PrimingPoints({400, 400}, {400.5f, 400});
  ASSERT_EQ(near.size(), 1u);
  EXPECT_FLOAT_EQ(near[0].x, 400.5f);
  const auto far = PrimingPoints({400, 400}, {400, 100});
  ASSERT_EQ(far.size(), 6u);
  for (size_t k = 0; k < far.size(); ++k) {
    EXPECT_FLOAT_EQ(far[k].x, 400) << k;
    EXPECT_FLOAT_EQ(far[k].y, 105 - float(k)) << k;
  }
  EXPECT_EQ(PrimingPoints({0, 0}, {3, 0}).size(), 4u);
}

}  // namespace
