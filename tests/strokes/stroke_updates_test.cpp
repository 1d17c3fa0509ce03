// The stroke driver's side of a stroke: dab rectangles gathered into the extents, the refresh
// cadence, and the undo frame a stroke opens.
#include <gtest/gtest.h>

#include "brushengine/core/BrushEngineState.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "strokes/StrokeUpdates.h"

namespace {

// The time the driver sees. stroke_ticks is a plain function pointer that can carry no state, so
// Now reads this global and the tests set it directly.
uint32_t now;
uint32_t Now() { return now; }

bool Same(Rect a, Rect b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Puts a test on the hand-set clock. The destructor gives back the tick source only, so a test
// that clears draw_in_output_point sets it again itself.
struct Clock {
  Clock() : saved(stroke_ticks) {
    stroke_ticks = Now;
    now = 1000;
    draw_in_output_point = true;
    // Comes after the clock is set, so the refresh interval is counted from 1000.
    reset_stroke_bookkeeping();
  }
  ~Clock() { stroke_ticks = saved; }
  uint32_t (*saved)();
};

TEST(StrokeUpdates, DabRectanglesUniteIntoTheStrokeExtents) {
  Clock clock;
  // Rect runs top, left, bottom, right. The union takes the smaller top and left and the larger
  // bottom and right: 10, 5, 40, 30.
  Rect a{10, 20, 15, 30}, b{12, 5, 40, 22};
  output_point_update(&a, 1, false);
  EXPECT_FALSE(stroke_extents_virgin);
  EXPECT_TRUE(Same(stroke_extents, a));
  output_point_update(&b, 1, false);
  EXPECT_TRUE(Same(stroke_extents, Rect{10, 5, 40, 30}));
  EXPECT_EQ(draw_extents_counter, 2);
}

TEST(StrokeUpdates, RefreshesOnlyTwoTicksAfterTheLastOrWhenForced) {
  Clock clock;
  Rect a{0, 0, 4, 4}, b{8, 8, 9, 9};
  now = 1001;
  output_point_update(&a, 1, false);
  EXPECT_FALSE(draw_extents_virgin);  // one tick: still pending
  // 1002 is two ticks after the reset at 1000, so this call refreshes and hands over both pending
  // dabs as one rectangle.
  now = 1002;
  output_point_update(&b, 1, false);
  EXPECT_TRUE(draw_extents_virgin);
  EXPECT_EQ(draw_extents_timestamp, 1002u);
  EXPECT_TRUE(Same(global_extents, Rect{0, 0, 9, 9}));
  EXPECT_EQ(draw_extents_counter, 0);

  // The clock still stands at 1002, no ticks since the last refresh, so only the force argument
  // can cause this one.
  output_point_update(&a, 1, true);
  EXPECT_TRUE(draw_extents_virgin);
}

TEST(StrokeUpdates, ABatchingReplayLeavesTheRefreshToTheEnd) {
  Clock clock;
  draw_in_output_point = false;
  Rect a{0, 0, 4, 4};
  // A thousand ticks on and forced as well, yet with draw_in_output_point off the dab stays
  // pending until finish_batch_draw.
  now = 2000;
  output_point_update(&a, 1, true);
  EXPECT_FALSE(draw_extents_virgin);
  EXPECT_EQ(draw_extents_counter, 0);
  finish_batch_draw();
  EXPECT_TRUE(draw_extents_virgin);
  EXPECT_TRUE(Same(global_extents, a));
  draw_in_output_point = true;
}

TEST(StrokeUpdates, ARefreshGrowsTheLayersBoundsWithinTheLayer) {
  Clock clock;
  ASSERT_TRUE(RIP_init());
  canvas doc;
  layer* l = make_picture_scrap(50, 60, 0xFF000000);
  ASSERT_NE(l, nullptr);
  l->origin_v = 100;
  l->origin_h = 200;
  l->bounds = {110, 210, 120, 220};
  main_drawing_buffer = &doc;
  main_drawing_picture = l;
  // The dab is in the layer's own coordinates, the bounds in the document's. Moved by the origin
  // it is 95, 230, 108, 270; cut to the layer it is 100, 230, 108, 260, and joined with the old
  // bounds 100, 210, 120, 260.
  Rect dab{-5, 30, 8, 70};  // reaches beyond the layer's top and right
  output_point_update(&dab, 1, true);
  EXPECT_TRUE(Same(l->bounds, Rect{100, 210, 120, 260}));
  EXPECT_EQ(l->bounds_pending, 1);
  main_drawing_picture = nullptr;
  main_drawing_buffer = nullptr;
  l->Dispose();
}

TEST(StrokeUndo, AStrokeOpensAFrameOnItsDocumentAndSaysSo) {
  ASSERT_TRUE(RIP_init());
  ASSERT_TRUE(init_undo_vector(4));
  canvas* doc = make_picture(100, 100, TKVStringUTF8(), 0x00FFFFFF, false);
  ASSERT_NE(doc, nullptr);
  main_drawing_buffer = doc;
  main_drawing_picture = doc;
  main_drawing_mask = nullptr;
  main_drawing_undo = 0;
  start_undo_stroke_start();
  EXPECT_EQ(main_drawing_undo, 1);
  EXPECT_NE(top_undo_frame(doc), nullptr);

  // No drawing picture: no frame.
  main_drawing_picture = nullptr;
  start_undo_stroke_start();
  EXPECT_EQ(main_drawing_undo, 0);

  // The driver's globals let go of the document before it is deleted.
  main_drawing_buffer = nullptr;
  delete doc;
  release_undo_vector();
}

}  // namespace
