// Drawing shapes into pixel buffers: the three modes (opaque, mask only, compositing), the
// document-to-buffer mapping with a reduction, fill rules, strokes, and runs wider than the run
// buffer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ScopedRestore.h"
#include "picture/records/OffsetAffine2D.h"
#include "raster/Pixel.h"
#include "raster/combine/ScanComposite.h"
#include "shape_fixture.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/ShapeRender.h"
#include "text_outline/OutlineState.h"
#include "text_outline/ScanConverter.h"

namespace {

using namespace shapetest;

// The top byte is an inverted mask: 0 is fully covered and 0xFF is uncovered. Comparing a pixel
// with kRed therefore tests its coverage and its colour together.
constexpr uint32_t kRed = 0x00FF0000;
constexpr uint32_t kBlank = 0xFF102030;  // uncovered, with a colour of its own

class ShapeRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT leaves SetUp and skips the test body, but gtest still calls TearDown.
    ASSERT_TRUE(init_bez());
    ASSERT_TRUE(converter_);
    ASSERT_TRUE(init_render_shape());
    // A borrowed pointer: converter_ keeps ownership and stays alive until the fixture is
    // destroyed, after TearDown.
    the_scan_converter = converter_.get();
  }
  void TearDown() override { term_render_shape(); }

  // Bounds are recomputed after the fill is set. The same pointer comes back, so a caller can wrap
  // the result in a unique_ptr. A test that adds a stroke later has to recompute them again, since
  // the stroke reaches past the points.
  shape* filled(shape* s, uint32_t colour = kRed) {
    s->flags |= kCruiserFilled;
    s->fill_color = colour;
    recompute_shape_bounds(s);
    return s;
  }

  ScopedRestore<OutlineState> outline_{outline_state};
  std::unique_ptr<CScanConverter> converter_{CScanConverter::Create()};
};

struct Buffer {
  short rows, columns;
  std::vector<uint32_t> px;
  // Rows are stored one after another without padding. The size is multiplied as size_t, so two
  // large shorts can't overflow.
  Buffer(short r, short c, uint32_t fill) : rows(r), columns(c), px(size_t(r) * c, fill) {}
  // Row first, then column, without a range check: at(5, 2) in a 10-column buffer is element 52.
  uint32_t at(int v, int h) const { return px[size_t(v) * columns + h]; }
  uint32_t* data() { return px.data(); }
};

TEST_F(ShapeRender, TheThreeModesWriteCoverageTheirOwnWay) {
  // 2.5 .. 7.5 across, 2 .. 8 down: full pixels 3..6, half-covered columns 2 and 7.
  std::unique_ptr<shape> s(filled(rectangle(px(2.5), px(2), px(7.5), px(8))));
  struct Case {
    char const* mode;
    bool opaque, mask_only;
    // In half, 0 means that the expected pixel is computed further down. In the other two modes
    // half coverage gives mask 0x7F; opaque drawing writes the full colour beside it, and mask
    // only keeps the colour that was there.
    uint32_t full, half, outside;
  } const cases[] = {
      {"opaque", true, false, kRed, 0x7FFF0000, kBlank},
      {"mask only", false, true, 0x00102030, 0x7F102030, kBlank},
      {"composited", false, false, kRed, 0, kBlank},  // half: checked against the compositor
  };
  for (Case const& c : cases) {
    Buffer b(10, 10, kBlank);
    Rect src{0, 0, 10, 10};
    // One rectangle serves as source and destination, so at reduction 1 a document pixel is a
    // buffer pixel.
    shape_render::render_shape(s.get(), &src, 1, b.data(), b.rows, b.columns, &src, false, c.opaque,
                               c.mask_only);
    EXPECT_EQ(b.at(5, 4), c.full) << c.mode;
    EXPECT_EQ(b.at(2, 4), c.full) << c.mode << ": the top row";
    // Rows 2 to 7 are covered. The edge at 8 is exclusive, so row 8 stays blank, as does row 1
    // above the shape.
    EXPECT_EQ(b.at(7, 4), c.full) << c.mode << ": the bottom row";
    EXPECT_EQ(b.at(8, 4), c.outside) << c.mode;
    EXPECT_EQ(b.at(5, 0), c.outside) << c.mode;
    EXPECT_EQ(b.at(1, 4), c.outside) << c.mode;
    if (c.half) {
      EXPECT_EQ(b.at(5, 2), c.half) << c.mode;
      EXPECT_EQ(b.at(5, 7), c.half) << c.mode;
    } else {
      CPixel expected{kBlank};
      // 0x8000 is half of 0x10000, the coverage of a column cut at 2.5. The expected pixel comes
      // from the compositor itself, so its rounding need not be repeated here.
      int32_t const half = 0x8000;
      composite_flat_color(scan_method_for_layer_method(0), 0x10000, &expected, CPixel{kRed}, &half, 1);
      EXPECT_EQ(b.at(5, 2), expected.v) << c.mode;
    }
  }
}

