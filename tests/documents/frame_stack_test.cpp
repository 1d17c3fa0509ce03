// The onion skin reads the earlier frames of a document's frame stack through the display's hook.
#include <gtest/gtest.h>

#include "app/windows/DisplayHooks.h"
#include "documents/FrameStack.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/ScopedHook.h"

namespace {

// Checks that a tracing depth of 2 to 5 yields one frame fewer than the depth, taken from the
// first sheets in order, and that other depths, a missing sheet or a document outside a stack
// yield 0.
TEST(FrameStack, TracingFramesFollowTheDepth) {
  // Starts from empty hooks, so the pointer checked next can only come from the install call.
  ScopedHook hooks(band_imaging_hooks(), BandImagingHooks{});
  app::install_frame_stack_hooks();
  ASSERT_EQ(band_imaging_hooks().tracing_frames, &tracing_frames);

  canvas doc;
  picture* none[kMaxTracedFrames] = {};
  EXPECT_EQ(tracing_frames(&doc, none), 0) << "a document outside any stack";

  picture a, b, c, d;
  multiframe_file stack;
  stack.sheets[0] = &a;
  stack.sheets[1] = &b;
  stack.sheets[2] = &c;
  stack.sheets[3] = &d;
  set_frame_stack(&doc, &stack);
  struct Case {
    short depth;
    short expected;  // the depth reported, 0 for none
  } const cases[] = {{1, 0}, {2, 2}, {3, 3}, {5, 5}, {6, 0}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.depth);
    stack.tracing_depth = c.depth;
    picture* got[kMaxTracedFrames] = {};
    EXPECT_EQ(tracing_frames(&doc, got), c.expected);
    for (int k = 0; k < c.expected - 1; ++k) EXPECT_EQ(got[k], stack.sheets[k]) << "frame " << k;
  }

  stack.tracing_depth = 3;
  // Depth 3 needs sheets 0 and 1, so one gap refuses the whole set.
  stack.sheets[1] = nullptr;
  EXPECT_EQ(tracing_frames(&doc, none), 0) << "a missing frame";
  // Detaches the document before the local stack is destroyed.
  set_frame_stack(&doc, nullptr);
}

}  // namespace
