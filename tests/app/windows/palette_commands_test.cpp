// The Window menu's palette and card commands, the custom palettes' items and the preset
// brushes: each command reaches the palette, card or brush its number names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/windows/PaletteCommands.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "brushlibrary/BrushVariables.h"
#include "palettes/scorecards/ScoreCards.h"
#include "workspace/PaletteVisibility.h"

namespace {

// Cards put in the manager's slots for a test, the slots' cards put back after.
class ScopedCards {
 public:
  void Put(short index, score_card_object* card) {
    kept_.push_back({index, CScoreCardMgr::SetAt(index, card)});
  }
  ~ScopedCards() {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) CScoreCardMgr::SetAt(it->first, it->second);
  }

 private:
  std::vector<std::pair<short, score_card_object*>> kept_;
};

score_card_object* HiddenCard() {
  auto* card = new score_card_object;
  card->Hide(false);
  return card;
}

TEST(PaletteCommands, WindowItemsReachTheirPaletteOrCard) {
  workspace::PaletteVisibility& visibility = workspace::PaletteVisibility::instance();
  struct Case {
    const char* key;
    short palette;  // -1: a card
    short card;     // -1 with a palette; 0: the program has no such card, nothing is bound
  } const cases[] = {
      {"MenuWindow|ShowHide_Property_Bar", 0, -1},
      {"MenuWindow|ShowHide_Toolbox", 131, -1},
      {"MenuWindow|ShowHide_Brush_Selector", 132, -1},
      {"MenuWindow|ShowHide_Layers", -1, 30},  // the layers are the Layers card
      {"MenuWindow|ShowHide_Scrivelle", 134, -1},
      {"MenuWindow|ShowHide_Colors", 126, -1},
      {"MenuWindow|ShowHide_General", -1, 24},  // the general palette is the General card
      {"MenuWindow|ShowHide_Papers", -1, 3},
      {"MenuWindow|ShowHide_Gradients", -1, 4},
      {"MenuWindow|ShowHide_Color_Info", -1, 8},
      {"MenuWindow|ShowHide_Swatches", -1, 0},
      {"MenuWindow|ShowHide_Size", -1, 12},
      {"MenuWindow|ShowHide_Angle", -1, 25},
      {"MenuWindow|ShowHide_Rake", -1, 0},
      {"MenuWindow|ShowHide_DeformableBristle", -1, 0},
      {"MenuWindow|SHDivProp", -1, 44},
      {"MenuWindow|SHLayout_Grid", -1, 45},
      {"MenuWindow|ShowHide_Quick_Guide", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CommandHandler handler = get_handler(c.key);
    if (c.card == 0) {
      EXPECT_EQ(handler, nullptr);
      EXPECT_EQ(execute_command(c.key, CMDParams(0, 0, true)), CommandStatus::not_available);
      continue;
    }
    ASSERT_NE(handler, nullptr);
    if (c.palette >= 0) {
      const bool was = visibility.isVisible(c.palette);
      handler(CMDParams(0, 0, true));
      EXPECT_NE(visibility.isVisible(c.palette), was);
      handler(CMDParams(0, 0, true));
      EXPECT_EQ(visibility.isVisible(c.palette), was);
    } else {
      ScopedCards cards;
      score_card_object* card = HiddenCard();
      cards.Put(c.card, card);
      handler(CMDParams(0, 0, true));
      EXPECT_TRUE(card->Visible());  // a card in no palette counts as hidden: it is shown
      delete card;
    }
  }
  // Show Mixer shows the mixer's card in a palette of its own: mixer_palette_program_test; Show
  // Source Image its card likewise: source_image_card_program_test; Show Tracker the recent
  // brushes' card: tracker_card_program_test.
}

// Over the whole table of card items: bound exactly for the cards the program can make (the main
// palette of category 126, the standard cards); the others are grey and run nothing.
TEST(PaletteCommands, OnlyCardsTheProgramHasAreBound) {
  // The colour, papers, gradients, patterns and weaves cards, and the brush panels: General, Size, Spacing,
  // Angle, Bristle, Well, Mouse, Cloning, Impasto, Airbrush, Water, Liquid Ink, Digital Water, Digital Oil,
  // Color Variability, Expression; the Channels card; the Info card; the Image and Selection Portfolios; the
  // Scripts card; the Divine Proportion, Layout Grid and Source Image cards; the Auto-Painting card;
  // the Underpainting card; the Tracker card.
  const std::set<short> made = {126, 127, 129, 130, 154, 155, 156, 157, 131, 132, 133, 134,
                                135, 138, 139, 140, 142, 143, 144, 145, 146, 147, 148, 151,
                                152, 158, 159, 161, 166, 167, 168, 165, 162, 153};
  struct Row {
    const char* handler;
    short category;
  } const rows[] = {
#define CARD_TOGGLE(handler, update, card) {#handler, card},
#include "app/windows/CardToggles.def"
#undef CARD_TOGGLE
  };
  int seen = 0;
  for (const Row& row : rows) {
    EXPECT_EQ(card_category_exists(row.category), made.count(row.category) == 1) << row.category;
    for (const UIITEM_DATA& item : g_itemData) {
      if (!item.handlerName || std::string(item.handlerName) != row.handler) continue;
      ++seen;
      SCOPED_TRACE(item.key);
      EXPECT_EQ(get_handler(item.key) != nullptr, made.count(row.category) == 1);
      if (!made.count(row.category)) {
        EXPECT_FALSE(is_command_enabled(item.key));
      }
    }
  }
  EXPECT_EQ(seen, int(std::size(rows))) << "every card item has its row in the command table";
  for (short outside : {125, 169}) EXPECT_FALSE(card_category_exists(outside));
}

// With a deleted custom palette between two others, the next one still takes the next item.
TEST(PaletteCommands, CustomPaletteItemsSkipDeletedPalettes) {
  ScopedRestore<short> first(first_cust_pal_menu_id);
  first_cust_pal_menu_id = 20;
  const short base = CScoreCardMgr::kFirstCustomCard;
  ScopedCards cards;
  std::vector<score_card_object*> made = {HiddenCard(), HiddenCard(), HiddenCard()};
  cards.Put(base, made[0]);
  cards.Put(base + 1, nullptr);
  cards.Put(base + 2, made[1]);
  cards.Put(base + 3, made[2]);
  struct Case {
    short item;
    int shown;  // which card the item shows; -1 none
  } const cases[] = {{20, 0}, {21, 1}, {22, 2}, {23, -1}, {19, -1}};
  for (const Case& c : cases) {
    for (score_card_object* card : made) card->Hide(false);
    CMDToggleCustomPalette(CMDParams(7, c.item, true));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(made[i]->Visible(), i == c.shown) << c.item << " card " << i;
  }
  for (score_card_object* card : made) delete card;
}

TEST(PaletteCommands, BrushItemsChooseTheirPreset) {
  // Choosing a preset selects its variant: the brush in use is put back after.
  ScopedRestore<BrushDefinition> brush(bdef), built(built_bdef);
  const short kept = DataSourceCurrentBrush::getInstance().getCurrentBrush();
  const char* const keys[] = {"Brushes|Oil",      "Brushes|Acrylic", "Brushes|Watercolor",  "Brushes|Pencil",
                              "Brushes|Chalk",    "Brushes|Pen",     "Brushes|Calligraphy", "Brushes|Marker",
                              "Brushes|Airbrush", "Brushes|Eraser",  "Brushes|Blender"};
  for (short index = 10; index >= 0; --index) {
    CommandHandler handler = get_handler(keys[index]);
    ASSERT_NE(handler, nullptr) << keys[index];
    handler(CMDParams(0, 0, true));
    EXPECT_EQ(DataSourceCurrentBrush::getInstance().getCurrentBrush(), index) << keys[index];
  }
  DataSourceCurrentBrush::setCurrentBrush(static_cast<eQuillardBrushes>(kept));
}

}  // namespace
