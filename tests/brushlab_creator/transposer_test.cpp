// The Transposer tab: steps that fit the tab's height, previews from brush A at the top to brush
// B at the bottom, the icons' fading, growing recomputing every step, a click keeping the user's
// size.

#include <gtest/gtest.h>

#include <array>

#include "brushlab/BLBrushController.h"
#include "brushlab/creator/BLTransposer.h"
#include "brushlibrary/BrushVariables.h"

namespace {

Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

std::array<int, 4> Edges(Rect const& r) { return {r.top, r.left, r.bottom, r.right}; }

// Sets only the fields in which a case may differ; the rest keep the defaults of BrushDefinition,
// so two brushes made here differ only in the arguments given.
BrushDefinition Circular(float radius, float opacity, int16_t njitter) {
  BrushDefinition b;
  b.radius = radius;
  b.stroke_type = 1;
  b.opacity = opacity;
  b.profile = 2;
  b.njitter = njitter;
  return b;
}

class TransposerTest : public ::testing::Test {
 protected:
  // The initializer copies the global bdef before the body overwrites it, so the destructor can
  // put it back.
  TransposerTest() : saved(bdef) { bdef = Circular(12, 0.2f, 2); }
  ~TransposerTest() override {
    delete root;
    // The dirty list is static and outlives the case, so it is drained from the front until
    // nothing is left in it.
    while (!BLPreviewButton::dirtyList().empty())
      BLPreviewButton::dirtyList().front()->removePreviewFromDirty();
    bdef = saved;
  }
  // The tab goes under root, so the test never deletes it. Brush A comes from the bdef set in the
  // constructor and B differs from it in opacity and njitter, which gives every blend two values
  // to check.
  BLTransposer* make(int height) {
    auto* tab = new BLTransposer(R(30, 10, 30 + height, 350));
    root->addView(tab);
    tab->setTargetBrush(Circular(12, 1.0f, 12));
    tab->transpose(false);
    return tab;
  }
  BrushDefinition saved;
  BLView* root = new BLView(R(0, 0, 600, 400));
};

// The first step needs a height of 125 and each further one 49 more: 173 still gives 1, 174 gives
// 2, and 370 = 125 + 5 × 49 gives 6.
TEST(TransposerGrid, StepsFollowTheHeight) {
  const struct {
    int height, steps;
  } cases[] = {{0, 0}, {80, 0}, {81, 0}, {124, 0}, {125, 1}, {173, 1}, {174, 2}, {370, 6}};
  for (const auto& c : cases) EXPECT_EQ(BLTransposer::stepsForHeight(c.height), c.steps) << c.height;
}

TEST_F(TransposerTest, OneStepShowsBrushA) {
  EXPECT_TRUE(make(80)->getGrid().empty());
  BLTransposer* tab = make(125);
  ASSERT_EQ(tab->getGrid().size(), 1u);
  const BLTransposer::GridItem& step = tab->getGrid()[0];
  EXPECT_FALSE(step.preview->getBrush() != tab->getBrushA());
  // The tab starts at top 30, left 10, so the row begins 39 below its top and is 44 high. The
  // icons are 30 square and sit 7 inside the frame: 69 + 7 = 76 and 11 + 7 = 18.
  EXPECT_EQ(Edges(step.preview->getViewRect()), Edges(R(69, 96, 113, 349)));
  EXPECT_EQ(Edges(step.frame->getViewRect()), Edges(R(69, 11, 113, 92)));
  EXPECT_EQ(Edges(step.iconA->getViewRect()), Edges(R(76, 18, 106, 48)));
  EXPECT_EQ(Edges(step.iconB->getViewRect()), Edges(R(76, 54, 106, 84)));
  EXPECT_EQ(step.iconA->getTransparencyLevel(), 0);
  EXPECT_EQ(step.iconB->getTransparencyLevel(), 100);
}

TEST_F(TransposerTest, GrowingRecomputesSoTheLastIsBrushB) {
  BLTransposer* tab = make(174);
  ASSERT_EQ(tab->getGrid().size(), 2u);
  EXPECT_FALSE(tab->getGrid()[0].preview->getBrush() != tab->getBrushA());
  EXPECT_FALSE(tab->getGrid()[1].preview->getBrush() != tab->getBrushB());
  // The second argument is the height: 174 + 98 = 272, room for two more steps.
  tab->resize(0, 98);
  ASSERT_EQ(tab->getGrid().size(), 4u);
  // The blend divides by n - 1, so t is 0, 1/3, 2/3 and 1 and the last step is B itself; njitter
  // goes 2, 5.33, 8.67, 12 before rounding.
  const float opacities[] = {0.2f, 0.2f + 0.8f / 3, 0.2f + 1.6f / 3, 1.0f};
  const int16_t njitters[] = {2, 5, 9, 12};  // 2 + 10 × t rounded half up
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(tab->getGrid()[i].preview->getBrush().opacity, opacities[i], 1e-6f) << i;
    EXPECT_EQ(tab->getGrid()[i].preview->getBrush().njitter, njitters[i]) << i;
  }
  // Fading over i / n: A from 0 to under 40, B from 100 to over 60.
  const int16_t levelsA[] = {0, 10, 20, 30}, levelsB[] = {100, 90, 80, 70};
  // The fading divides by n instead, so the last of four steps stands at 3/4: A at 40 × 3/4 = 30
  // and B at 100 - 30 = 70.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tab->getGrid()[i].iconA->getTransparencyLevel(), levelsA[i]);
    EXPECT_EQ(tab->getGrid()[i].iconB->getTransparencyLevel(), levelsB[i]);
  }
  EXPECT_EQ(BLTransposerIcon::whiteSixteenths(100), 13);
  EXPECT_EQ(BLTransposerIcon::whiteSixteenths(70), 9);
  // Back to 272 - 147 = 125, the smallest height that still holds a step.
  tab->resize(0, -98 - 49);
  EXPECT_EQ(tab->getGrid().size(), 1u);
}

TEST_F(TransposerTest, ClickKeepsTheUsersSizeAndTheButtonTakesBrushA) {
  BLTransposer* tab = make(174);
  // A radius that neither brush has, so a click that copied the preview's radius of 12 would show.
  bdef.radius = 150;
  BLGridItem* last = tab->getGrid()[1].preview;
  last->broadcastValueMessage(last);
  EXPECT_EQ(bdef.radius, 150.0f);
  EXPECT_EQ(bdef.opacity, 1.0f);
  tab->getTransposeButton()->broadcastValueMessage(tab->getTransposeButton());
  // The button takes the whole current brush as A, the user's radius of 150 included, and the
  // first preview follows at once.
  EXPECT_FALSE(tab->getBrushA() != bdef);
  EXPECT_FALSE(tab->getGrid()[0].preview->getBrush() != bdef);
}

}  // namespace
