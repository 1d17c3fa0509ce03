// The float kernels: the soften plan read from what a soften does (up to 1 unchanged, 2 one pass,
// a radius past the rectangle no further than its widest), uniform stores, the edge detector's
// weights on one dark pixel and on a one-row rectangle, the threshold's strict tests, the high
// pass around mid grey, and a store left alone when buffers cannot be had or the rectangle is thin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/FloatDatabase.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/RIP.h"

namespace {

using Floats = std::vector<float>;

class FloatKernels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void Make(short h, short w) {
    height = h;
    width = w;
    for (picture_database* d : {&target, &scratch, &saved})
      ASSERT_TRUE(picture_database::new_database(*d, nullptr, w, h, 0, kTileDataColour, false, 0, 0));
  }
  void Put(picture_database& d, const Floats& v) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint32_t word;
        std::memcpy(&word, &v[size_t(y) * width + x], 4);
        d->pb_put(y, x, 1, &word);
      }
  }
  Floats Get(picture_database& d) {
    Floats out(size_t(height) * width);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t word = d->GetPixel(y, x);
        std::memcpy(&out[size_t(y) * width + x], &word, 4);
      }
    return out;
  }
  Floats Noise(uint32_t seed = 5) const {
    Floats v(size_t(height) * width);
    for (float& f : v) {
      seed = seed * 1664525u + 1013904223u;
      f = float(seed >> 8) / float(1 << 24);
    }
    return v;
  }
  Floats Flat(float f) const { return Floats(size_t(height) * width, f); }
  Rect Whole() const { return Rect{0, 0, height, width}; }
  float At(const Floats& v, int y, int x) const { return v[size_t(y) * width + x]; }

  short height = 0, width = 0;
  picture_database target, scratch, saved;
  CFloatDatabase db;
};

