// The engine works on the host's own variables through the records that BEInit copies. (That the
// engine and the host then see each other's changes is checked with the application's records.)

#include <gtest/gtest.h>

#include <cstring>

#include "TestHost.h"

namespace {

int32_t TouchCanvas() { return 7; }
void PointUpdate(Rect*, short, bool) {}

TEST(HostRecords, BEInitCopiesBothRecordsWholeAndCachesTheBrushState) {
  TestHost host;
  static int alerts;
  alerts = 0;
  host.functions.kdwTouchCanvas = TouchCanvas;  // the first entry
  host.functions.stop_alert = [](short n) -> short { return short(alerts += n); };
  host.functions.output_point_update = PointUpdate;  // the last
  host.Install();

  EXPECT_EQ(std::memcmp(&glbTessary, &host.context, sizeof glbTessary), 0) << "every host variable";
  EXPECT_EQ(std::memcmp(&glbFunc, &host.functions, sizeof glbFunc), 0) << "every host function";
  EXPECT_EQ(glbTessary.bdef, &host.bdef);
  EXPECT_EQ(glbTessary.vscale, &host.vscale);
  EXPECT_EQ(pBSR, &host.bsr);
  ASSERT_NE(glbFunc.stop_alert, nullptr);
  EXPECT_EQ(glbFunc.stop_alert(11), 11);
  EXPECT_EQ(glbFunc.kdwTouchCanvas(), 7);
  EXPECT_EQ(glbFunc.output_point_update, PointUpdate);
}

}  // namespace
