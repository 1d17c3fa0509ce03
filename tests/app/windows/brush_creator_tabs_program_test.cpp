// The Brush Creator's three tabs in the program started in process, as screens: each tab at two
// window heights; the randomizer's button with a fixed seed, its amount slider at 1 turning every
// preview into the base brush and a click on one keeping a large brush size; a transposition
// from the current variant to the shipped target; the stroke designer with a tab dragged three places
// down, and the brush controls back in their own palettes once another tab shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BrushCreatorOpening.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "brushlab/BLBrushController.h"
#include "brushlab/BrushEngines.h"
#include "brushlab/creator/BLEventHandler.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlab/creator/BLRandomizer.h"
#include "brushlab/creator/BLStrokeDesigner.h"
#include "brushlab/creator/BLTransposer.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/DocWindow.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/RandomStreams.h"

namespace {

using namespace inprocess;

constexpr long kSeed = 20240611;
// The pixels a screen may differ by beyond the tolerance (text and stroke edges).
constexpr std::size_t kAllowed = 400;

class BrushCreatorTabs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    // The randomizer's first variations come from this seed, and the previews' strokes from the
    // engine's streams set alike, so the screens can be compared whatever ran before.
    RandomizerEngine::sRand().SetSeed(kSeed);
    rnd_seed() = eng_rnd_seed() = 1;
    if (auto seed = brush_object_hooks().set_seed) seed(1);
    pad = open_brush_creator(program);
    ASSERT_NE(pad, nullptr) << "Window > Brush Creator";
    handler = dynamic_cast<BLEventHandler*>(pad->edit_area->GetBrushLabEvents());
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->getTabControl()->getChildren().size(), 3u);
  }
  void TearDown() override {
    if (pad) pad->edit_area->GetDocWindow()->CloseFile(false);
    program.Settle();
  }

  template <typename Tab>
  Tab* show(int index) {
    handler->getTabControl()->setCurrentTab(index);
    program.Settle();
    return dynamic_cast<Tab*>(handler->getTabControl()->getChildren()[size_t(index)]);
  }
  // The screen point of a point of the creator's window.
  platform::Point onScreen(Point p) const {
    const platform::Rect c = platform::contentRect(*handler->getWindow());
    return platform::Point{c.x + p.h, c.y + p.v};
  }
  static Point centre(Rect const& r) {
    return Point{short((r.top + r.bottom) / 2), short((r.left + r.right) / 2)};
  }
  void grow(int dy) {
    BLSettings s;
    handler->getSettings(s);
    s.windowBounds.bottom = short(s.windowBounds.bottom + dy);
    handler->setSettings(s);
    program.Settle();
  }
  void expectScreen(std::string const& name) {
    // Every preview is computed first: they are queued and drawn a few at a time.
    program.Settle();
    for (int turn = 0; turn < 50 && !BLPreviewButton::dirtyList().empty(); ++turn) program.Settle();
    referencescreens::ExpectNearReference(program.Screen(), name, 8, kAllowed);
  }

  Program program{1024, 768};
  canvas* pad = nullptr;
  BLEventHandler* handler = nullptr;
};

TEST_F(BrushCreatorTabs, EachTabAtTwoHeights) {
  const char* names[] = {"randomizer", "transposer", "designer"};
  for (const char* height : {"short", "tall"}) {
    for (int tab = 0; tab < 3; ++tab) {
      SCOPED_TRACE(std::string(names[tab]) + " " + height);
      show<BLView>(tab);
      expectScreen(std::string("brush-creator-") + names[tab] + "-" + height + ".png");
    }
    if (std::string(height) == "short") grow(150);
  }
  auto* randomizer = show<BLRandomizer>(0);
  auto* transposer = show<BLTransposer>(1);
  ASSERT_NE(randomizer, nullptr);
  ASSERT_NE(transposer, nullptr);
  const int h = randomizer->getViewRect().bottom - randomizer->getViewRect().top;
  EXPECT_EQ(int(randomizer->getGrid().size()), 2 * BLRandomizer::rowsForHeight(h))
      << "the grid grew with the tab";
  EXPECT_EQ(int(transposer->getGrid().size()), BLTransposer::stepsForHeight(h));
}

