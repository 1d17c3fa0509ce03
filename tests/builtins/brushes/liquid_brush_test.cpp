// The liquid distortion brushes on a small gradient document: the stroke's first dab is not laid,
// no weight leaves the picture as it was (and which brushes still push by the grain), pixels
// outside the coverage and the mask byte are kept unless the brush may write it, the draw modes'
// mask test, and the push and twirl going the right way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brush_host.h"
#include "builtins/brushes/LiquidBrush.h"
#include "picture/model/Canvas.h"
#include "raster/math/FixedMath.h"

using namespace brushtest;

namespace {

constexpr int32_t kOne = 0x10000;

// Red grows with the column, green with the row; the mask byte is 255 on the left half.
uint32_t Gradient(int y, int x) {
  return (x < 20 ? 0xFF000000u : 0u) | uint32_t(x * 6) << 16 | uint32_t(y * 6) << 8 | 0x40;
}

// A disc of radius 6 at full coverage in a 15 x 15 dab.
Dab Disc() {
  return Dab(15, 15,
             [](int r, int c) { return uint8_t((r - 7) * (r - 7) + (c - 7) * (c - 7) <= 36 ? 255 : 0); });
}

struct Brush {
  const char* what;
  StoreProc store;
};
constexpr Brush kAll[] = {
    {"bulge", LiquidBrush::bulge_store},
    {"deep well", LiquidBrush::deep_well_store},
    {"diffuse motion", LiquidBrush::diffuse_motion_store},
    {"diffuse pull", LiquidBrush::diffuse_pull_store},
    {"horizontal crease", LiquidBrush::horizontal_crease_store},
    {"left twirl", LiquidBrush::left_twirl_store},
    {"liquid", LiquidBrush::liquid_store},
    {"pinch", LiquidBrush::pinch_store},
    {"right twirl", LiquidBrush::right_twirl_store},
    {"simple diffuse", LiquidBrush::simple_diffuse_store},
    {"vertical crease", LiquidBrush::vertical_crease_store},
};

class LiquidBrushes : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    globals_ = start(LiquidBrush::Entry);
    ASSERT_EQ(lock(LiquidBrush::Entry, globals_, 7), 0);
    engine().radius = 6 * kOne;
    doc_ = gradient_document(40, 40, Gradient);
  }
  void TearDown() override {
    delete doc_;
    finish(LiquidBrush::Entry, globals_);
    reset();
  }
  // Lays the dab at (20, 20) with the given brush state; the pixels before and after.
  std::vector<uint32_t> Lay(StoreProc store, BrushStateRec s) {
    Dab dab = Disc();
    lay(store, dab, 20, 20, doc_, s);
    return pixels_of(doc_);
  }
  uintptr_t globals_ = 0;
  canvas* doc_ = nullptr;
};

TEST_F(LiquidBrushes, TheFirstDabOfAStrokeIsNotLaid) {
  engine().direction = 6553600;
  std::vector<uint32_t> const before = pixels_of(doc_);
  for (Brush const& b : kAll) EXPECT_EQ(Lay(b.store, state(kOne, kOne)), before) << b.what;
}

TEST_F(LiquidBrushes, WithoutWeightTheRelocatingBrushesLeaveThePicture) {
  std::vector<uint32_t> const before = pixels_of(doc_);
  for (Brush const& b : kAll) {
    bool const pushes = b.store == LiquidBrush::liquid_store || b.store == LiquidBrush::pinch_store ||
                        b.store == LiquidBrush::deep_well_store;
    if (pushes) continue;
    EXPECT_EQ(Lay(b.store, state(0, kOne)), before) << b.what << " at opacity 0";
  }
  // The push along the stroke comes from the grain: without it the liquid and pinch brushes rest.
  EXPECT_EQ(Lay(LiquidBrush::liquid_store, state(0, 0)), before) << "liquid, opacity and grain 0";
  EXPECT_EQ(Lay(LiquidBrush::pinch_store, state(0, 0)), before) << "pinch, opacity and grain 0";
  EXPECT_NE(Lay(LiquidBrush::liquid_store, state(0, kOne)), before) << "liquid pushes by the grain";
}

