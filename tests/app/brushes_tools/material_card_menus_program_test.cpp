// The started program's Papers and Gradients cards offer the menus of their palettes: the saved
// arrangement names each card's menu by its palette's number, and the arrow on the card's title
// bar drops that menu and runs what is chosen. A paper inverted in one program is not inverted in
// the next one started in the same process.
#include <gtest/gtest.h>

#include <string>

#include "InProcessProgram.h"
#include "app/menus/CommandBarMenus.h"
#include "materials/papers/PaperGrain.h"
#include "palettes/PaletteRecords.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"

namespace {

using inprocess::Program;

TEST(MaterialCardMenus, ThePapersAndGradientsCardsOfferTheirPalettesMenus) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  struct Case {
    short card;
    short palette;
    const char* key;
    const char* first_item;
    short items;
  } const cases[] = {
      {3, 18, "MenuPalettes|Papers", "Capture Paper", 5},
      {4, 19, "MenuPalettes|Gradients", "Edit Gradient...", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    palettes::score_card_object* card = palettes::find_score_card(c.card);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->menu_id, c.palette);
    ASSERT_NE(card->menu, nullptr);
    EXPECT_EQ(card->menu, GetMenuInfo(c.key).menu);
    EXPECT_EQ(card->menu->itemCount(), c.items);
    ASSERT_NE(card->menu->item(1), nullptr);
    EXPECT_EQ(card->menu->item(1)->text, c.first_item);
  }
  // A palette number without a menu gives the card none.
  EXPECT_EQ(GetPaletteMenuHandle(20), nullptr);
}

TEST(MaterialCardMenus, InvertPaperChosenFromThePapersCardInvertsThePaper) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  palettes::ToggleScoreCard(3);
  program.Settle();
  palettes::score_card_object* card = palettes::find_score_card(3);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->menu, nullptr);
  ASSERT_NE(card->palette, nullptr);
  ASSERT_TRUE(card->Visible());
  const bool before = materials_state.grain_inverted;

  const platform::Rect content = platform::contentRect(*card->palette->window);
  const platform::Point arrow{content.x + card->rect.right - 6, content.y + card->rect.top + 8};
  const platform::Rect menu =
      platform::popupMenuBounds(program.context.backend->screen(), *card->menu,
                                {content.x + card->rect.right - 13, content.y + card->rect.bottom}, 1);
  constexpr short kInvertPaper = 3;
  ASSERT_EQ(card->menu->item(kInvertPaper)->text, "Invert Paper");
  const platform::Point over{menu.x + 20, menu.y + 1 + (kInvertPaper - 1) * platform::kPopupItemHeight + 5};

  platform::EventQueue& queue = program.context.backend->events();
  platform::Event down;
  down.type = platform::EventType::MouseDown;
  down.where = arrow;
  down.button = 1;
  down.buttons = platform::kLeftButton;
  queue.post(down);
  platform::Event move = down;
  move.type = platform::EventType::MouseMoved;
  move.where = over;
  queue.post(move);
  platform::Event up = move;
  up.type = platform::EventType::MouseUp;
  up.buttons = 0;
  queue.post(up);
  program.Settle();
  EXPECT_EQ(materials_state.grain_inverted, !before);
}

TEST(MaterialCardMenus, TheNextProgramStartsOnTheFlatPaperAgain) {
  {
    Program first;
    ASSERT_TRUE(first.started) << first.failure;
    set_grain_inverted(1);
    ASSERT_TRUE(materials_state.grain_inverted);
  }
  Program next;
  ASSERT_TRUE(next.started) << next.failure;
  EXPECT_FALSE(materials_state.grain_inverted) << "the last program's paper setting outlived its quit";
}

}  // namespace
