// The clone offset per dab (control points still awaited, following the stroke, jitter) and the
// paper grain's phase and reads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "TestHost.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/clone/CloneOffsets.h"
#include "raster/RandomStreams.h"

namespace {

constexpr int32_t kOne = 0x10000;

uint32_t now;
uint32_t Now() { return now; }

// The engine's clock and generator for one test, given back afterwards.
struct ClockAndSeed {
  explicit ClockAndSeed(int32_t seed) : saved_clock(brush_engine_ticks) {
    brush_engine_ticks = Now;
    // The generator seeds itself from the clock on its first use; the seed is kept after that, as a
    // seed of 0 put back later would stick the generator at one value.
    FixRand();
    saved_seed = rnd_seed();
    rnd_seed() = seed;
    last_clone_jitter_time = 0;
  }
  ~ClockAndSeed() {
    brush_engine_ticks = saved_clock;
    rnd_seed() = saved_seed;
    last_clone_jitter_time = 0;
  }
  uint32_t (*saved_clock)();
  int32_t saved_seed = 0;
};

TEST(CloneOffsets, JitterOf10PixelsEvery30Ticks) {
  TestHost host;
  ClockAndSeed clock(777);
  host.bdef.clone_type = 1;
  host.bdef.clone_jitter_amount = 10;
  host.bdef.clone_jitter_time_threshold = 30;
  host.clone_max = 1;
  host.master_clone_delta_h = 40;
  host.master_clone_delta_v = -20;
  // The offsets each jitter should give: r x 10 / 65536 - 5 from the shared generator, the
  // second draw of each three thrown away.
  auto expected_jitter = [] {
    const int dh = int(int64_t(FixRand()) * 10 / 65536) - 5;
    FixRand();
    const int dv = int(int64_t(FixRand()) * 10 / 65536) - 5;
    return std::pair{dh, dv};
  };
  const int32_t seed = rnd_seed();
  std::vector<std::pair<int, int>> jitters;
  for (int i = 0; i < 3; ++i) jitters.push_back(expected_jitter());
  rnd_seed() = seed;

  struct Step {
    uint32_t tick;
    int jitter;  // which jitter the offset shows
  } steps[] = {{1000, 0}, {1010, 0}, {1029, 0}, {1030, 1}, {1031, 1}, {1059, 1}, {1060, 2}};
  for (const Step& s : steps) {
    now = s.tick;
    update_clone_offsets(Point{0, 0}, true);
    const auto [dh, dv] = jitters[s.jitter];
    EXPECT_EQ(host.clone_delta_h, 40 + dh) << s.tick;
    EXPECT_EQ(host.clone_delta_v, -20 + dv) << s.tick;
    EXPECT_GE(dh, -5);
    EXPECT_LE(dh, 4);
    EXPECT_GE(dv, -5);
    EXPECT_LE(dv, 4);
  }
  // Dabs that are not stroke dabs never jitter.
  now = 5000;
  update_clone_offsets(Point{0, 0}, false);
  EXPECT_EQ(host.clone_delta_h, 40 + jitters[2].first);
}

TEST(CloneOffsets, JitterOfAMultiPointCloneReplacesTheOffset) {
  TestHost host;
  ClockAndSeed clock(99);
  host.bdef.clone_jitter_amount = 10;
  host.clone_max = 2;
  host.master_clone_delta_h = 40;
  now = 100;
  const int32_t seed = rnd_seed();
  const int dh = int(int64_t(FixRand()) * 10 / 65536) - 5;
  rnd_seed() = seed;
  update_clone_offsets(Point{0, 0}, true);
  EXPECT_EQ(host.clone_delta_h, dh);
}

TEST(CloneOffsets, TheSourceTrailsTheStroke) {
  TestHost host;
  ClockAndSeed clock(1);
  host.clone_following = 1;
  clone_following_amount = 8;
  struct Case {
    double direction;  // radians
    short dh, dv;
  } cases[] = {
      {0, -8, 0}, {std::numbers::pi / 2, 0, -8}, {std::numbers::pi, 8, 0}, {std::numbers::pi / 4, -6, -6}};
  for (const Case& c : cases) {
    host.stroke_direc = int32_t(std::lround(c.direction * 65536));
    update_clone_offsets(Point{0, 0}, true);
    EXPECT_EQ(host.clone_delta_h, c.dh) << c.direction;
    EXPECT_EQ(host.clone_delta_v, c.dv) << c.direction;
  }
  clone_following_amount = 0;
}

TEST(CloneOffsets, AwaitedControlPoints) {
  TestHost host;
  static std::vector<Point> added;
  added.clear();
  host.functions.add_clone_dest_cp = [](Point p) { added.push_back(p); };
  host.Install();
  // A clone type with one point: the first dab sets the destination.
  host.bdef.clone_type = 1;
  host.clone_awaiting = 1;
  host.clone_cnt = 1;
  host.clone_max = 1;
  update_clone_offsets(Point{12, 34}, false);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].h, 34);
  EXPECT_EQ(added[0].v, 12);
  // Without an offset the wait is over and the offsets are cleared.
  host.bdef.clone_type = 0;
  host.clone_delta_h = host.master_clone_delta_h = 5;
  update_clone_offsets(Point{12, 34}, false);
  EXPECT_EQ(host.clone_awaiting, 0);
  EXPECT_EQ(host.clone_cnt, 0);
  EXPECT_EQ(host.clone_delta_h, 0);
  EXPECT_EQ(host.master_clone_delta_h, 0);
  EXPECT_EQ(added.size(), 1u);
}