TEST_F(LiquidBrushes, TheDeepWellAtOpacity0SamplesAtTwiceTheDistance) {
  BrushStateRec s = state(0, kOne);
  Dab dab = Disc();
  uint32_t const far = pixel_at(doc_, 20, 26);
  lay(LiquidBrush::deep_well_store, dab, 20, 20, doc_, s);
  EXPECT_EQ(pixel_at(doc_, 20, 23) & 0xFFFFFF, far & 0xFFFFFF) << "three pixels right samples six right";
}

TEST_F(LiquidBrushes, PixelsOutsideTheCoverageAreWrittenBackAsTheyWere) {
  std::vector<uint32_t> const before = pixels_of(doc_);
  for (Brush const& b : kAll) {
    std::vector<uint32_t> const after = Lay(b.store, state(kOne, kOne));
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if ((y - 20) * (y - 20) + (x - 20) * (x - 20) > 36) {
          ASSERT_EQ(after[size_t(y * 40 + x)], before[size_t(y * 40 + x)])
              << b.what << " at " << y << ", " << x;
        }
    delete doc_;
    doc_ = gradient_document(40, 40, Gradient);
  }
}

// The dab straddles the mask byte's edge at column 20; the left twirl samples across it.
TEST_F(LiquidBrushes, TheMaskByteIsWrittenOnlyWhenTheBrushMay) {
  for (bool may : {false, true}) {
    BrushStateRec s = state(kOne, kOne);
    s.layer_alpha_write = may ? 1 : 0;
    std::vector<uint32_t> const before = pixels_of(doc_);
    std::vector<uint32_t> const after = Lay(LiquidBrush::left_twirl_store, s);
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += (before[i] >> 24) != (after[i] >> 24);
    if (may) {
      EXPECT_GT(changed, 0);
    } else {
      EXPECT_EQ(changed, 0);
    }
    delete doc_;
    doc_ = gradient_document(40, 40, Gradient);
  }
}

TEST_F(LiquidBrushes, DrawModesSkipPixelsOutsideTheirSideOfTheMask) {
  struct Case {
    uint8_t mode;
    bool left_kept, right_kept;
  } const cases[] = {{2, false, true}, {3, true, false}, {0, true, true}};
  for (Case const& c : cases) {
    std::vector<uint32_t> const before = pixels_of(doc_);
    std::vector<uint32_t> const after = Lay(LiquidBrush::left_twirl_store, state(kOne, kOne, c.mode));
    bool left_same = true, right_same = true;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        bool const same = after[size_t(y * 40 + x)] == before[size_t(y * 40 + x)];
        (x < 20 ? left_same : right_same) &= same;
      }
    EXPECT_EQ(left_same, c.left_kept) << "mode " << int(c.mode);
    EXPECT_EQ(right_same, c.right_kept) << "mode " << int(c.mode);
    delete doc_;
    doc_ = gradient_document(40, 40, Gradient);
  }
}

// Each pixel takes its colour from behind it along the stroke: going right, from the left, where
// red is less; going down, from above, where green is less.
TEST_F(LiquidBrushes, TheLiquidPushFollowsTheStroke) {
  struct Case {
    const char* what;
    int32_t direction;
    int shift;  // the channel that must fall
  } const cases[] = {{"rightwards", 0, 16}, {"downwards", 102944, 8}};
  for (Case const& c : cases) {
    engine().direction = c.direction;
    uint32_t const before = pixel_at(doc_, 20, 22);
    Lay(LiquidBrush::liquid_store, state(0, kOne));
    uint32_t const after = pixel_at(doc_, 20, 22);
    EXPECT_LT((after >> c.shift) & 0xFF, (before >> c.shift) & 0xFF) << c.what;
    delete doc_;
    doc_ = gradient_document(40, 40, Gradient);
  }
}

TEST(LiquidMix, MovesEachChannelByTheFractionAndDropsTheMaskByte) {
  struct Case {
    uint32_t a, b, t, want;
  } const cases[] = {
      {0xFF000000, 0x00FFFFFF, 0, 0x00000000},
      {0x00000000, 0x00FFFFFF, 65535, 0x00FFFFFF},
      {0x7F204060, 0x00A0C0E0, 32768, 0x006080A0},
      {0x00FF0000, 0x0000FF00, 65535, 0x0000FF00},
  };
  for (Case const& c : cases) EXPECT_EQ(LiquidBrush::mix_colors(c.a, c.b, c.t), c.want) << std::hex << c.a;
}

}  // namespace
