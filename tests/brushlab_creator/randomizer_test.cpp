// The Randomizer tab: rows that fit the tab's height, items placed two to a row, growing keeps
// the items there and draws only the new ones, the amount slider blending every item back to the
// base brush, a click keeping the user's size, the amount in the settings record.

#include <gtest/gtest.h>

#include <array>

#include "brushlab/BLBrushController.h"
#include "brushlab/BLMessages.h"
#include "brushlab/BrushEngines.h"
#include "brushlab/creator/BLRandomizer.h"
#include "brushlab/creator/BLSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "raster/RandomStreams.h"

namespace {

// Builds Randomizer tabs of chosen heights under a bare root view and works them through their
// slider, button and items, without mouse events. An item holds a randomized brush and the brush
// it shows, which the amount places between the tab's base brush and the randomized one. The
// fixture sets bdef and seeds the shared random generator before a case makes its tab, and puts
// bdef back at the end.
Rect R(int top, int left, int bottom, int right) {
  return Rect{short(top), short(left), short(bottom), short(right)};
}

// An array can be compared and printed by EXPECT_EQ, so a failure shows all four edges, in the
// order R takes them.
std::array<int, 4> Edges(Rect const& r) { return {r.top, r.left, r.bottom, r.right}; }

BrushDefinition Circular(float radius) {
  BrushDefinition b;
  b.radius = radius;
  b.stroke_type = 1;
  b.opacity = 0.5f;
  b.grain = 0.5f;
  b.profile = 2;
  b.radius_log = 1.5f;
  b.min_advance = 1;
  b.thinness = 0.5f;
  b.min_angle = 1;
  b.njitter = 2;
  return b;
}

class RandomizerTest : public ::testing::Test {
 protected:
  RandomizerTest() : saved(bdef) {
    bdef = Circular(12);
    // With a fixed seed the random brushes repeat from run to run, so checks that an item differs
    // from the base do not hang on chance.
    RandomizerEngine::sRand().SetSeed(4711);
  }
  // root is a pointer so that it can go first, while bdef still holds the test brush; a plain
  // member would outlive this body.
  ~RandomizerTest() override {
    delete root;
    while (!BLPreviewButton::dirtyList().empty())
      BLPreviewButton::dirtyList().front()->removePreviewFromDirty();
    bdef = saved;
  }
  // The tab is 340 wide with its top at 30 and its left at 10, which the expected edges in the
  // cases rely on.
  BLRandomizer* make(int height) {
    auto* tab = new BLRandomizer(R(30, 10, 30 + height, 350));
    root->addView(tab);
    return tab;
  }
  BrushDefinition saved;
  BLView* root = new BLView(R(0, 0, 600, 400));
};

TEST(RandomizerGrid, RowsFollowTheHeight) {
  const struct {
    // The rows match (height - 66) / 50 rounded down, and no less than 0: 115 gives 49 / 50 = 0,
    // 116 gives 1 and 366 gives 300 / 50 = 6.
    int height, rows;
  } cases[] = {{0, 0}, {72, 0}, {115, 0}, {116, 1}, {165, 1}, {166, 2}, {366, 6}};
  for (const auto& c : cases) EXPECT_EQ(BLRandomizer::rowsForHeight(c.height), c.rows) << c.height;
}

TEST_F(RandomizerTest, ItemsTwoToARowInsideTheTab) {
  EXPECT_TRUE(make(115)->getGrid().empty());
  BLRandomizer* tab = make(116);
  ASSERT_EQ(tab->getGrid().size(), 2u);
  // Column width (340 + 8) / 2 = 174; items 166 wide less the one-pixel shift at the left.
  EXPECT_EQ(Edges(tab->getGrid()[0]->getViewRect()), Edges(R(69, 11, 112, 176)));
  // One column on from the first item: 11 + 174 = 185 and 176 + 174 = 350, the tab's right edge.
  EXPECT_EQ(Edges(tab->getGrid()[1]->getViewRect()), Edges(R(69, 185, 112, 350)));
  EXPECT_EQ(Edges(tab->getRandomizeButton()->getViewRect()), Edges(R(30, 319, 60, 349)));
  EXPECT_EQ(tab->getAmountSlider()->getShortValue(), 8);
  for (auto* item : tab->getGrid()) {
    EXPECT_FALSE(!item->getBrush());
    EXPECT_EQ(item->getAmount(), BLRandomizer::kInitialAmount);
  }
}

TEST_F(RandomizerTest, GrowingAddsARowAndKeepsTheOthers) {
  BLRandomizer* tab = make(116);
  const auto before = tab->getGrid();
  // The brushes are copied as well as the pointers, since an item redrawn in place would keep its
  // address.
  const BrushDefinition first = before[0]->getRandomizedBrush();
  const BrushDefinition second = before[1]->getRandomizedBrush();
  // 116 + 50 = 166 is the least height that holds a second row.
  tab->resize(0, 50);
  ASSERT_EQ(tab->getGrid().size(), 4u);
  EXPECT_EQ(tab->getGrid()[0], before[0]);
  EXPECT_EQ(tab->getGrid()[1], before[1]);
  EXPECT_FALSE(tab->getGrid()[0]->getRandomizedBrush() != first);
  EXPECT_FALSE(tab->getGrid()[1]->getRandomizedBrush() != second);
  EXPECT_EQ(tab->getGrid()[2]->getViewRect().top, 69 + 50);
  EXPECT_FALSE(!tab->getGrid()[2]->getRandomizedBrush());
  EXPECT_TRUE(tab->getGrid()[2]->getRandomizedBrush() != tab->getBaseBrush());
  // 166 - 51 = 115 is one short of a single row, so both rows go at once.
  tab->resize(0, -51);
  EXPECT_TRUE(tab->getGrid().empty());
}

TEST_F(RandomizerTest, AmountOneOnTheSliderShowsTheBaseBrush) {
  BLRandomizer* tab = make(216);
  ASSERT_EQ(tab->getGrid().size(), 6u);
  int differing = 0;
  for (auto* item : tab->getGrid()) differing += item->getBrush() != tab->getBaseBrush();
  // Without a differing item here, the check at amount 0 would pass even if nothing were blended.
  EXPECT_GT(differing, 0);
  tab->getAmountSlider()->setFloatValue(1.0f);
  tab->getAmountSlider()->valueChanged();
  EXPECT_EQ(tab->getAmount(), 0.0f);
  for (auto* item : tab->getGrid()) EXPECT_FALSE(item->getBrush() != tab->getBaseBrush());
  // Coming back from amount 0 must give the full randomized brushes again, so the blend has to
  // start from the kept brush and not from the one last shown.
  tab->getAmountSlider()->setFloatValue(10.0f);
  tab->getAmountSlider()->valueChanged();
  for (auto* item : tab->getGrid()) EXPECT_FALSE(item->getBrush() != item->getRandomizedBrush());
}

TEST_F(RandomizerTest, ClickKeepsTheUsersSizeAndTheBase) {
  BLRandomizer* tab = make(116);
  const BrushDefinition base = tab->getBaseBrush();
  bdef.radius = 180;
  BLRandomizer::GridItem* item = tab->getGrid()[1];
  item->broadcastValueMessage(item);
  EXPECT_EQ(bdef.radius, 180.0f);
  BrushDefinition expected = item->getBrush();
  expected.radius = 180;
  EXPECT_FALSE(bdef != expected);
  EXPECT_FALSE(tab->getBaseBrush() != base);
  // The button takes the current brush as the new base.
  tab->getRandomizeButton()->broadcastValueMessage(tab->getRandomizeButton());
  EXPECT_FALSE(tab->getBaseBrush() != bdef);
}

TEST_F(RandomizerTest, AmountInTheSettings) {
  BLRandomizer* tab = make(116);
  BLSettings s;
  s.randomizerAmount = 0.5f;
  tab->setSettings(s);
  // The slider's 1 to 10 stand for amounts 0 to 1, so 0.5 becomes 1 + 9 × 0.5 = 5.5, held as fixed
  // point with 16 fraction bits.
  EXPECT_EQ(*tab->getAmountSlider()->getValuePointer(), long(5.5 * 65536));
  EXPECT_EQ(tab->getAmount(), 0.5f);
  for (auto* item : tab->getGrid()) EXPECT_EQ(item->getAmount(), 0.5f);
  BLSettings out;
  tab->getSettings(out);
  EXPECT_EQ(out.randomizerAmount, 0.5f);
  // A record of version 0 is passed over: the amount stays 0.5 although the record says 0.1.
  s.version = 0;
  s.randomizerAmount = 0.1f;
  tab->setSettings(s);
  EXPECT_EQ(tab->getAmount(), 0.5f);
}

}  // namespace
