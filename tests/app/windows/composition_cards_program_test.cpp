// The Divine Proportion and Layout Grid cards in the started program: each card's Show box
// switches the current document's guide, its controls follow the guide, and the cards are
// compared with their reviewed references. Run with JOT_WRITE_REFERENCES=1 to write the references
// anew (then look at them).
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "PanelPixels.h"
#include "ReferenceScreens.h"
#include "docwindow/grids/GoldenGridPalette.h"
#include "docwindow/grids/LayoutGridPalette.h"
#include "palettes/scorecards/CompositionCards.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"

namespace {

using namespace inprocess;

class CompositionCardsProgram : public ::testing::Test {
 protected:
  void Open(short number) {
    ASSERT_TRUE(program.started) << program.failure;
    panel = palettes::create_empty_score_card_palette({200, 60, 217, 140});
    ASSERT_NE(panel, nullptr);
    short y = 0;
    palettes::add_score_card(panel, palettes::kStandardCardSource, number, -1, "", palettes::kNoMenu, true,
                             true, 0, y);
    palettes::ShowHideScoreCard(palettes::find_score_card(number), true, true);
    palettes::score_card_synch(panel, true, true);
    palettes::score_card_auto_resize(panel, nullptr, true);
    program.Settle();
  }
  platform::Point At(int h, int v) const {
    const platform::Rect c = platform::contentRect(*panel->window);
    return {c.x + h, c.y + v};
  }
  void Press(short category) {
    palettes::palette_obj* box = palettes::get_checkbox_object(category);
    ASSERT_NE(box, nullptr) << category;
    const platform::Point at = At(box->rect.left + 6, (box->rect.top + box->rect.bottom) / 2);
    program.Deliver(Program::Pointer(EventType::MouseMoved, at));
    program.Stroke({Program::Pointer(EventType::MouseDown, at), Program::Pointer(EventType::MouseUp, at)});
  }
  Program program{640, 480};
  palettes::palette* panel = nullptr;
};

TEST_F(CompositionCardsProgram, TheDivineProportionCardSwitchesAndShowsTheGuide) {
  Open(palettes::kDivineProportionCard);
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->golden_grid.enabled, 0);
  Press(golden_grid_categories::kEnable);
  EXPECT_EQ(doc->golden_grid.enabled, 1) << "the Show box turns the guide on";
  EXPECT_EQ(golden_grid_sliders().size, 65536) << "the size slider shows 100 %";
  program.Settle();
  referencescreens::ExpectLikeReference(PanelPixels(program.Screen(), *panel), "divine-proportion-card.png",
                                        8);
  Press(golden_grid_categories::kEnable);
  EXPECT_EQ(doc->golden_grid.enabled, 0);
}

TEST_F(CompositionCardsProgram, TheLayoutGridCardSwitchesAndLocksTheGuide) {
  Open(palettes::kLayoutGridCard);
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  Press(layout_grid_categories::kEnable);
  EXPECT_EQ(doc->layout_grid.enabled, 1);
  doc->layout_grid.horizontalDivisions = 5;
  Press(layout_grid_categories::kDivisionsSync);
  EXPECT_EQ(doc->layout_grid.divisionsSynced, 1);
  EXPECT_EQ(doc->layout_grid.horizontalDivisions, 3) << "the lock copies the vertical count";
  program.Settle();
  referencescreens::ExpectLikeReference(PanelPixels(program.Screen(), *panel), "layout-grid-card.png", 8);
}

}  // namespace
