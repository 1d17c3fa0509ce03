// The hooks records through which the layer tree reaches the subsystems above it: nothing is sent
// while a hook is missing, and a scoped installation puts back exactly what it replaced.
#include <gtest/gtest.h>

#include <vector>

#include "picture/hooks/AlignToPath.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"

namespace {

// Checks that hooks can be replaced for a scope and that the calls through them tolerate empty
// records. Each ScopedHook saves the value it finds and writes it back when destroyed, so nested
// ones must end innermost first. The list is shared because captureless hook functions can only
// write to a global, and a test must clear it before counting.
std::vector<int> calls;

TEST(Hooks, NestedInstallationsUnwindInOrder) {
  auto first = [] { return true; };
  auto second = [] { return false; };
  bool (*const before)() = align_to_path_hooks().align_to_path_test;
  {
    ScopedHook outer(align_to_path_hooks().align_to_path_test, first);
    EXPECT_TRUE(can_align_to_path());
    {
      ScopedHook inner(align_to_path_hooks().align_to_path_test, second);
      EXPECT_FALSE(can_align_to_path());
      // The inner hook remembers the outer replacement and not the original, which is why
      // unwinding takes two steps.
      EXPECT_EQ(inner.previous(), static_cast<bool (*)()>(first));
    }
    EXPECT_TRUE(can_align_to_path());
  }
  EXPECT_EQ(align_to_path_hooks().align_to_path_test, before);
}

TEST(Hooks, AWholeRecordIsRestoredWithEveryMember) {
  // The outer scope also removes the stop_alert set by hand on the next line.
  ScopedHook outer(picture_hooks(), PictureHooks{});
  picture_hooks().stop_alert = [](short id) { calls.push_back(id); };
  calls.clear();
  {
    ScopedHook inner(picture_hooks(), PictureHooks{});
    host_stop_alert(kAlertOutOfMemory);
    EXPECT_TRUE(calls.empty());
  }
  host_stop_alert(kAlertOutOfMemory);
  EXPECT_EQ(calls, (std::vector<int>{11}));
}

TEST(Hooks, MissingRenderersDrawAndMakeNothing) {
  ScopedHook shapes(shape_renderer_hooks(), ShapeRendererHooks{});
  ScopedHook texts(text_renderer_hooks(), TextRendererHooks{});
  ScopedHook align(align_to_path_hooks(), AlignToPathHooks{});
  shape s;
  s.flags |= kCruiserFilled;
  Rect area{0, 0, 1, 4}, clip = area;
  std::vector<uint32_t> row(4, 0x00123456);
  render_shape(&s, &area, 0, row.data(), 1, 4, &clip, false, true, false);
  layer placeholder;
  // Both pointers start non-null, so the null checks prove that the call wrote them.
  layer* fill = &placeholder;  // overwritten with none
  layer* stroke = &placeholder;
  EXPECT_FALSE(rasterize_shape_into_floaters(&s, &fill, &stroke));
  EXPECT_EQ(fill, nullptr);
  EXPECT_EQ(stroke, nullptr);
  text_cruiser t;
  t.text->Render(DTAffine2D{}, row.data(), 1, 4, &clip);
  EXPECT_EQ(row, std::vector<uint32_t>(4, 0x00123456));
  EXPECT_FALSE(can_align_to_path());
}

}  // namespace
