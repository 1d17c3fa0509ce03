/*
 * Checks that CBrushInit by itself leaves the deformable media weights filled and the cosine table
 * ready, with no other start-up call made first.
 */
#include <gtest/gtest.h>

#include "BrushObjectsHost.h"
#include "brushes/physics/FastTrig.h"
#include "brushes/physics/WeightsGrid.h"

namespace {

TEST(BrushStartTables, TheObjectsStartUpBuildsTheBristleSimulationTables) {
  BrushObjectsHost host;
  ASSERT_TRUE(CBrushInit());
  EXPECT_TRUE(glbDeformableMedia().IsFilled());
  // The centre cell's own spine weight.
  EXPECT_NEAR(glbDeformableMedia().m_dWeights[10 * 100 + 10 * 5 + 4], 1.0, 1e-12);
  EXPECT_EQ(glbFastTrig().cosLUT(0), 1.0);
}

}  // namespace
