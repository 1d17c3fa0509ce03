// The depth well's re-saturation and smoothing walk: the worked cases, and walks along several
// displacements against the samples listed by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "TestHost.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/vectors/DepthWell.h"

namespace {

constexpr int kRows = 5, kCols = 6, kPitch = 8;

// A well of kRows x kCols entries kPitch apart, with high halves set, and a scratch well; both
// the engine's for the test's length.
struct WellHost : TestHost {
  WellHost() : well(kRows * kPitch), scratch(kRows * kPitch, 0xDEADBEEF) {
    saved_scratch = wellbuf2_depth;
    saved_pitch = clone_buf_depth_org_width;
    wellbuf2_depth = scratch.data();
    clone_buf_depth_org_width = kPitch;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kPitch; ++c)
        well[size_t(r * kPitch + c)] = 0xAB000000u | uint32_t(r * 7000 + c * 1500 + (c * c * 311) % 997);
    bdef.smoothing = 1;
  }
  ~WellHost() {
    wellbuf2_depth = saved_scratch;
    clone_buf_depth_org_width = saved_pitch;
  }
  int64_t H(int r, int c) const { return well[size_t(r * kPitch + c)] & 0xFFFF; }
  void Smooth(int drow, int dcol) {
    process_depth_well_smoothing(well.data(), kRows, kCols, int16_t(drow), int16_t(dcol));
  }

  std::vector<uint32_t> well, scratch;
  uint32_t* saved_scratch;
  int16_t saved_pitch;
};

// The blend of an entry with its walk's average at the variant's smoothing.
uint32_t Blended(uint32_t entry, int64_t average, double smoothing) {
  int64_t s = int64_t(smoothing * 0.5 * 65536 + 0.5), kept = 65535 - s;
  if (s >= 65536) s = 65535, kept = 0;
  return (entry & 0xFFFF0000u) | uint32_t(((entry & 0xFFFF) * kept + 32768 + s * average) >> 16);
}

struct Walk {
  int drow, dcol;
  std::vector<std::pair<int, int>> steps;  // offsets of the samples from the entry, in walk order
};

TEST(DepthWell, SmoothingAveragesAlongTheDisplacement) {
  const Walk walks[] = {
      {0, 3, {{0, 1}, {0, 2}, {0, 3}}},          // the three entries to the right
      {0, -2, {{0, -1}, {0, -2}}},               // to the left
      {3, 0, {{1, 0}, {2, 0}, {3, 0}}},          // below
      {-1, 0, {{-1, 0}}},                        // above
      {2, 2, {{0, 1}, {1, 1}, {1, 2}, {2, 2}}},  // a staircase, columns first
      {1, -3, {{0, -1}, {1, -1}, {1, -2}, {1, -3}}},
      {3, 1, {{1, 0}, {1, 1}, {2, 1}, {3, 1}}},  // mostly vertical
      {-2, 1, {{-1, 0}, {-1, 1}, {-2, 1}}},
  };
  for (double smoothing : {1.0, 0.3, 2.5}) {
    for (const Walk& w : walks) {
      WellHost host;
      host.bdef.smoothing = float(smoothing);
      const std::vector<uint32_t> before = host.well;
      host.Smooth(w.drow, w.dcol);
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kPitch; ++c) {
          const uint32_t entry = before[size_t(r * kPitch + c)];
          uint32_t want = entry;  // the pitch's spare columns stay as they were
          if (c < kCols) {
            int64_t sum = 0;
            for (auto [dr, dc] : w.steps) {
              // Clamped at every step: the walk slides along the edge.
              const int rr = std::clamp(r + dr, 0, kRows - 1), cc = std::clamp(c + dc, 0, kCols - 1);
              sum += before[size_t(rr * kPitch + cc)] & 0xFFFF;
            }
            want = Blended(entry, sum / int64_t(w.steps.size()), float(smoothing));
          }
          ASSERT_EQ(host.well[size_t(r * kPitch + c)], want)
              << "displacement (" << w.drow << ", " << w.dcol << "), smoothing " << smoothing << ", entry ("
              << r << ", " << c << ")";
        }
      }
    }
  }
}