TEST_F(ShapeRender, BothDirectionsOfAnOutlineCoverTheSameRows) {
  // The same box, once down its left side first and once down its right side first.
  std::unique_ptr<shape> down_left(
      filled(polygon({{px(2), px(2)}, {px(2), px(8)}, {px(7), px(8)}, {px(7), px(2)}})));
  std::unique_ptr<shape> down_right(
      filled(polygon({{px(2), px(2)}, {px(7), px(2)}, {px(7), px(8)}, {px(2), px(8)}})));
  for (shape* s : {down_left.get(), down_right.get()}) {
    for (bool stroke : {false, true}) {
      // The shape is marked as stroked in both passes. The stroke argument of the call decides
      // what is drawn: with false, row 1 must stay blank although the shape has a stroke.
      s->flags |= kCruiserStroked;
      s->stroke_width = px(2);
      s->stroke_color = kRed;
      recompute_shape_bounds(s);
      Buffer b(12, 12, kBlank);
      Rect src{0, 0, 12, 12};
      shape_render::render_shape(s, &src, 1, b.data(), b.rows, b.columns, &src, stroke, false, false);
      for (int v = 0; v < 12; ++v) {
        // The box spans rows 2 to 7. A stroke 2 wide lies 1 to either side of the edge, so along
        // the left side it covers rows 1 to 8. Column 2 is inside both the fill and the stroke.
        bool const in_rows = stroke ? v >= 1 && v < 9 : v >= 2 && v < 8;
        EXPECT_EQ(b.at(v, 2), in_rows ? kRed : kBlank) << "row " << v << (stroke ? " stroke" : " fill");
      }
    }
  }
}

TEST_F(ShapeRender, MaskOnlyNeverRaisesAMask) {
  std::unique_ptr<shape> s(filled(rectangle(px(2.5), px(2), px(7.5), px(8))));
  // Mask 0x20 is lower than the 0x7F that half coverage would write, so the lower value stays.
  // Full coverage still brings it to 0, and the colour is kept in both cases.
  Buffer b(10, 10, 0x20ABCDEF);  // already mostly selected
  Rect src{0, 0, 10, 10};
  shape_render::render_shape(s.get(), &src, 1, b.data(), b.rows, b.columns, &src, false, false, true);
  EXPECT_EQ(b.at(5, 2), 0x20ABCDEFu) << "a half-covered pixel keeps the lower mask";
  EXPECT_EQ(b.at(5, 4), 0x00ABCDEFu);
}

