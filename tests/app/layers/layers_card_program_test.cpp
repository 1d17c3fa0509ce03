// The started program's Layers card: its list rectangle holds the layers list, so the list the
// picture model redraws is the one the card shows, and its scroll bar finds the list's procedures;
// its menu arrow drops the Layers commands, which run on the current document.
#include <gtest/gtest.h>

#include <string>

#include "InProcessProgram.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "palettes/ControlProcedures.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "picture/model/Canvas.h"
#include "platform/menus/MenuBar.h"

namespace {

// The card's rectangle and the model have to share one list object, so the pointers are compared;
// a second list of the same kind would not do.
TEST(LayersCardProgram, TheCardHoldsTheListOnceTheProgramHasStarted) {
  inprocess::Program program;
  ASSERT_TRUE(program.started) << program.failure;
  palettes::quickdraw_rect_object* rect = palettes::qdraw_rect_object(192);
  ASSERT_NE(rect, nullptr);
  ASSERT_NE(rect->buddy, nullptr);
  EXPECT_EQ(palettes::flo_list_control(), rect->buddy.get());
  // A Pascal string: octal 014 is 12, the length of "Floater List", stored in front of the text.
  const unsigned char name[] = "\014Floater List";
  EXPECT_NE(palettes::sb_hit_proc_dispatcher(name), nullptr);
  EXPECT_NE(palettes::sb_metrics_proc_dispatcher(name), nullptr);
}

// Counts the document's direct members, which is enough here as the test makes no groups.
int layer_count(canvas* doc) { return countqueue(&doc->members); }

// Items are numbered from 1, which leaves 0 free to mean that no item has the key.
short item_of(const platform::Menu& menu, const std::string& key) {
  for (short i = 1; i <= menu.itemCount(); ++i)
    if (command_key_of(menu.item(i)) == key) return i;
  return 0;
}

TEST(LayersCardProgram, TheMenuArrowDropsTheLayersCommandsAndDuplicateRunsFromIt) {
  inprocess::Program program;
  ASSERT_TRUE(program.started) << program.failure;
  palettes::score_card_object* card = palettes::find_score_card(30);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->menu_id, 28);
  ASSERT_NE(card->menu, nullptr);
  // The card holds the very menu found by this number, so what is brought up to date below is the
  // card's own menu.
  EXPECT_EQ(card->menu, GetPaletteMenuHandle(28));
  platform::Menu& menu = *card->menu;
  const short duplicate = item_of(menu, "MenuLayersPal|Duplicate_Layer");
  ASSERT_GT(duplicate, 0);
  EXPECT_EQ(menu.item(duplicate)->text, "Duplicate Layer");

  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->current_layer, nullptr);
  // The enabled state is refreshed by this call, so it is repeated once a layer exists.
  platform::bringMenuUpToDate(menu);
  EXPECT_FALSE(menu.item(duplicate)->enabled) << "no layer to duplicate";

  execute_command("MenuLayers|New_Layer", CMDParams(0, 0, true));
  ASSERT_EQ(layer_count(doc), 1);
  platform::bringMenuUpToDate(menu);
  EXPECT_TRUE(menu.item(duplicate)->enabled);
  // The menu's number goes in the high 16 bits and the item in the low ones: 28 * 65536 + item, so
  // item 3 would be 1835011.
  do_menu((long(menu.id()) << 16) | duplicate, 0, nullptr);
  EXPECT_EQ(layer_count(doc), 2);
  EXPECT_EQ(doc->current_layer, doc->last_member()) << "the copy is current";
  // One undo takes away the copy alone; the layer made by New Layer stays.
  execute_command("MenuEdit|Undo", CMDParams(0, 0, true));
  EXPECT_EQ(layer_count(doc), 1);
}

}  // namespace
