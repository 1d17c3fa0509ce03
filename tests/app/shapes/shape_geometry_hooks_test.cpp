// The picture model's step of start-up hands it the shape geometry: bounds, the wing rectangle
// Align reads, and the fixed-offset move undo and redo replay.

#include <gtest/gtest.h>

#include <string>

#include "app/base/AppContext.h"
#include "app/hooks/PictureHooks.h"
#include "picture/commands/LayerAlign.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Shape.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/hooks/UndoHooks.h"

namespace {

TEST(ShapeGeometryHooks, StartUpInstallsTheMoveThatUndoReplays) {
  ScopedHook host(picture_hooks(), PictureHooks{});
  ScopedHook undo(undo_hooks(), UndoHooks{});
  ScopedHook renderer(shape_renderer_hooks(), ShapeRendererHooks{});
  ScopedHook align(align_hooks(), AlignHooks{});
  ToolTrackingHooksScope tracking{ToolTrackingHooks{}};
  app::AppContext context;
  std::string error;
  ASSERT_TRUE(app::connectPictureModel(context, error)) << error;
  ASSERT_TRUE(undo_hooks().shape_trans_fixed && align_hooks().shape_wing_rect &&
              shape_renderer_hooks().bounds);

  shape s;  // a one-anchor outline and its closing copy
  s.point_count = 1;
  s.points.resize(2);
  s.points[0].anchor[0] = 5 << 16;
  undo_hooks().shape_trans_fixed(&s, 3 << 16, 0);
  EXPECT_EQ(s.points[1].anchor[0], 8 << 16);
  EXPECT_EQ(s.fixed_bounds[0], 3 << 16) << "one anchor is bounded with its wing1, moved along";
  EXPECT_EQ(s.fixed_bounds[2], 8 << 16);
}

}  // namespace
