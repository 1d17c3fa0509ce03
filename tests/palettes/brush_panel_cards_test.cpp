// The brush panels' cards: every control names a command, procedure and category that exist (a
// misspelt name leaves a control dead or never refreshed), fits its card's body, and the cards
// build into a palette; every slider's track takes a press left of its value's field, so that a
// user can drag it; their pop-up menus list their items in the order the settings count.

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "FloatingPalettes.h"
#include "app/commands/CommandsNames.h"
#include "brushlibrary/settings/BrushDabTypeSettings.h"
#include "brushlibrary/settings/BrushExpressionSettings.h"
#include "brushlibrary/BrushMethods.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/sliders/PaletteControls.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/sliders/SliderProcedures.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/UpdateCategoryNames.h"
#include "framework/StringTable.h"
#include "platform/menus/Menu.h"
#include "TestPaths.h"

namespace {

using namespace palettes;

constexpr short kBrushPanelCards[] = {
    kGeneralCard,          kSizeCard,      kAngleCard,        kSpacingCard,    kBristleCard,
    kColorVariabilityCard, kMouseCard,     kWaterCard,        kWellCard,       kImpastoCard,
    kAirbrushCard,         kLiquidInkCard, kDigitalWaterCard, kDigitalOilCard, kExpressionCard};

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
      if (std::strcmp(s.procedure, kAllDirectionsProcedure) == 0) {
        // The program's own slider: a name no command has, so it never runs another command.
        EXPECT_EQ(NameToCommand(s.procedure), -1);
      } else {
        EXPECT_TRUE(is_slider_command(s.procedure)) << s.procedure;
        EXPECT_GT(NameToCommand(s.procedure), 0) << s.procedure;
        EXPECT_GE(NameToCategory(s.category), 0) << s.category;
        EXPECT_TRUE(categories.insert(s.category).second) << "one slider a setting: " << s.category;
      }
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
    for (const StandardLabel& l : card->labels) {
      if (l.category) {
        EXPECT_GE(NameToCategory(l.category), 0) << l.category;
      }
      EXPECT_TRUE(inside(l.rect, card->body)) << l.text;
    }
    // No two controls of a card overlap: one would take the other's presses.
    std::vector<std::pair<Rect, std::string>> placed;
    for (const StandardSlider& s : card->sliders) placed.push_back({s.rect, s.title});
    for (const StandardCheck& c : card->checks) placed.push_back({c.rect, c.label});
    for (const StandardPopup& p : card->popups) placed.push_back({p.rect, p.category});
    for (const StandardLabel& l : card->labels) placed.push_back({l.rect, l.text});
    for (std::size_t i = 0; i < placed.size(); ++i)
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        const Rect &a = placed[i].first, &b = placed[j].first;
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
            << placed[i].second << " overlaps " << placed[j].second;
      }
  }
}

bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Each row of the Expression card drives the property its label names: its pop-up shows and sets
// that property's kind from the property's own menu, its Invert box that property's bit, and its
// label greys with them. A row naming another property's category or command would show one
// setting and change another.
TEST(ExpressionCard, EachRowEditsItsOwnProperty) {
  const StandardCard* card = card_of(kExpressionCard);
  ASSERT_NE(card, nullptr);
  EXPECT_STREQ(card->title, "Expression");
  ASSERT_EQ(std::size(kExpressionCardRows), brush_expression_popups().size()) << "a row for every property";
  ASSERT_EQ(card->popups.size(), std::size(kExpressionCardRows));
  ASSERT_EQ(card->checks.size(), std::size(kExpressionCardRows));
  ASSERT_EQ(card->labels.size(), std::size(kExpressionCardRows) + 1)
      << "the rows' names and the boxes' heading";
  EXPECT_STREQ(card->labels.back().text, "Invert");
  std::set<short> parameters;
  for (std::size_t n = 0; n < std::size(kExpressionCardRows); ++n) {
    const ExpressionCardRow& row = kExpressionCardRows[n];
    SCOPED_TRACE(row.label);
    const BrushExpressionPopup* property = brush_expression_popup(row.parameter);
    ASSERT_NE(property, nullptr);
    EXPECT_TRUE(parameters.insert(row.parameter).second);
    const StandardPopup& popup = card->popups[n];
    const StandardCheck& invert = card->checks[n];
    const StandardLabel& label = card->labels[n];
    EXPECT_EQ(NameToCategory(popup.category), property->popup_category);
    EXPECT_EQ(NameToCategory(invert.category), property->popup_category + 1);
    EXPECT_EQ(popup.menu, property->menu);
    EXPECT_STREQ(label.text, row.label);
    EXPECT_STREQ(label.category, popup.category);
    // The commands are those the category's own words name.
    EXPECT_EQ(std::string(popup.procedure).substr(4), std::string(popup.category));
    EXPECT_EQ(std::string(invert.procedure), "Toggle " + std::string(invert.category));
    // One line: label, pop-up and box side by side, none over another row.
    EXPECT_TRUE(label.rect.right <= popup.rect.left && popup.rect.right <= invert.rect.left);
    EXPECT_TRUE(invert.rect.left >= card->labels.back().rect.left &&
                invert.rect.right <= card->labels.back().rect.right)
        << "under the heading";
    EXPECT_GE(popup.rect.top, card->labels.back().rect.bottom);
    if (n > 0) {
      EXPECT_GE(popup.rect.top, card->popups[n - 1].rect.bottom);
    }
  }
  ASSERT_EQ(card->sliders.size(), 1u);
  const StandardSlider& direction = card->sliders[0];
  EXPECT_STREQ(direction.title, "Direction");
  EXPECT_FALSE(overlap(direction.rect, card->popups.back().rect)) << "below the rows";
  EXPECT_EQ(direction.minimum, 0);
  EXPECT_EQ(direction.maximum, kOne);
}

// The general card's pop-ups show the menus their settings count items in: the card's own numbers
// are the brush library's.
TEST(BrushPanelCards, TheGeneralCardsPopupsUseTheSettingsMenus) {
  const StandardCard* card = card_of(kGeneralCard);
  ASSERT_NE(card, nullptr);
  const struct {
    const char* category;
    short menu;
  } cases[] = {
      {"Dab Type", kDabTypesMenu},           {"Stroke Type", kStrokeTypeMenu},
      {"Brush Method", kMethodMenu},         {"Brush Submethod", kFirstSubmethodMenu},
      {"Brush Source", kSourceMenu},         {"Expression Opacity", kExpressionMenu},
      {"Expression Grain", kExpressionMenu},
  };
  ASSERT_EQ(card->popups.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].category);
    EXPECT_STREQ(card->popups[i].category, cases[i].category);
    EXPECT_EQ(card->popups[i].menu, cases[i].menu);
  }
  // The two sections' titles and the expressions' Invert boxes.
  std::set<std::string> labels;
  for (const StandardLabel& l : card->labels) labels.insert(l.text);
  EXPECT_TRUE(labels.count("Method") && labels.count("Opacity and Grain"));
  ASSERT_EQ(card->checks.size(), 2u);
  EXPECT_STREQ(card->checks[0].category, "Expression Opacity Invert");
  EXPECT_STREQ(card->checks[1].category, "Expression Grain Invert");
  EXPECT_STREQ(card->sliders[0].category, "Brush Opacity");
  EXPECT_STREQ(card->sliders[1].category, "Brush Grain");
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
      {kDabTypesMenu, 27, "Circular", "Static Bristle"},  // item n + 1 is dab type n
      {kStrokeTypeMenu, 4, "Single", "Rake"},
      {kSourceMenu, 6, "Colour", "Gradient Repeat"},
      {kMethodMenu, kMethodCount, "Build-up", "Eraser"},  // item n + 1 is method n
      {kColorVariabilityTypeMenu, 4, "Hue, Saturation, Value", "Along the Gradient"},  // item n + 1: type n
  };
  for (const auto& c : cases) {
    auto menu = load_popup_menu(c.menu, texts);
    ASSERT_TRUE(menu) << c.menu;
    EXPECT_EQ(menu->itemCount(), c.items) << c.menu;
    EXPECT_EQ(menu->item(1)->text, c.first) << c.menu;
    EXPECT_EQ(menu->item(3)->text, c.third) << c.menu;
  }
  EXPECT_EQ(load_popup_menu(kRankExpressionMenu, texts)->item(11)->text, "Sequential");
  EXPECT_EQ(load_popup_menu(kDabTypesMenu, texts)->item(27)->text, "Digital Oil");
  // Each method's submethod menu lists one item for each pen type of its table; the mask method
  // shows the cover method's menu.
  for (const BrushMethodTable& t : brush_method_tables()) {
    if (t.method == kMaskMethod) continue;
    SCOPED_TRACE(t.method);
    auto menu = load_popup_menu(short(kFirstSubmethodMenu + t.method), texts);
    ASSERT_TRUE(menu);
    EXPECT_EQ(std::size_t(menu->itemCount()), t.pen_types.size());
    EXPECT_EQ(menu->title(), load_popup_menu(kMethodMenu, texts)->item(t.method + 1)->text);
  }
}