// A 4 x 3 paper whose rows run on past their end as the grain reads expect.
struct Paper {
  static constexpr int kCols = 4, kRows = 3, kStride = kCols + 149;
  Paper() {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kStride; ++c) texels[r * kStride + c] = uint8_t(10 * r + c % kCols);
  }
  uint8_t texels[kRows * kStride];
};
Paper* the_paper;

TEST(Grain, PhaseFromTheOriginOrRandom) {
  TestHost host;
  ClockAndSeed seed(31337);
  host.grain_ncols = 400;
  host.grain_nrows = 300;
  host.grain_col_org = 17;
  host.grain_row_org = 23;
  update_grain_offsets();
  EXPECT_EQ(host.grain_x_offset, 17);
  EXPECT_EQ(host.grain_y_offset, 23);
  host.bdef.behavior_flags = kRandomGrainLookup;
  const int32_t s = rnd_seed();
  const int x = int(int64_t(FixRand()) * 400 / 65536), y = int(int64_t(FixRand()) * 300 / 65536);
  rnd_seed() = s;
  update_grain_offsets();
  EXPECT_EQ(host.grain_x_offset, x);
  EXPECT_EQ(host.grain_y_offset, y);
}

TEST(Grain, ShortReadsPointIntoThePaperLongOnesAreCopied) {
  TestHost host;
  Paper paper;
  the_paper = &paper;
  host.grain_body = paper.texels;
  host.grain_ncols = Paper::kCols;
  host.grain_nrows = Paper::kRows;
  host.grain_x_ncols = Paper::kStride;
  host.grain_x_offset = 1;
  host.grain_y_offset = 2;
  host.functions.grain_get = [](short row, short column, short count, uint8_t* out) {
    for (int i = 0; i < count; ++i)
      out[i] = the_paper->texels[row * Paper::kStride + (column + i) % Paper::kCols];
  };
  host.Install();
  host.clone_buf_width = 200;
  ASSERT_TRUE(allocate_brush_buffers());

  struct Case {
    short x, y;
    int row, column;  // (y + 2) mod 3, (x + 1) mod 4, never negative
  } cases[] = {{5, 7, 0, 2}, {0, 0, 2, 1}, {-3, -4, 1, 2}, {-2, 1, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    uint8_t* direct = brush_get_grain(c.x, c.y, 149);
    EXPECT_EQ(direct, paper.texels + c.row * Paper::kStride + c.column);
    uint8_t* copied = brush_get_grain(c.x, c.y, 150);
    EXPECT_EQ(copied, grain_buf);
    // Both reads give the same texels.
    for (int i = 0; i < 149; ++i) ASSERT_EQ(copied[i], direct[i]) << i;
    EXPECT_EQ(copied[149], uint8_t(10 * c.row + (c.column + 149) % Paper::kCols));
  }
  std::free(grain_buf);
  grain_buf = nullptr;
}

}  // namespace