TEST_F(ShapeRender, SourceAndDestinationMapWithTheReduction) {
  // Document 20 .. 60 shown at half size in the buffer rectangle whose corner is (1, 2).
  std::unique_ptr<shape> s(filled(rectangle(px(20), px(20), px(60), px(60))));
  struct Case {
    short reduction;
    // A Rect lists top, left, bottom, right, so {1, 2, 51, 52} starts at row 1 and column 2. In
    // the last case the right edge is 60 / 2 - 10 / 2 + 2 = 27, which is exclusive: column 26 is
    // the last one covered.
    Rect src, dest;
    int row, first, last;  // a row of the buffer and its covered columns
  } const cases[] = {
      {1, {0, 0, 100, 100}, {0, 0, 100, 100}, 40, 20, 59},
      {2, {0, 0, 100, 100}, {0, 0, 50, 50}, 20, 10, 29},
      {2, {10, 10, 110, 110}, {1, 2, 51, 52}, 16, 7, 26},  // 20 / 2 - 10 / 2 + 2
  };
  for (Case const& c : cases) {
    Buffer b(60, 60, kBlank);
    Rect src = c.src, dest = c.dest;
    shape_render::render_shape(s.get(), &src, c.reduction, b.data(), b.rows, b.columns, &dest, false, true,
                               false);
    int const row = c.row;
    // Finds the outermost pixels equal to kRed. The top byte must be 0 to match, so a pixel that
    // got the colour but no coverage does not count; -1 means that none was found.
    int first = -1, last = -1;
    for (int h = 0; h < b.columns; ++h)
      if (b.at(row, h) == kRed) {
        if (first < 0) first = h;
        last = h;
      }
    EXPECT_EQ(first, c.first) << "reduction " << c.reduction;
    EXPECT_EQ(last, c.last) << "reduction " << c.reduction;
    for (int v = 0; v < b.rows; ++v)
      for (int h = 0; h < b.columns; ++h)
        if (v < c.dest.top || v >= c.dest.bottom || h < c.dest.left || h >= c.dest.right) {
          // Fatal, so a drawing that spills over is reported once and not for thousands of pixels.
          ASSERT_EQ(b.at(v, h), kBlank) << "outside dest at " << v << ", " << h;
        }
  }
}

