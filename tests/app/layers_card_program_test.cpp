// The started program's Layers card: its list rectangle holds the layers list, so the list the
// picture model redraws is the one the card shows, and its scroll bar finds the list's procedures.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "palettes/ControlProcedures.h"
#include "palettes/FloThumbList.h"
#include "palettes/QuickDrawRect.h"

namespace {

TEST(LayersCardProgram, TheCardHoldsTheListOnceTheProgramHasStarted) {
  inprocess::Program program;
  ASSERT_TRUE(program.started) << program.failure;
  palettes::quickdraw_rect_object* rect = palettes::qdraw_rect_object(192);
  ASSERT_NE(rect, nullptr);
  ASSERT_NE(rect->buddy, nullptr);
  EXPECT_EQ(palettes::flo_list_control(), rect->buddy.get());
  const unsigned char name[] = "\014Floater List";
  EXPECT_NE(palettes::sb_hit_proc_dispatcher(name), nullptr);
  EXPECT_NE(palettes::sb_metrics_proc_dispatcher(name), nullptr);
}

}  // namespace
