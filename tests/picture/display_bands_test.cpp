// The band division of a redraw and the tracing-paper blend.
#include <gtest/gtest.h>

#include <cstdint>

#include "picture/display/DisplayBands.h"

namespace {

// Checks two pure functions: one divides a fixed-size pixel buffer into bands for a redraw, the
// other blends a tracing row into a band. The plan cases expect one share of the buffer for the
// band and one more each for tracing and depth, in that order. If the shares hold the full height,
// every row goes in one band; otherwise the rows are min(height, C / width) divided by the shares,
// as in min(300, 327) / 2 = 150.
TEST(DisplayBands, TheBufferIsSharedByTheBandTracingAndDepth) {
  constexpr int32_t C = 262144;
  struct Case {
    int32_t width, height;
    bool impasto, tracing;
    BandPlan plan;
  } const cases[] = {
      {800, 300, false, false, {300, -1, -1, 0}},    // 240000 pixels: one band
      {2000, 1000, false, false, {131, -1, -1, 0}},  // 262144 / 2000
      {1, 1, false, false, {1, -1, -1, 0}},
      {800, 300, false, true, {150, 120000, -1, 0}},  // 327 rows fit, not 600
      {100, 100, false, true, {100, 10000, -1, 0}},   // 2621 rows fit, more than 200
      {2000, 1000, false, true, {65, 130000, -1, 0}},
      {100, 100, true, false, {100, -1, 10000, C - 10000}},
      {800, 300, true, false, {150, -1, 120000, C - 120000}},
      {100, 100, true, true, {100, 10000, 20000, C - 20000}},  // 2621 rows fit, more than 300
      {2000, 1000, true, true, {43, 86000, 172000, C - 172000}},
      {500, 200, true, true, {66, 33000, 66000, C - 66000}},  // 524 rows fit, not 600
  };
  for (Case const& c : cases) {
    BandPlan const p = plan_bands(c.width, c.height, c.impasto, c.tracing);
    EXPECT_EQ(p.rows, c.plan.rows) << c.width << " x " << c.height << " impasto " << c.impasto << " tracing "
                                   << c.tracing;
    EXPECT_EQ(p.tracing_offset, c.plan.tracing_offset) << c.width << " x " << c.height;
    EXPECT_EQ(p.depth_offset, c.plan.depth_offset) << c.width << " x " << c.height;
    // Depth gets whatever lies after its offset, not just rows * width, so for 100 x 100 with
    // impasto alone it is 262144 - 10000. Without impasto the offset is -1 and the capacity 0.
    EXPECT_EQ(p.depth_capacity, c.plan.depth_capacity) << c.width << " x " << c.height;
  }
}

TEST(DisplayBands, TracingPaperBlendsEveryByte) {
  struct Case {
    float opacity;
    uint32_t band, tracing, result;
  } const cases[] = {
      // One half: the low bit of each byte goes first, so 255 and 255 give 254.
      {0.5f, 0xFFFFFFFF, 0xFFFFFFFF, 0xFEFEFEFE},
      {0.5f, 0x00010203, 0x00030201, 0x00010201},  // (0 + 1, 1 + 1, 1 + 0)
      {0.5f, 0x80402010, 0x00000000, 0x40201008},
      // Otherwise band * (1 - o) + tracing * o + 0.5, truncated: 200 and 100 at 0.25 give 175.
      {0.25f, 0x00C8C8C8, 0x00646464, 0x00AFAFAF},
      {0.25f, 0xC8000000, 0x64000000, 0xAF000000},
      {0.75f, 0x00000010, 0x00000000, 0x00000004},  // 16 * 0.25 + 0.5 = 4.5
      {0.0f, 0x12345678, 0xFFFFFFFF, 0x12345678},
      {1.0f, 0x12345678, 0x9ABCDEF0, 0x9ABCDEF0},
  };
  for (Case const& c : cases) {
    // Three equal pixels but a count of 2: the first two must both change, and the third shows
    // that the blend stops at the count.
    uint32_t band[3] = {c.band, c.band, c.band};
    uint32_t const tracing[3] = {c.tracing, c.tracing, c.tracing};
    blend_tracing_paper(band, tracing, 2, c.opacity);
    EXPECT_EQ(band[0], c.result) << std::hex << c.band << " over " << c.tracing << " at " << c.opacity;
    EXPECT_EQ(band[1], c.result);
    EXPECT_EQ(band[2], c.band) << "beyond the count";
  }
}

}  // namespace