TEST_F(BrushCreatorTabs, RandomizeAmountOneAndAClickAtTheUsersSize) {
  auto* randomizer = show<BLRandomizer>(0);
  ASSERT_NE(randomizer, nullptr);
  ASSERT_GE(randomizer->getGrid().size(), 2u);
  RandomizerEngine::sRand().SetSeed(kSeed);
  program.Click(onScreen(centre(randomizer->getRandomizeButton()->getViewRect())));
  expectScreen("brush-creator-randomized.png");
  int differing = 0;
  for (auto* item : randomizer->getGrid()) differing += item->getBrush() != randomizer->getBaseBrush();
  EXPECT_GT(differing, 0) << "the variations stray from the base at 8";

  // The slider from 8 to 1: every preview is the base brush.
  BLSlider* slider = randomizer->getAmountSlider();
  slider->setFloatValue(1.0f);
  slider->valueChanged();
  EXPECT_EQ(randomizer->getAmount(), 0.0f);
  for (auto* item : randomizer->getGrid()) EXPECT_FALSE(item->getBrush() != randomizer->getBaseBrush());
  slider->invalidate();
  expectScreen("brush-creator-amount-one.png");

  // Back to 8, a large brush, a click on the second item: its brush at the user's size.
  slider->setFloatValue(8.0f);
  slider->valueChanged();
  bdef.radius = 150;
  BLRandomizer::GridItem* item = randomizer->getGrid()[1];
  const BrushDefinition picked = item->getBrush();
  program.Click(onScreen(centre(item->getViewRect())));
  EXPECT_EQ(bdef.radius, 150.0f) << "the size stays the user's";
  BrushDefinition expected = picked;
  expected.radius = 150;
  EXPECT_FALSE(bdef != expected) << "the item's brush is current";
  expectScreen("brush-creator-randomizer-click.png");
}

TEST_F(BrushCreatorTabs, TranspositionTowardsAShippedVariant) {
  auto* transposer = show<BLTransposer>(1);
  ASSERT_NE(transposer, nullptr);
  transposer->getDefaults();
  const std::string category = transposer->getTargetBrushSelector()->GetSelectedKey();
  const std::string variant = transposer->getTargetVariantSelector()->GetSelectedKey();
  EXPECT_EQ(category, "Airbrushes");
  EXPECT_EQ(variant, "Fine Spray");
  const BrushDefinition current = BLBrushController::instance().currentBrush();
  program.Click(onScreen(centre(transposer->getTransposeButton()->getViewRect())));
  ASSERT_GE(transposer->getGrid().size(), 2u);
  EXPECT_FALSE(transposer->getBrushA() != current) << "A is the current variant";
  EXPECT_TRUE(transposer->getBrushB() != current) << "B the shipped target";
  // The previews hold their steps at a preview's size: the rest of A at the top, of B at the bottom.
  BrushDefinition const& first = transposer->getGrid().front().preview->getBrush();
  BrushDefinition const& last = transposer->getGrid().back().preview->getBrush();
  EXPECT_TRUE(first != last);
  EXPECT_EQ(first.stroke_type, transposer->getBrushA().stroke_type);
  EXPECT_EQ(first.opacity, transposer->getBrushA().opacity);
  EXPECT_EQ(last.stroke_type, transposer->getBrushB().stroke_type);
  EXPECT_EQ(last.opacity, transposer->getBrushB().opacity);
  EXPECT_FALSE(BLBrushController::instance().currentBrush() != current) << "the current brush stays";
  expectScreen("brush-creator-transposed.png");
}

TEST_F(BrushCreatorTabs, DesignerTabDraggedThreePlacesAndControlsBackAfterASwitch) {
  auto* designer = dynamic_cast<BLStrokeDesigner*>(handler->getTabControl()->getChildren()[2]);
  ASSERT_NE(designer, nullptr);
  BLVerticalTab* tabs = designer->getVerticalTab();
  ASSERT_GE(tabs->getPanels().size(), 4u);
  show<BLStrokeDesigner>(2);
  // The cards' controls now in the panels, each with the card it belongs to.
  std::vector<std::pair<palettes::palette_obj*, short>> controls;
  for (palettes::palette_state* panel : tabs->getPanels())
    for (palettes::TQueue* q = panel->objects.Begin(); q != &panel->objects; q = q->next)
      controls.emplace_back(static_cast<palettes::palette_obj*>(q), panel->number);
  ASSERT_FALSE(controls.empty());
  ASSERT_NE(designer->getSwitchingPalette()->hostedPalette(), nullptr) << "the palette is hosted";
  const std::vector<palettes::palette_state*> before = tabs->getPanels();
  // A slow drag from the first tab to the fourth, two pixels at a time.
  const Point from = centre(tabs->tabRect(0)), to = centre(tabs->tabRect(3));
  for (Event const& e : StraightDrag(onScreen(from), 0, to.v - from.v, 0, (to.v - from.v) / 2))
    program.backend().events().post(e);
  program.Settle();
  const std::vector<palettes::palette_state*> after = tabs->getPanels();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[3], before[0]) << "dragged three places";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[size_t(i)], before[size_t(i + 1)]) << "passed tab " << i;
  tabs->invalidate();
  expectScreen("brush-creator-designer-dragged.png");

  // Another tab: every control of the panels back in its own score card.
  show<BLRandomizer>(0);
  EXPECT_EQ(designer->getSwitchingPalette()->hostedPalette(), nullptr);
  for (auto const& [control, card] : controls) {
    EXPECT_EQ(control->score_card, palettes::CScoreCardMgr::GetAt(card)) << "a control of card " << card;
  }
  expectScreen("brush-creator-designer-left.png");
}

}  // namespace
