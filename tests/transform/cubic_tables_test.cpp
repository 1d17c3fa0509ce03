// The start-up step that builds the cubic tables leaves the sampler's bicubic weights in place.

#include <gtest/gtest.h>

#include "picture/pixels/SamplingBicubic.h"
#include "transform/CubicTables.h"

namespace {

TEST(CubicTables, StartUpBuildsTheBicubicWeights) {
  ASSERT_TRUE(init_cubic_tables());
  // t = 0 is the pixel itself; t = 1/2 weighs the two middle points 9/16 and the outer -1/16.
  const CubicWeights& zero = cubic_weights(0);
  EXPECT_FLOAT_EQ(zero[0], 0.0f);
  EXPECT_FLOAT_EQ(zero[1], 1.0f);
  EXPECT_FLOAT_EQ(zero[2], 0.0f);
  EXPECT_FLOAT_EQ(zero[3], 0.0f);
  const CubicWeights& half = cubic_weights(kCubicTableSize / 2);
  EXPECT_FLOAT_EQ(half[0], -1.0f / 16);
  EXPECT_FLOAT_EQ(half[1], 9.0f / 16);
  EXPECT_FLOAT_EQ(half[2], 9.0f / 16);
  EXPECT_FLOAT_EQ(half[3], -1.0f / 16);
  EXPECT_TRUE(init_cubic_tables());  // a second call changes nothing
  EXPECT_FLOAT_EQ(cubic_weights(kCubicTableSize / 2)[1], 9.0f / 16);
}

}  // namespace