// One [1 2 1] pass at spacing r over the whole h x w image, edges repeated, written out plainly.
Floats RefPass(const Floats& img, int h, int w, int r) {
  auto at = [&](const Floats& v, int y, int x) {
    return v[size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
  };
  Floats vert(img.size()), out(img.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      vert[size_t(y) * w + x] = ((2 * at(img, y, x) + at(img, y - r, x)) + at(img, y + r, x)) * 0.25f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out[size_t(y) * w + x] = ((2 * at(vert, y, x) + at(vert, y, x - r)) + at(vert, y, x + r)) * 0.25f;
  return out;
}

TEST_F(FloatKernels, SoftenFollowsThePlan) {
  Make(40, 50);
  const Floats noise = Noise();
  struct Case {
    const char* name;
    float radius;
    Floats expected;
  };
  const Case cases[] = {
      {"radius 0 changes nothing", 0, noise},
      {"radius 0.5 changes nothing", 0.5f, noise},
      {"radius 1 changes nothing", 1, noise},
      {"radius 2 is one whole pass and a last of weight 0", 2, RefPass(noise, 40, 50, 1)},
      {"radius 4 is passes at 1 and 2", 4, RefPass(RefPass(noise, 40, 50, 1), 40, 50, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(target, noise);
    db.Soften(target, scratch, Whole(), c.radius, nullptr);
    const Floats got = Get(target);
    for (size_t i = 0; i < got.size(); ++i) ASSERT_FLOAT_EQ(got[i], c.expected[i]) << "at " << i;
  }
}

TEST_F(FloatKernels, UniformStoresAndRangeStay) {
  Make(30, 30);
  Put(target, Flat(0.5f));
  db.Soften(target, scratch, Whole(), 16, nullptr);
  for (float f : Get(target)) ASSERT_EQ(f, 0.5f);

  // A radius past the rectangle's levels blurs no further than its widest (the weight stops at 1):
  // on 8 rows the levels end at spacing 4, which radius 8 reaches.
  Make(8, 100);
  const Floats noise = Noise(9);
  Put(target, noise);
  db.Soften(target, scratch, Whole(), 8, nullptr);
  const Floats widest = Get(target);
  Put(target, noise);
  db.Soften(target, scratch, Whole(), 1000, nullptr);
  const Floats far = Get(target);
  EXPECT_EQ(far, widest);
  const auto [lo, hi] = std::minmax_element(far.begin(), far.end());
  EXPECT_GE(*lo, 0.0f);
  EXPECT_LE(*hi, 1.0f);
}

void* NoMemory(std::size_t) { return nullptr; }

std::vector<short> alerts;
void SeeAlert(short id) { alerts.push_back(id); }

TEST_F(FloatKernels, ThinRectanglesAndMissingBuffersLeaveTheStore) {
  Make(20, 20);
  const Floats noise = Noise(3);
  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  picture_hooks().stop_alert = SeeAlert;
  struct Case {
    const char* name;
    Rect rect;
    bool noMemory;
    short alert;  // 0: none
  };
  const Case cases[] = {
      {"one row", Rect{5, 0, 6, 20}, false, 0},
      {"one column", Rect{0, 5, 20, 6}, false, 0},
      {"no line buffers", Rect{0, 0, 20, 20}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
    if (c.noMemory) effects::row_allocator = NoMemory;
    alerts.clear();
    Put(target, noise);
    db.Soften(target, scratch, c.rect, 5, nullptr);
    db.Highpass(target, scratch, saved, c.rect, 5, 1, nullptr);
    EXPECT_EQ(Get(target), noise);
    EXPECT_TRUE(alerts.empty());
  }
}

TEST_F(FloatKernels, SoftenStaysInsideItsRectangle) {
  Make(30, 30);
  const Floats noise = Noise(11);
  Put(target, noise);
  db.Soften(target, scratch, Rect{10, 10, 20, 20}, 3, nullptr);
  const Floats got = Get(target);
  int changedInside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool inside = y >= 10 && y < 20 && x >= 10 && x < 20;
      if (!inside) ASSERT_EQ(At(got, y, x), At(noise, y, x)) << y << "," << x;
      else changedInside += At(got, y, x) != At(noise, y, x);
    }
  EXPECT_GT(changedInside, 50);
}

TEST_F(FloatKernels, EdgeDetectWeighsTheEightNeighbours) {
  Make(9, 9);
  Floats dot = Flat(1.0f);
  dot[size_t(4) * 9 + 4] = 0;
  struct Case {
    const char* name;
    float amount;
    float centre, neighbour, far;
  };
  const Case cases[] = {
      {"amount 1: the dot stays dark, its ring white", 1, 0, 1, 1},
      {"amount 0.7: the ring keeps 0.7", 0.7f, 0, 0.7f, 1},
      {"amount 0 does nothing", 0, 0, 1, 1},
      {"amount -1: the dot lifted past white, the ring dark", -1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(target, dot);
    db.EdgeDetect(target, Whole(), c.amount, nullptr);
    const Floats got = Get(target);
    EXPECT_FLOAT_EQ(At(got, 4, 4), c.centre);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dy || dx) {
          EXPECT_FLOAT_EQ(At(got, 4 + dy, 4 + dx), c.neighbour) << dy << "," << dx;
        }
    EXPECT_FLOAT_EQ(At(got, 0, 0), c.far);
    EXPECT_FLOAT_EQ(At(got, 8, 8), c.far);
  }

  Put(target, Flat(0.3f));
  db.EdgeDetect(target, Whole(), 1, nullptr);
  for (float f : Get(target)) ASSERT_EQ(f, 1.0f) << "any flat store comes out white";

  // One row is its own row above and below: 3 (C - neighbours) across the row, a quarter of it.
  Make(1, 5);
  Put(target, Floats{1, 1, 0, 1, 1});
  db.EdgeDetect(target, Whole(), 0.25f, nullptr);
  const Floats row = Get(target);
  const Floats expected{1, 0.75f, 0, 0.75f, 1};
  for (int x = 0; x < 5; ++x) EXPECT_FLOAT_EQ(row[x], expected[x]) << x;

  db.EdgeDetect(picture_database(), Whole(), 1, nullptr);  // an empty store: nothing to do
}

TEST_F(FloatKernels, HysteresisOnlyRaisesWellSupportedValues) {
  Make(3, 3);
  struct Case {
    const char* name;
    float centre, neighbours, oneNeighbour;
    float expected;
  };
  const Case cases[] = {
      {"strong and supported", 0.9f, 0.5f, 0.5f, 1.0f},
      {"one neighbour at low is no support", 0.9f, 0.5f, 0.4f, 0.9f},
      {"a value at high is not strong", 0.8f, 0.5f, 0.5f, 0.8f},
      {"weak values never fall", 0.1f, 0.5f, 0.5f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floats v = Flat(c.neighbours);
    v[4] = c.centre;
    v[0] = c.oneNeighbour;
    Put(target, v);
    db.HysteresisThreshold(target, Whole(), 0.8f, 0.4f, nullptr);
    const Floats got = Get(target);
    EXPECT_FLOAT_EQ(got[4], c.expected);
  }

  // One pass from the values before it: a raised value supports nothing in the same pass.
  Make(20, 20);
  const Floats noise = Noise(17);
  Put(target, noise);
  db.HysteresisThreshold(target, Whole(), 0.6f, 0.2f, nullptr);
  const Floats got = Get(target);
  int raised = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] == noise[i]) continue;
    ASSERT_EQ(got[i], 1.0f);
    ASSERT_GT(noise[i], 0.6f);
    ++raised;
  }
  EXPECT_GT(raised, 0);
}

TEST_F(FloatKernels, HighpassCentresDetailOnMidGrey) {
  Make(24, 24);
  Put(target, Flat(0.5f));
  db.Highpass(target, scratch, saved, Whole(), 4, 1, nullptr);
  for (float f : Get(target)) ASSERT_FLOAT_EQ(f, 0.5f);

  const Floats noise = Noise(21);
  Put(target, noise);
  db.Soften(target, scratch, Whole(), 4, nullptr);
  const Floats blurred = Get(target);
  for (float amount : {0.0f, 1.0f, 2.5f}) {
    SCOPED_TRACE(amount);
    Put(target, noise);
    db.Highpass(target, scratch, saved, Whole(), 4, amount, nullptr);
    const Floats got = Get(target), kept = Get(saved);
    EXPECT_EQ(kept, noise);
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_FLOAT_EQ(got[i], (0.5f - blurred[i]) * amount + noise[i]) << i;
  }
}

TEST_F(FloatKernels, EdgeBuffersThatCannotBeHadGiveAlert11) {
  Make(10, 10);
  const Floats noise = Noise(2);
  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  picture_hooks().stop_alert = SeeAlert;
  // Init's buffers (the two lines and the two rows of the vertical sweep) come first; the failure
  // here is of the edge walk's two further rows.
  static int allowed;
  allowed = 4;
  ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
  effects::row_allocator = [](std::size_t n) { return allowed-- > 0 ? std::malloc(n) : nullptr; };
  for (int op = 0; op < 2; ++op) {
    SCOPED_TRACE(op);
    allowed = 4;
    alerts.clear();
    Put(target, noise);
    if (op == 0) db.EdgeDetect(target, Whole(), 1, nullptr);
    else db.HysteresisThreshold(target, Whole(), 0.1f, 0.0f, nullptr);
    EXPECT_EQ(Get(target), noise);
    EXPECT_EQ(alerts, std::vector<short>{kAlertEffectOutOfMemory});
  }
}

std::vector<float> seen;
void See(float f) { seen.push_back(f); }

// The float kernels keep their own progress mapping: the pixel kernels' is left alone, a soften
// rises through 0 .. 1, and the edge detector reports through what the soften left.
TEST_F(FloatKernels, ProgressIsTheirOwnAndRises) {
  Make(40, 40);
  auto& pixel = effects::effects_state().pass_progress;
  ScopedRestore<effects::EffectsState::PassProgress> keptPixel{pixel},
      keptFloat{effects::effects_state().float_progress};
  pixel = effects::EffectsState::PassProgress{nullptr, 0.5f, 0.25f};
  Put(target, Noise(4));
  seen.clear();
  db.Soften(target, scratch, Whole(), 5, See);  // passes at 1 and 2, a last one of weight 0.32
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.front(), 0.0f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_LT(seen.back(), 1.0f);
  EXPECT_GT(seen.back(), 2.0f / 3.0f) << "the last of three stages";
  EXPECT_EQ(pixel.step_factor, 0.5f);
  EXPECT_EQ(pixel.offset, 0.25f);
  seen.clear();
  db.EdgeDetect(target, Whole(), 1, See);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.front(), 2.0f / 3.0f, 1e-6f) << "the soften's last offset";
}

}  // namespace
