// Outline rendering: what reaches the scan converter (clipping, oval chords, closing), and what
// coverage does to mask bytes and picture pixels.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OutlineBuilders.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"
#include "text_outline/OutlineRender.h"

namespace {

// Records what a renderer asks of a converter, rendering nothing.
struct RecordingConverter : CScanConverterBase {
  // Stays 0 when a renderer gives up on a shape before it reaches the converter.
  int starts = 0;
  // Each entry is x0, y0, x1, y1 in order of arrival, so front() and back() are the first and last
  // chord of an outline.
  std::vector<std::array<int32_t, 4>> edges;
  // Answering true lets the renderer go on to its edges; a false here would look like a refused
  // rendering.
  bool StartRender(bool, long, long) override {
    ++starts;
    return true;
  }
  bool AddEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
    edges.push_back({x0, y0, x1, y1});
    return true;
  }
  // Refuses and records nothing, so the tests count only edges handed over as 16.16 integers.
  bool AddEdge(float, float, float, float) override { return false; }
  // Reports success without calling the span procedure, so no pixel or mask byte changes.
  bool Render(void*, ScanSpanProc) override { return true; }
};

// 65536 is 1.0 in 16.16, so points pass through unscaled and unmoved.
CAffine2D Identity() {
  CAffine2D t;
  t.Init(65536, 0, 0, 65536, 0, 0);
  return t;
}

TEST(OutlineRender, ShapeOutsideTheClipStartsNoRendering) {
  RecordingConverter rec;
  // Begins at 30 on both axes, past the 20 by 20 clip to the right and below.
  std::unique_ptr<CShape> s(Square(30, 30, 40, 40));
  CRect whole(0, 0, 20, 20);
  CPicture picture(&whole);
  CAffine2D t = Identity();
  RenderShapeIntoPicture(&rec, s.get(), 0, &t, &picture, &whole);
  EXPECT_EQ(rec.starts, 0);
  EXPECT_TRUE(rec.edges.empty());
}

// Coverage is scaled by opacity before it is limited to full: 70000 at half opacity counts as
// 35000 and gives 229, while limiting to 65536 first would give 228.
TEST(OutlineRender, MaskBytesRaiseByCoverage) {
  struct Case {
    unsigned char before;
    int32_t coverage;
    long opacity;
    unsigned char after;
  };
  const Case cases[] = {
      {128, 32768, 0x10000, 192},  // 128 + ((32768 x 127 + 32768) >> 16)
      {128, 65536, 0x10000, 255}, {128, 90000, 0x10000, 255}, {128, 0, 0x10000, 128},
      {128, -300, 0x10000, 128},  {0, 32768, 0x8000, 64},     // amount 16384: (255 x 8192 + 16384) >> 15
      {40, 65536, 0, 40},         {200, 70000, 0x8000, 229},  // amount 35000: 200 + ((55 x 17500 + 16384) >>
                                                              // 15)
  };
  for (Case c : cases) {
    // composite_mask8 raises the byte in place, so each case works on its own copy.
    unsigned char byte = c.before;
    int32_t coverage = c.coverage;
    composite_mask8(c.opacity, &byte, &coverage, 1);
    EXPECT_EQ(int(byte), int(c.after)) << int(c.before) << " " << c.coverage << " " << c.opacity;
  }
}

TEST(OutlineRender, OvalChordsFollowTheLargerRadius) {
  struct Case {
    double rx, ry;
    size_t edges;
  };
  for (Case c : {Case{1, 1, 8}, Case{10000, 10000, 300}, Case{2, 200, 125}, Case{200, 2, 125}}) {
    RecordingConverter rec;
    // The box starts at 0, so the centre is (rx, ry) and the rightmost point has x = 2 * rx. The
    // largest, 20000 pixels, still fits 16.16 in 32 bits.
    CBounds b{0, 0, int32_t(2 * c.rx * 65536), int32_t(2 * c.ry * 65536)};
    CAffine2D t = Identity();
    // Smaller than the 20000-pixel oval, whose 300 chords are expected all the same.
    CRect clip(0, 0, 1 << 14, 1 << 14);
    OvalSegments(&rec, &b, &t, &clip);
    // Must stop the test on a mismatch, since front() and back() below need a non-empty list.
    ASSERT_EQ(rec.edges.size(), c.edges) << c.rx << " x " << c.ry;
    // Closed exactly: the last chord ends at (cx + rx, cy), where the first began.
    EXPECT_EQ(rec.edges.back()[2], rec.edges.front()[0]);
    EXPECT_EQ(rec.edges.back()[3], rec.edges.front()[1]);
    EXPECT_EQ(rec.edges.front()[0], int32_t(2 * c.rx * 65536));
  }
}

TEST(OutlineRender, SquareFillsItsMaskAndKeepsItsOpacity) {
  std::unique_ptr<CScanConverter> sc(CScanConverter::Create());
  std::unique_ptr<CShape> s(Square(2.5, 1, 6, 4));
  // A quarter of full opacity, which the mask must ignore: the half-covered column would otherwise
  // come to about 32 instead of 128.
  s->opacity = 0x4000;
  // Arguments run top, left, bottom, right: 6 rows of 8 columns.
  CRect whole(0, 0, 6, 8);
  CMask8 mask(&whole);
  // Rendering raises the bytes already there, so the exact values below need a mask of zeros.
  mask.Fill(0);
  CAffine2D t = Identity();
  RenderShapeIntoMask8(sc.get(), s.get(), &t, &mask, &whole);
  EXPECT_EQ(s->opacity, 0x4000);
  EXPECT_EQ(mask.RowPointer(2)[2], 128);  // half a pixel at full opacity
  EXPECT_EQ(mask.RowPointer(2)[4], 255);
  EXPECT_EQ(mask.RowPointer(0)[4], 0);
  EXPECT_EQ(mask.RowPointer(4)[4], 0);
  EXPECT_EQ(mask.RowPointer(2)[6], 0);
}

TEST(OutlineRender, CurvedShapeIntoPictureStaysInsideItsClip) {
  std::unique_ptr<CScanConverter> sc(CScanConverter::Create());
  std::unique_ptr<CShape> s(new CShape());
  s->AddStart();
  s->AddMoveTo(Px(0, 5));
  // Halfway along, this curve reaches y = (5 - 6 - 6 + 5) / 8 = -0.25, and the next one 10.25, so
  // the shape covers both pixels tested and only the clip can keep row 6 white.
  s->AddCurveTo(Px(0, -2), Px(10, -2), Px(10, 5));
  s->AddCurveTo(Px(10, 12), Px(0, 12), Px(0, 5));
  s->AddEnd();
  s->colour = CPixel{0x00FF0000};
  CRect whole(0, 0, 12, 12);
  CPicture picture(&whole);
  picture.Fill(CPixel{0x00FFFFFF});
  CRect clip(0, 0, 5, 12);  // the upper rows only
  CAffine2D t = Identity();
  RenderShapeIntoPicture(sc.get(), s.get(), 0, &t, &picture, &clip);
  EXPECT_EQ(picture.RowPointer(4)[5].Get() & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(picture.RowPointer(6)[5].Get() & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