TEST_F(ShapeRender, FillRulesAndHoles) {
  auto make = [](bool even_odd, bool reversed_hole) {
    shape* hole = rectangle(px(6), px(6), px(14), px(14));
    auto* s = rectangle(0, 0, px(20), px(20));
    insqueue(s->subshapes.prev, hole);
    if (even_odd) s->flags |= kShapeEvenOdd;
    // Orienting has to come first: it leaves the hole running against the outer outline, and the
    // reversal below then makes the two agree. In the other order orienting would undo the
    // reversal.
    orient_shape(s, 1);
    if (!reversed_hole) reverse_boundary(hole);  // both running the same way
    return s;
  };
  struct Case {
    // By winding, a pixel in the hole counts 1 + 1 = 2 when both outlines run the same way and is
    // filled, or 1 - 1 = 0 when they oppose and is left open. Even-odd counts two crossings either
    // way, so its hole shows in both cases.
    bool even_odd, reversed_hole, hole_shows;
  } const cases[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
  for (Case const& c : cases) {
    std::unique_ptr<shape> s(filled(make(c.even_odd, c.reversed_hole)));
    Buffer b(20, 20, kBlank);
    Rect src{0, 0, 20, 20};
    shape_render::render_shape(s.get(), &src, 1, b.data(), b.rows, b.columns, &src, false, true, false);
    EXPECT_EQ(b.at(3, 3), kRed);
    // Opaque drawing writes the colour everywhere in its rows; the mask tells what is covered.
    EXPECT_EQ(b.at(10, 10) >> 24, c.hole_shows ? 255u : 0u) << c.even_odd << c.reversed_hole;
  }
}

TEST_F(ShapeRender, OpacityZeroSkipsItsPassOnly) {
  std::unique_ptr<shape> s(filled(rectangle(px(4), px(4), px(16), px(16))));
  s->flags |= kCruiserStroked;
  s->stroke_width = px(2);
  s->stroke_color = 0x000000FF;
  s->fill_opacity = 0;
  recompute_shape_bounds(s.get());
  Buffer b(20, 20, kBlank);
  Rect src{0, 0, 20, 20};
  shape_render::render_shape(s.get(), &src, 1, b.data(), b.rows, b.columns, &src, false, true, false);
  // The whole pixel is compared, colour included: a fill at zero opacity must not even leave its
  // colour behind, as opaque drawing otherwise may.
  EXPECT_EQ(b.at(10, 10), kBlank) << "no fill at zero opacity";
  b = Buffer(20, 20, kBlank);
  shape_render::render_shape(s.get(), &src, 1, b.data(), b.rows, b.columns, &src, true, true, false);
  // The left edge is at 4 and the stroke is 2 wide, so columns 3 and 4 are covered. The centre is
  // far from the stroke and keeps its uncovered mask.
  EXPECT_EQ(b.at(10, 4), 0x000000FFu) << "the stroke still shows";
  EXPECT_EQ(b.at(10, 3), 0x000000FFu);
  EXPECT_EQ(b.at(10, 10) >> 24, 255u);
}

TEST_F(ShapeRender, AnOpenPathFillsAsIfClosedAndStrokesAsDrawn) {
  std::unique_ptr<shape> s(filled(polygon({{px(2), px(2)}, {px(18), px(2)}, {px(18), px(18)}}, true)));
  Buffer b(20, 20, kBlank);
  Rect src{0, 0, 20, 20};
  shape_render::render_shape(s.get(), &src, 1, b.data(), b.rows, b.columns, &src, false, true, false);
  // The implied closing line is the diagonal from (18, 18) back to (2, 2). Row 5, column 15 lies
  // on the filled side above it, and row 15, column 5 on the other.
  EXPECT_EQ(b.at(5, 15), kRed);
  EXPECT_EQ(b.at(15, 5), kBlank);
}

TEST_F(ShapeRender, RunsWiderThanTheRunBufferAreDrawnWhole) {
  // A band of 4000 pixels: compositing with a method other than normal goes through the run
  // buffer, 2048 pixels at a time.
  short const width = 4000;
  std::unique_ptr<shape> s(filled(rectangle(0, px(1), px(width), px(3))));
  for (short method : {short(0), short(3)}) {
    // The method sits in six bits of the flags, starting at bit 20. They are cleared first, so the
    // value of the previous turn is not mixed in.
    s->flags = (s->flags & ~(0x3Fu << 20)) | uint32_t(method) << 20;
    Buffer b(4, width, 0x00808080);
    Rect src{0, 0, 4, width};
    shape_render::render_shape(s.get(), &src, 1, b.data(), b.rows, b.columns, &src, false, false, false);
    int changed = 0;
    // Adds one for each changed pixel. 4000 pixels need a run of 2048 and one of 1952, so a gap or
    // a lost tail at the seam would lower the sum.
    for (int h = 0; h < width; ++h) changed += b.at(2, h) != 0x00808080u;
    EXPECT_EQ(changed, width) << "method " << method;
    EXPECT_EQ(b.at(0, width - 1), 0x00808080u);
  }
}

TEST_F(ShapeRender, TheScreenFormDrawsThroughItsTransform) {
  std::unique_ptr<shape> s(filled(rectangle(px(10), px(10), px(20), px(20))));
  COffsetAffine2D xf;
  // Each coordinate is doubled and then moved by -15: 10 becomes 5 and 20 becomes 25. Pixels 5 to
  // 24 are covered, and the checks sit on both sides of each limit.
  xf.Init(px(2), 0, 0, px(2), px(-15), px(-15), 0, 0);  // doubled, moved up and left
  Buffer b(40, 40, kBlank);
  shape_render::screen_render_shape(s.get(), xf, b.data(), b.rows, b.columns, Rect{0, 0, 40, 40}, false,
                                    false);
  EXPECT_EQ(b.at(5, 5), kRed);
  EXPECT_EQ(b.at(24, 24), kRed);
  EXPECT_EQ(b.at(25, 25), kBlank);
  EXPECT_EQ(b.at(4, 4), kBlank);
}

}  // namespace
