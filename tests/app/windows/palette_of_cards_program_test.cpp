// The palette of cards of the program started in process: a first run shows it along the screen's
// right edge; Window ▸ Hide Palettes takes it away with the other palettes and Show Palettes
// brings it back, the item's title saying what the command will do.
#include <gtest/gtest.h>

#include <string>

#include "CardPalettePointing.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "platform/menus/Menu.h"
#include "workspace/PaletteVisibility.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

class PaletteOfCardsProgram : public ::testing::Test {
 protected:
  // The Window menu's Hide/Show Palettes item brought up to date: its title.
  std::string PalettesItemTitle() {
    UpdateMenuItems(*window);
    return window->item(palettesItem)->text;
  }
  void ChoosePalettesItem() {
    do_menu((long(window->id()) << 16) | palettesItem, 0, nullptr);
    program.Settle();
  }

  Program program{kScreenWidth, kScreenHeight, nullptr, ColourWheel::kAsStarted, CardPalettes::kAsStarted};
  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  short palettesItem = window ? ItemOf(*window, "MenuWindow|Hide_Palettes") : 0;
};

TEST_F(PaletteOfCardsProgram, AFirstRunShowsItAndHidePalettesReachesIt) {
  ASSERT_TRUE(program.started) << program.failure;
  ASSERT_NE(window, nullptr);
  ASSERT_GT(palettesItem, 0);
  program.WaitForTheWheel();
  ASSERT_EQ(cardpalettes::Shown().size(), 1u) << "the first run's palette of cards shows";
  referencescreens::ExpectLikeReference(program.Screen(), "cards-first-run.png", 2);

  EXPECT_EQ(PalettesItemTitle(), "Hide Palettes");
  ChoosePalettesItem();
  EXPECT_TRUE(cardpalettes::Shown().empty()) << "Hide Palettes took it away";
  EXPECT_EQ(PalettesItemTitle(), "Show Palettes");
  ChoosePalettesItem();
  EXPECT_EQ(cardpalettes::Shown().size(), 1u) << "Show Palettes brought it back";
  EXPECT_EQ(PalettesItemTitle(), "Hide Palettes");

  // Every main palette closed on its own: the palette of cards still shows, and the item says so.
  for (const workspace::PaletteVisibilityRow& row : workspace::kPaletteVisibilityRows)
    workspace::PaletteVisibility::instance().changeVisibility(row.id, false);
  program.Settle();
  ASSERT_EQ(cardpalettes::Shown().size(), 1u);
  EXPECT_EQ(PalettesItemTitle(), "Hide Palettes");
  ChoosePalettesItem();
  EXPECT_TRUE(cardpalettes::Shown().empty());
  EXPECT_EQ(PalettesItemTitle(), "Show Palettes");
  ChoosePalettesItem();
  EXPECT_EQ(cardpalettes::Shown().size(), 1u);

  // Closed by its close box and every main palette hidden: Show Palettes brings it back too.
  program.Click(*cardpalettes::CloseBox(*cardpalettes::Shown()[0]));
  for (const workspace::PaletteVisibilityRow& row : workspace::kPaletteVisibilityRows)
    workspace::PaletteVisibility::instance().changeVisibility(row.id, false);
  program.Settle();
  ASSERT_TRUE(cardpalettes::Shown().empty());
  EXPECT_EQ(PalettesItemTitle(), "Show Palettes");
  ChoosePalettesItem();
  EXPECT_EQ(cardpalettes::Shown().size(), 1u) << "Show Palettes with none hidden by Hide Palettes";
  EXPECT_TRUE(workspace::PaletteVisibility::instance().anyVisible());
}

}  // namespace
