// The engine works on the host's own variables through the records that BEInit copies.

#include <gtest/gtest.h>

#include "TestHost.h"

namespace {

TEST(HostRecords, BEInitCopiesBothRecordsAndCachesTheBrushState) {
  TestHost host;
  EXPECT_EQ(glbTessary.bdef, &host.bdef);
  EXPECT_EQ(glbTessary.fore_rgb_color, &host.fore_rgb_color);
  EXPECT_EQ(pBSR, &host.bsr);

  static int alerts;
  alerts = 0;
  host.functions.stop_alert = [](short n) -> short { return short(alerts += n); };
  host.Install();
  ASSERT_NE(glbFunc.stop_alert, nullptr);
  glbFunc.stop_alert(11);
  EXPECT_EQ(alerts, 11);
}

TEST(HostRecords, AChangeOnEitherSideIsSeenAtOnce) {
  TestHost host;
  host.fore_rgb_color = 0x00102030;
  EXPECT_EQ(*glbTessary.fore_rgb_color, 0x00102030u);
  *glbTessary.clone_delta_h = -17;
  EXPECT_EQ(host.clone_delta_h, -17);
  host.bdef.radius = 12.5f;
  EXPECT_FLOAT_EQ(glbTessary.bdef->radius, 12.5f);
}

TEST(HostRecords, TheEngineStateComesBackAfterATestHost) {
  const TessaryGlobalContext before = glbTessary;
  BrushStateRec* const bsr = pBSR;
  {
    TestHost host;
    EXPECT_NE(pBSR, bsr);
  }
  EXPECT_EQ(glbTessary.bdef, before.bdef);
  EXPECT_EQ(pBSR, bsr);
}

}  // namespace