class BrushPanelCardPalette : public FloatingPalettes {
 protected:
  void TearDown() override {
    set_obj_with_focus(nullptr);
    dispose_palettes_of_cards();
    FcConfigSetCurrent(nullptr);  // the fonts the titles asked for; made again when asked for
    FloatingPalettes::TearDown();
  }
  // A user's click at `at` (content coordinates) as the palette takes it: pressed and released.
  void press(palette* p, Point at) {
    const platform::Rect c = platform::contentRect(*p->window);
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.where = {c.x + at.h, c.y + at.v};
    down.button = 1;
    down.buttons = platform::kLeftButton;
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    up.buttons = 0;
    backend.inject(up);
    down.where = {at.h, at.v};
    palette_mouse_down(p, down);
    backend.events().take(platform::kMouseEvents);  // a release the press did not wait for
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
    EXPECT_EQ(objects, card->sliders.size() + card->checks.size() + card->popups.size() +
                           card->masked.size() + card->labels.size())
        << card->title;
  }
}

// A user's press on the track of any slider, left of its value's field, moves the slider there
// (and a drag would go on from it); a press in the field starts typing instead. A field over the
// whole slider took every press, so no slider of the card could be dragged.
TEST_F(BrushPanelCardPalette, EverySlidersTrackTakesAPressOutsideItsValueBox) {
  for (short number : kBrushPanelCards) {
    const StandardCard* card = card_of(number);
    SCOPED_TRACE(card->title);
    ASSERT_NE(build_standard_card_states(), nullptr);
    const score_card_element_descriptor one[] = {{kStandardCardSource, number, -1, kNoMenu, {}, true}};
    palette* p = build_new_score_card_palette(6, one);
    ASSERT_NE(p, nullptr);
    score_card_object* made = find_score_card(number);
    ASSERT_NE(made, nullptr);
    std::size_t sliders = 0;
    for (TQueue* q = made->children.Begin(); q != made->children.End(); q = q->next) {
      auto* s = dynamic_cast<slider_object*>(static_cast<palette_obj*>(q));
      if (!s || !s->sldr || !s->sldr->value) continue;
      ++sliders;
      SCOPED_TRACE(std::string(reinterpret_cast<const char*>(s->name + 1), s->name[0]));
      long& bound = *s->sldr->value;
      const long kept = bound;
      // A quarter along the slide, in the track's middle row.
      const slider& legacy = *s->sldr;
      const short position = short(legacy.length / 4);
      const Point track{short((legacy.slide_rect.top + legacy.slide_rect.bottom) / 2),
                        short(legacy.slide_rect.left + position)};
      EXPECT_FALSE(s->ro_rect.top <= track.v && track.v < s->ro_rect.bottom && s->ro_rect.left <= track.h &&
                   track.h < s->ro_rect.right)
          << "the value's field covers the track";
      bound = s->minimum == 0 ? s->maximum : s->minimum;
      press(p, track);
      EXPECT_FALSE(s->text_editing) << "a press on the track edits the value's text";
      EXPECT_EQ(bound, slider_value_for(&legacy, position)) << "the slider moves to the press";
      deactivate_obj_with_focus();
      // The field keeps its clicks: typing a value still works.
      press(p, Point{short((s->ro_rect.top + s->ro_rect.bottom) / 2), short(s->ro_rect.right - 4)});
      EXPECT_TRUE(s->text_editing) << "a press in the field starts typing";
      deactivate_obj_with_focus();
      bound = kept;
    }
    EXPECT_EQ(sliders, card->sliders.size());
    dispose_palettes_of_cards();
  }
}