// A staircase slides along the edge it meets: from the last row, a walk down and right keeps to
// that row and moves only by its columns.
TEST(DepthWell, AWalkSlidesAlongTheEdge) {
  WellHost host;
  const std::vector<uint32_t> before = host.well;
  host.Smooth(2, 2);
  const int r = kRows - 1, c = 1;
  auto at = [&](int rr, int cc) { return int64_t(before[size_t(rr * kPitch + cc)] & 0xFFFF); };
  const int64_t average = (at(r, 2) + at(r, 2) + at(r, 3) + at(r, 3)) / 4;
  EXPECT_EQ(host.well[size_t(r * kPitch + c)], Blended(before[size_t(r * kPitch + c)], average, 1.0));
}

TEST(DepthWell, SmoothingLeavesTheWellWhenNothingMovesOrItIsOff) {
  struct Case {
    const char* what;
    int drow, dcol;
    float smoothing;
  };
  const Case cases[] = {
      {"no displacement", 0, 0, 1}, {"smoothing off", 0, 3, 0.0009f}, {"negative", 2, 0, -1}};
  for (const Case& c : cases) {
    WellHost host;
    host.bdef.smoothing = c.smoothing;
    const std::vector<uint32_t> before = host.well;
    host.Smooth(c.drow, c.dcol);
    EXPECT_EQ(host.well, before) << c.what;
  }
}

// A pitch narrower than a row, or no scratch well, cannot be walked: the well stays as it was.
TEST(DepthWell, SmoothingRefusesAWellItCannotWalk) {
  {
    WellHost host;
    clone_buf_depth_org_width = kCols - 1;
    const std::vector<uint32_t> before = host.well;
    host.Smooth(1, 1);
    EXPECT_EQ(host.well, before);
  }
  {
    WellHost host;
    wellbuf2_depth = nullptr;
    const std::vector<uint32_t> before = host.well;
    host.Smooth(1, 1);
    EXPECT_EQ(host.well, before);
  }
}

TEST(DepthWell, ResaturationPushesByTheDepth) {
  struct Case {
    const char* what;
    int32_t depth;
    int16_t type;
    uint16_t mask;
    uint32_t in;
    uint32_t want;
  };
  const Case cases[] = {
      {"below 4096: step 0, high half cleared", 4095, 1, 2, 0xABCD1234, 0x00001234},
      {"raise", 0x10000, 1, 2, 0xABCD1234, 0x00001234 + 16},
      {"raise to the top", 0x10000000, 1, 2, 0xFFFF8000, 0x0000FFFF},
      {"subtract", 0x20000, 1, 2 | 8, 0x00011234, 0x00001234 - 32},
      {"subtract to 0", 0x10000000, 1, 8, 0x00000010, 0},
      {"limit from below", 0x20000, 2, 2, 0x00007FF0, 0x00008000},
      {"limit from above", 0x20000, 2, 2 | 8, 0xFFFF8010, 0x00008000},
      {"limit short of the middle", 0x10000, 2, 2, 0x00001000, 0x00001010},
      {"no depth: untouched", 0, 1, 2, 0xABCD1234, 0xABCD1234},
      {"negative depth: untouched", -0x10000, 1, 2, 0xABCD1234, 0xABCD1234},
  };
  for (const Case& c : cases) {
    TestHost host;
    host.bsr.depth = c.depth;
    host.bdef.z_drawing_type = c.type;
    host.bdef.z_drawing_mask = c.mask;
    uint32_t well[3] = {c.in, c.in, 0x5A5A5A5A};
    process_depth_well_resat(well, 7, 9, 2);
    EXPECT_EQ(well[0], c.want) << c.what;
    EXPECT_EQ(well[1], c.want) << c.what;
    EXPECT_EQ(well[2], 0x5A5A5A5Au) << c.what;
  }
}

TEST(DepthWell, RangeitClamps) {
  const struct {
    int value, max, want;
  } cases[] = {{-3, 10, 0}, {0, 10, 0}, {7, 10, 7}, {10, 10, 10}, {11, 10, 10}, {5, 0, 0}};
  for (const auto& c : cases) {
    int v = c.value;
    rangeit(&v, c.max);
    EXPECT_EQ(v, c.want) << c.value << " to " << c.max;
  }
}

}  // namespace
