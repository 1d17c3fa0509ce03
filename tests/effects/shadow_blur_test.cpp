// The drop shadow's blur: the kernel of the default settings and its reach, the mean of the top
// bytes against a brute-force sum with the edge rules (columns outside transparent, rows outside
// repeated), colour kept, and radii whose sums pass 16 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/focus/DiscFilter.h"
#include "effects/objects/ShadowBlur.h"

namespace effecttest {
namespace {

TEST(ShadowKernel, DefaultSettingsReachAndCount) {
  const DiscKernel k = disc_kernel(10.0f, 2.0f, 0.45f);
  EXPECT_EQ(k.first_y, -9);
  EXPECT_EQ(k.last_y, 9);
  EXPECT_EQ(k.min_left, -6);
  EXPECT_EQ(k.max_right, 5);
  EXPECT_EQ(k.pixels, 160);
  // From upper left to lower right on screen.
  EXPECT_EQ(k.spans.front().start, -5);
  EXPECT_EQ(k.spans.front().start + k.spans.front().width - 1, -2);
  EXPECT_EQ(k.spans.back().start, 1);
  EXPECT_EQ(k.spans.back().start + k.spans.back().width - 1, 4);

  Rect reach{1, 2, 3, 4};
  EXPECT_EQ(compute_shadow_sidebearing(10.0f, 2.0f, 0.45f, &reach), 160);
  EXPECT_EQ(reach.top, -9);
  EXPECT_EQ(reach.left, -6);
  EXPECT_EQ(reach.bottom, 10);
  EXPECT_EQ(reach.right, 6);
  // A radius of 0 is the centre pixel alone; a degenerate ellipse leaves the reach alone.
  EXPECT_EQ(compute_shadow_sidebearing(0.0f, 2.0f, 0.45f, &reach), 1);
  EXPECT_EQ(reach.top, 0);
  EXPECT_EQ(reach.right, 1);
  Rect untouched{7, 7, 7, 7};
  EXPECT_EQ(compute_shadow_sidebearing(10.0f, 0.0f, 0.0f, &untouched), 0);
  EXPECT_EQ(untouched.top, 7);
  // Past 16 bits: the count of a wide round kernel is exact.
  EXPECT_GT(compute_shadow_sidebearing(150.0f, 0.0f, 1.0f, &reach), 70000);
}

class ShadowBlur : public EffectDocument {
 protected:
  // The expected top byte at (x, y) by summing the kernel over the picture as it was.
  uint32_t Expected(const std::vector<uint32_t>& before, const DiscKernel& k, int x, int y) const {
    uint64_t sum = 0;
    for (int i = 0; i < int(k.spans.size()); ++i) {
      const int row = std::clamp(y + k.first_y + i, 0, kHeight - 1);
      for (int j = 0; j < k.spans[size_t(i)].width; ++j) {
        const int col = x + k.spans[size_t(i)].start + j;
        sum += (col < 0 || col >= kWidth) ? 255u : before[size_t(row * kWidth + col)] >> 24;
      }
    }
    return uint32_t((sum + uint64_t(k.pixels) / 2) / uint64_t(k.pixels));
  }
};

TEST_F(ShadowBlur, TopBytesAreTheKernelMeanWithEdgeRules) {
  struct Case {
    float radius, angle, thinness;
    Rect rect;
  } const cases[] = {
      {10.0f, 2.0f, 0.45f, {0, 0, kHeight, kWidth}},
      {3.0f, 0.0f, 1.0f, {0, 0, kHeight, kWidth}},
      {4.5f, 1.0f, 0.2f, {5, 7, 30, 50}},  // a part: the rest stays
      {0.0f, 0.0f, 1.0f, {0, 0, kHeight, kWidth}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    std::mt19937 rng(7);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, uint32_t(rng()));
    const std::vector<uint32_t> before = All();
    Rect r = c.rect;
    ASSERT_TRUE(motion_blur_mask(doc, &r, c.radius, c.angle, c.thinness));
    const DiscKernel k = disc_kernel(c.radius, c.angle, c.thinness);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t was = before[size_t(y * kWidth + x)], now = At(x, y);
        const bool inside = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
        const uint32_t want = inside ? (was & 0xFFFFFFu) | Expected(before, k, x, y) << 24 : was;
        wrong += now != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(ShadowBlur, EvenTopBytesStayAndEdgesFadeSideways) {
  // Opaque everywhere: rows repeat at top and bottom, so only the left and right edges take in
  // transparency from outside; the middle stays opaque, colour is kept throughout.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, uint32_t(y * kWidth + x));
  Rect r{0, 0, kHeight, kWidth};
  ASSERT_TRUE(motion_blur_mask(doc, &r, 10.0f, 2.0f, 0.45f));
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_GT(At(0, y) >> 24, 0u);
    EXPECT_GT(At(kWidth - 1, y) >> 24, 0u);
    EXPECT_EQ(At(kWidth / 2, y) >> 24, 0u);
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(At(x, y) & 0xFFFFFFu, uint32_t(y * kWidth + x));
  }
  // Transparent everywhere, with a radius whose sums pass 16 bits: nothing changes.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, 0xFF000000u | uint32_t(x));
  const std::vector<uint32_t> before = All();
  Rect small{0, 0, 4, kWidth};
  ASSERT_TRUE(motion_blur_mask(doc, &small, 150.0f, 0.0f, 1.0f));
  EXPECT_EQ(All(), before);
}

TEST_F(ShadowBlur, DegenerateKernelAndStopLeaveAFalseResult) {
  Paint(10);
  const std::vector<uint32_t> before = All();
  Rect r{0, 0, kHeight, kWidth};
  EXPECT_FALSE(motion_blur_mask(doc, &r, 10.0f, 0.0f, 0.0f));
  EXPECT_EQ(All(), before);
  EXPECT_TRUE(log.alerts.empty());
  log.stopAfter = 0;
  EXPECT_FALSE(motion_blur_mask(doc, &r, 2.0f, 0.0f, 1.0f));
  EXPECT_TRUE(effects::aborted);
  effects::aborted = false;
}

}  // namespace
}  // namespace effecttest
