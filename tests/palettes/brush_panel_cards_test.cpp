// The brush panels' cards: every control names a command, procedure and category that exist (a
// misspelt name leaves a control dead or never refreshed), fits its card's body, and the cards
// build into a palette; their pop-up menus list their items in the order the settings count.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "FloatingPalettes.h"
#include "app/commands/CommandsNames.h"
#include "brushlibrary/BrushExpressionSettings.h"
#include "palettes/PaletteControls.h"
#include "palettes/ScoreCardPalettes.h"
#include "palettes/ScoreCards.h"
#include "palettes/SliderProcedures.h"
#include "palettes/StandardCards.h"
#include "palettes/UpdateCategoryNames.h"
#include "framework/StringTable.h"
#include "platform/Menu.h"
#include "TestPaths.h"

namespace {

using namespace palettes;

constexpr short kBrushPanelCards[] = {kSizeCard,      kMouseCard,        kWaterCard,
                                      kWellCard,      kImpastoCard,      kAirbrushCard,
                                      kLiquidInkCard, kDigitalWaterCard, kDigitalOilCard};

const StandardCard* card_of(short number) {
  for (const StandardCard& c : kStandardCards)
    if (c.number == number) return &c;
  return nullptr;
}

bool is_slider_command(const char* name) {
  std::size_t count = 0;
  const SliderProcedureRow* rows = slider_procedure_rows(&count);
  for (std::size_t i = 0; i < count; ++i)
    if (std::strcmp(rows[i].name, name) == 0) return true;
  return false;
}

bool inside(const Rect& r, short body) {
  return r.top >= 0 && r.left >= 0 && r.bottom <= body && r.right <= 200 && r.top < r.bottom &&
         r.left < r.right;
}

TEST(BrushPanelCards, EveryControlNamesWhatExistsAndFitsItsCard) {
  for (short number : kBrushPanelCards) {
    const StandardCard* card = card_of(number);
    ASSERT_NE(card, nullptr) << number;
    SCOPED_TRACE(card->title);
    EXPECT_FALSE(card->sliders.empty());
    std::set<std::string> categories;
    for (const StandardSlider& s : card->sliders) {
      EXPECT_TRUE(is_slider_command(s.procedure)) << s.procedure;
      EXPECT_GT(NameToCommand(s.procedure), 0) << s.procedure;
      EXPECT_GE(NameToCategory(s.category), 0) << s.category;
      EXPECT_TRUE(categories.insert(s.category).second) << "one slider a setting: " << s.category;
      EXPECT_LT(s.minimum, s.maximum) << s.title;
      EXPECT_GT(s.increment, 0) << s.title;
      EXPECT_GE(s.report, 1) << s.title;
      EXPECT_LE(s.report, 11) << s.title;
      EXPECT_TRUE(inside(s.rect, card->body)) << s.title;
      // A field of its own lies in the slider's row and leaves the track to its left.
      if (s.readout.right > s.readout.left) {
        EXPECT_TRUE(s.readout.top >= s.rect.top && s.readout.bottom <= s.rect.bottom &&
                    s.readout.right <= s.rect.right && s.readout.left > s.rect.left + 64)
            << s.title;
      }
    }
    for (const StandardCheck& c : card->checks) {
      EXPECT_GT(NameToCommand(c.procedure), 0) << c.procedure;
      EXPECT_GE(NameToCategory(c.category), 0) << c.category;
      EXPECT_TRUE(inside(c.rect, card->body)) << c.label;
    }
    for (const StandardPopup& p : card->popups) {
      EXPECT_GT(NameToCommand(p.procedure), 0) << p.procedure;
      EXPECT_GE(NameToCategory(p.category), 0) << p.category;
      EXPECT_TRUE(inside(p.rect, card->body)) << p.category;
    }
    for (const StandardMasked& m : card->masked) {
      EXPECT_GE(NameToCategory(m.category), 0) << m.category;
      EXPECT_TRUE(inside(m.rect, card->body)) << m.procedures;
    }
  }
}

TEST(BrushPanelCards, TheirMenusListTheSettingsInOrder) {
  Vonti::Tessary::Framework::String::Table texts;
  ASSERT_TRUE(texts.load(std::string(BinaryDir() + "/resources/locale/en/MenuStrings.xml")));
  const struct {
    short menu;
    int items;
    const char* first;
    const char* third;
  } cases[] = {
      {kExpressionMenu, 10, "None", "Direction"},  // item n is expression kind n
      {kRankExpressionMenu, 11, "None", "Direction"},
      {kVolumeExpressionMenu, 10, "None", "Direction"},
      {kDrawToMenu, 3, "Colour", "Colour and Depth"},
  };
  for (const auto& c : cases) {
    auto menu = load_popup_menu(c.menu, texts);
    ASSERT_TRUE(menu) << c.menu;
    EXPECT_EQ(menu->itemCount(), c.items) << c.menu;
    EXPECT_EQ(menu->item(1)->text, c.first) << c.menu;
    EXPECT_EQ(menu->item(3)->text, c.third) << c.menu;
  }
  EXPECT_EQ(load_popup_menu(kRankExpressionMenu, texts)->item(11)->text, "Sequential");
}

class BrushPanelCardPalette : public FloatingPalettes {
 protected:
  void TearDown() override {
    dispose_palettes_of_cards();
    FloatingPalettes::TearDown();
  }
};

TEST_F(BrushPanelCardPalette, TheCardsBuildWithTheirControls) {
  ASSERT_NE(build_standard_card_states(), nullptr);
  score_card_element_descriptor list[std::size(kBrushPanelCards)];
  for (std::size_t i = 0; i < std::size(kBrushPanelCards); ++i) {
    list[i].card_number = kBrushPanelCards[i];
    list[i].open = true;
  }
  ASSERT_NE(build_new_score_card_palette(6, list), nullptr);
  for (short number : kBrushPanelCards) {
    const StandardCard* card = card_of(number);
    score_card_object* made = find_score_card(number);
    ASSERT_NE(made, nullptr) << card->title;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(made->name + 1), made->name[0]), card->title);
    EXPECT_EQ(made->open_height, card->body);
    std::size_t objects = 0;
    for (auto* o = made->children.Begin(); o != made->children.End(); o = o->next) ++objects;
    EXPECT_EQ(objects, card->sliders.size() + card->checks.size() + card->popups.size() + card->masked.size())
        << card->title;
  }
}

}  // namespace
