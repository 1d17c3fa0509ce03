#include <gtest/gtest.h>

#include "BrushObjectsHost.h"
#include "brushes/physics/FastTrig.h"
#include "brushes/physics/WeightsGrid.h"

namespace {

TEST(BrushStartTables, TheObjectsStartUpFillsTheBristleSimulationTables) {
  BrushObjectsHost host;
  // The centre cell's own spine weight, cleared: the start-up computes the table again.
  double& centre = CWeightsGrid::m_dWeights[10 * 100 + 10 * 5 + 4];
  centre = 0;
  ASSERT_TRUE(CBrushInit());
  EXPECT_NEAR(centre, 1.0, 1e-12);
  EXPECT_TRUE(glbFastTrig.IsFilled());
  EXPECT_EQ(glbFastTrig.cosLUT(0), 1.0);
}

}  // namespace
