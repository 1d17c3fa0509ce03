// Align moves a shape by 16.16 offsets against the whole-pixel target, its undo and redo replay the
// move through the shape code, and the closing copy moves with the points.
#include <gtest/gtest.h>

#include <vector>

#include "picture/commands/LayerAlign.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"
#include "shape_fixture.h"
#include "app/shapes/ShapeHooks.h"

namespace {

using namespace shapetest;

class ShapeAlignTest : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    app::install_shape_geometry_hooks();
  }
  // A transparent layer with opaque content over the document columns [from, to) of its first row.
  layer* with_content(short left, short width, short from, short to) {
    layer* l = picturetest::make_layer(0, left, 20, width, 0xFF000000);
    for (int h = from; h < to; ++h) picturetest::set_pixel(l, kColourPlane, 0, h - left, 0x00FFFFFF);
    l->selected = true;
    return l;
  }
  static shape* selected(shape* s) {
    shape_bounds(s);
    s->selected = true;
    return s;
  }
  // Every anchor and wing, the closing copy included, is `before` moved by (dh, dv).
  static void expect_moved(shape const* s, control_points const& before, int32_t dh, int32_t dv) {
    ASSERT_EQ(s->points.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "record " << k);
      for (auto field : {&control_point::anchor, &control_point::wing1, &control_point::wing2}) {
        EXPECT_EQ((s->points[k].*field)[0], (before[k].*field)[0] + dh);
        EXPECT_EQ((s->points[k].*field)[1], (before[k].*field)[1] + dv);
      }
    }
  }

  ScopedHook<UndoHooks> saved_undo{undo_hooks(), UndoHooks{}};
  ScopedHook<ShapeRendererHooks> renderer{shape_renderer_hooks(), ShapeRendererHooks{}};
  ScopedHook<AlignHooks> align{align_hooks(), AlignHooks{}};
};

TEST_F(ShapeAlignTest, AShapeAgainstALayerByEachCodeUndoneAndRedone) {
  // The target: the shape's left (10.5 px and a unit, down to 10) and bottom (40.5, up to 41), the
  // layer content's top (0) and right (110).
  int32_t const left = px(10.5) + 1, top = px(30.25) + 1, right = px(20.75), bottom = px(40.5);
  shape* s = selected(rectangle(left, top, right, bottom));
  layer* l = with_content(90, 30, 100, 110);
  picturetest::fill(doc, {l, s});
  control_points const before = s->points;
  struct Case {
    char const* what;
    short h_just, v_just;
    int32_t dh, dv;
  };
  Case const cases[] = {
      {"left edges, vertically unchanged", 0, 3, px(10) - left, 0},
      {"centres: a negative half rounds towards zero", 1, 1, 2908159, -974848},
      {"right and bottom edges", 2, 2, px(110) - right, px(41) - bottom},
      {"horizontally unchanged, top edges", 3, 0, 0, -top},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    s->selected = l->selected = true;  // undoing leaves the document's items deselected
    align_proc(c.h_just, c.v_just);
    expect_moved(s, before, c.dh, c.dv);
    EXPECT_EQ(s->fixed_bounds[0], left + c.dh);
    EXPECT_EQ(s->fixed_bounds[3], bottom + c.dv);
    EXPECT_EQ(s->bounds.left, (left + c.dh) >> 16) << "the integer bounds follow";
    undo(false);
    expect_moved(s, before, 0, 0);
    EXPECT_EQ(s->fixed_bounds[0], left);
    EXPECT_EQ(l->origin_h, 90);
    redo();
    expect_moved(s, before, c.dh, c.dv);
    undo(false);
  }
}

TEST_F(ShapeAlignTest, WingsWidenTheTargetButPathsArePlacedOnIt) {
  // A curve bulging left to column 100 at its middle, its wings at 90; then straight back.
  shape* bulge = selected(outline({record({px(130), 0}, {px(90), 0}, {px(90), px(100)}),
                                   record({px(130), px(100)}, {px(130), px(100)}, {px(130), 0})}));
  shape* box = selected(rectangle(px(150), px(10), px(160), px(20)));
  auto* pointless = new shape;  // no outline yet: neither counted nor moved
  pointless->selected = true;
  picturetest::fill(doc, {bulge, box, pointless});
  ASSERT_EQ(bulge->fixed_bounds[0], px(100));
  control_points const before = bulge->points;

  align_proc(kAlignLeading, kAlignUnchanged);
  EXPECT_EQ(bulge->fixed_bounds[0], px(90)) << "its path, not its wings, on the target's edge";
  expect_moved(bulge, before, px(-10), 0);
  EXPECT_EQ(box->fixed_bounds[0], px(90));
  EXPECT_EQ(pointless->fixed_bounds[0], 0);
}

}  // namespace