// Every slider of the brush cards shows its title where a user reads it: inside its card, above
// its track, clear of the track as drawn and of the value's field, wide and high enough for the
// whole title, and drawn there in ink. A title left of a track at the card's left edge fell
// outside the card, so the titles reached the tool tips only.
TEST_F(BrushPanelCardPalette, EverySliderShowsItsTitleAboveItsTrackInsideItsCard) {
  for (short number : kBrushPanelCards) {
    const StandardCard* card = card_of(number);
    SCOPED_TRACE(card->title);
    ASSERT_NE(build_standard_card_states(), nullptr);
    const score_card_element_descriptor one[] = {{kStandardCardSource, number, -1, kNoMenu, {}, true}};
    palette* p = build_new_score_card_palette(6, one);
    ASSERT_NE(p, nullptr);
    score_card_object* made = find_score_card(number);
    ASSERT_NE(made, nullptr);
    const Rect body = made->ro_rect;
    const platform::Rect content = platform::contentRect(*p->window);
    p->window->setVisible(true);
    p->window->surface().fill(0xFFFFFFFF);
    draw_palette(p, nullptr, 0);
    const platform::Point o = platform::contentOrigin(*p->window);
    std::size_t sliders = 0;
    for (TQueue* q = made->children.Begin(); q != made->children.End(); q = q->next) {
      auto* s = dynamic_cast<slider_object*>(static_cast<palette_obj*>(q));
      if (!s || !s->sldr) continue;
      ++sliders;
      const std::string title(reinterpret_cast<const char*>(s->name + 1), s->name[0]);
      SCOPED_TRACE(title);
      ASSERT_FALSE(title.empty());
      const Rect& t = s->sldr->title_rect;
      ASSERT_TRUE(t.left < t.right && t.top < t.bottom) << "the slider has a place for its title";
      EXPECT_TRUE(t.top >= body.top && t.left >= body.left && t.bottom <= body.bottom &&
                  t.right <= body.right)
          << "inside the card";
      const Rect& track = s->sldr->track_rect;
      const Rect drawn{short(track.top - 3), short(track.left - 3), short(track.bottom + 3),
                       short(track.right + 3)};
      EXPECT_FALSE(overlap(t, drawn)) << "clear of the track";
      EXPECT_FALSE(overlap(t, s->ro_rect)) << "clear of the value's field";
      EXPECT_LE(t.bottom, track.top) << "above the track";
      const Point size = MeasureQDText(s->name, kThemeLabelFont);
      EXPECT_LE(size.h, t.right - t.left) << "the whole title fits";
      EXPECT_LE(size.v, t.bottom - t.top) << "the title's line fits";
      ASSERT_LE(t.bottom, content.height) << "the palette shows the card";
      int ink = 0;
      for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x) {
          const std::uint32_t c = p->window->surface().pixel(o.x + x, o.y + y);
          if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x80) ++ink;
        }
      EXPECT_GT(ink, 4 * int(title.size())) << "the title is drawn";
      // A slider the variant does not use greys, its title with it.
      s->Enable(false, false);
      draw_palette(p, &t, 0);
      std::uint32_t darkest = 0xFF;
      for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x)
          darkest = std::min(darkest, p->window->surface().pixel(o.x + x, o.y + y) & 0xFF);
      EXPECT_GE(darkest, 0x60u) << "the title greys with the slider";
      EXPECT_LT(darkest, 0xC0u) << "and still shows";
      s->Enable(true, false);
      draw_palette(p, &t, 0);
    }
    EXPECT_EQ(sliders, card->sliders.size());
    dispose_palettes_of_cards();
  }
}

}  // namespace
