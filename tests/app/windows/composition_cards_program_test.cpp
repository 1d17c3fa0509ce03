// The Divine Proportion and Layout Grid cards in the started program: each card's Show box
// switches the current document's guide, its controls follow the guide, a colour rectangle opens
// the colour set and recolours its lines over the page, and the presets at the card's foot are
// saved, chosen, kept for the next run and deleted. The cards are compared with their reviewed
// references. Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "InProcessProgram.h"
#include "PanelPixels.h"
#include "ReferenceScreens.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "docwindow/grids/CompositionColorSelectors.h"
#include "docwindow/grids/GoldenGridPalette.h"
#include "docwindow/grids/LayoutGridPalette.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/Buttons.h"
#include "palettes/controls/ColorSelectors.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/scorecards/CompositionCards.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Frame.h"

namespace {

using namespace inprocess;

class CompositionCardsProgram : public ::testing::Test {
 protected:
  void Open(short number) {
    ASSERT_TRUE(program->started) << program->failure;
    panel = palettes::create_empty_score_card_palette({200, 60, 217, 140});
    ASSERT_NE(panel, nullptr);
    short y = 0;
    palettes::add_score_card(panel, palettes::kStandardCardSource, number, -1, "", palettes::kNoMenu, true,
                             true, 0, y);
    palettes::ShowHideScoreCard(palettes::find_score_card(number), true, true);
    palettes::score_card_synch(panel, true, true);
    palettes::score_card_auto_resize(panel, nullptr, true);
    program->Settle();
  }
  // The program run again over the same user's folders.
  void Restart() {
    program.reset();
    panel = nullptr;
    program = std::make_unique<Program>(640, 480, home);
  }
  platform::Point At(int h, int v) const {
    const platform::Rect c = platform::contentRect(*panel->window);
    return {c.x + h, c.y + v};
  }
  void Click(platform::Point at) {
    program->Deliver(Program::Pointer(EventType::MouseMoved, at));
    program->Stroke({Program::Pointer(EventType::MouseDown, at), Program::Pointer(EventType::MouseUp, at)});
  }
  void Click(const Rect& r) { Click(At((r.left + r.right) / 2, (r.top + r.bottom) / 2)); }
  void Press(short category) {
    palettes::palette_obj* box = palettes::get_checkbox_object(category);
    ASSERT_NE(box, nullptr) << category;
    Click(At(box->rect.left + 6, (box->rect.top + box->rect.bottom) / 2));
  }
  // The push button of card `card` that runs `procedure`.
  static palettes::push_btn_object* Button(short card, const std::string& procedure) {
    palettes::score_card_object* c = palettes::find_score_card(card);
    if (!c) return nullptr;
    for (TQueue* q = c->children.Begin(); q != &c->children; q = q->next) {
      auto* b = dynamic_cast<palettes::push_btn_object*>(static_cast<palettes::palette_obj*>(q));
      if (b && std::string(reinterpret_cast<const char*>(b->procedure + 1), b->procedure[0]) == procedure)
        return b;
    }
    return nullptr;
  }
  static palettes::popup_object* Popup(short category) {
    return dynamic_cast<palettes::popup_object*>(palettes::get_popup_object(category));
  }
  // A press on the pop-up and a release over its item `item` (1 the first).
  void Pick(short category, short item) {
    palettes::popup_object* popup = Popup(category);
    ASSERT_NE(popup, nullptr) << category;
    ASSERT_NE(popup->popup.menu, nullptr);
    const Rect& r = popup->popup.item_rect;
    const platform::Point from = At(r.left + 10, r.top + 5);
    const platform::Rect menu = platform::popupMenuBounds(program->context.backend->screen(),
                                                          *popup->popup.menu, from, popup->popup.value);
    const platform::Point over{menu.x + 20, menu.y + 1 + (item - 1) * platform::kPopupItemHeight + 5};
    program->Deliver(Program::Pointer(EventType::MouseMoved, from));
    Event held = Program::Pointer(EventType::MouseMoved, over);
    held.buttons = platform::kLeftButton;
    program->Stroke(
        {Program::Pointer(EventType::MouseDown, from), held, Program::Pointer(EventType::MouseUp, over)});
  }
  // The pop-up's items, in order.
  static std::vector<std::string> Items(short category) {
    std::vector<std::string> items;
    palettes::popup_object* popup = Popup(category);
    if (!popup || !popup->popup.menu) return items;
    for (short i = 1; i <= popup->popup.menu->itemCount(); ++i)
      items.push_back(popup->popup.menu->item(i)->text);
    return items;
  }

  std::shared_ptr<TempDataHome> home = std::make_shared<TempDataHome>();
  std::unique_ptr<Program> program = std::make_unique<Program>(640, 480, home);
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
  program->Settle();
  referencescreens::ExpectLikeReference(PanelPixels(program->Screen(), *panel), "divine-proportion-card.png",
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
  program->Settle();
  referencescreens::ExpectLikeReference(PanelPixels(program->Screen(), *panel), "layout-grid-card.png", 8);
}

// Each colour rectangle under a line's check box opens the current colour set; the pick becomes
// that line's colour, the swatch shows it, and the guide over the page is drawn in it.
TEST_F(CompositionCardsProgram, AColourRectangleRecoloursItsLinesOverThePage) {
  ASSERT_FALSE(
      read_color_set_text("R: 010, G:020, B:030 HV:0.00, SV:0.00, VV:0.00 Ink\n"
                          "R: 250, G:240, B:230 HV:0.00, SV:0.00, VV:0.00 Paper\n"
                          "R: 200, G:040, B:010 HV:0.00, SV:0.00, VV:0.00 Vermilion\n"));
  struct ForgetSet {
    ~ForgetSet() {
      color_set_state() = ColorSetState{};
      colour_state.color_set_handle = nullptr;
      colour_state.n_colors_in_set = 0;
    }
  } forget;
  constexpr std::uint32_t kPicked = 0xC8280A;
  const struct {
    short card, category, shown;  // the rectangle's category and its line's check box
    palettes::CGridColorSelector* (*helper)();
    std::uint32_t* (*field)(canvas&);
  } cases[] = {
      {palettes::kDivineProportionCard, golden_grid_categories::kGridColor,
       golden_grid_categories::kGridShown, colorHelper_grid,
       [](canvas& d) { return &d.golden_grid.gridColor; }},
      {palettes::kDivineProportionCard, golden_grid_categories::kSpiralColor,
       golden_grid_categories::kSpiralShown, colorHelper_spiral,
       [](canvas& d) { return &d.golden_grid.spiralColor; }},
      {palettes::kDivineProportionCard, golden_grid_categories::kAxisColor,
       golden_grid_categories::kAxisShown, colorHelper_axis,
       [](canvas& d) { return &d.golden_grid.axisColor; }},
      {palettes::kLayoutGridCard, layout_grid_categories::kVerticalColor,
       layout_grid_categories::kVerticalShown, colorHelper_vert,
       [](canvas& d) { return &d.layout_grid.verticalColor; }},
      {palettes::kLayoutGridCard, layout_grid_categories::kHorizontalColor,
       layout_grid_categories::kHorizontalShown, colorHelper_horz,
       [](canvas& d) { return &d.layout_grid.horizontalColor; }},
  };
  short opened = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    canvas* doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    if (c.card != opened) {
      Open(c.card);
      opened = c.card;
      // Only the guide of this card shows, at full strength, so its lines keep their colour.
      doc->golden_grid.enabled = c.card == palettes::kDivineProportionCard;
      doc->golden_grid.opacity = 100;
      doc->layout_grid.enabled = c.card == palettes::kLayoutGridCard;
      doc->layout_grid.offsetX = -0.25;  // a column line left of the card
      update_golden_grid_controls(false);
      update_layout_grid_controls(false);
    }
    palettes::quickdraw_rect_object* area = palettes::qdraw_rect_object(c.category);
    ASSERT_NE(area, nullptr) << "the card carries the rectangle";
    const std::uint32_t before = *c.field(*doc);
    const platform::Rect content = platform::contentRect(*panel->window);
    auto swatch = [&] {
      program->Settle();
      return program->Screen().pixel(content.x + area->rect.left + 6, content.y + area->rect.top + 6) &
             0xFFFFFF;
    };
    // Pixels of `colour` on the page, left of the cards.
    auto count = [&](std::uint32_t colour) {
      program->Settle();
      const platform::Surface screen = program->Screen();
      int n = 0;
      for (int y = 40; y < 470; ++y)
        for (int x = 0; x < content.x - 20; ++x) n += (screen.pixel(x, y) & 0xFFFFFF) == colour;
      return n;
    };
    EXPECT_EQ(swatch(), before);
    ASSERT_GT(count(before), 20) << "the lines show in their colour";
    ASSERT_EQ(count(kPicked), 0);
    doc->changed = false;

    Click(area->rect);
    ASSERT_TRUE(glSelectorWindow && glSelectorWindow->visible()) << "the colour list opens";
    const platform::Rect list = platform::contentRect(*glSelectorWindow);
    const ::Rect& cells = c.helper()->ListRect();
    Click(platform::Point{list.x + cells.left + 2 * palettes::CBaseColorSelector::kCellSide + 8,
                          list.y + cells.top + 8});
    EXPECT_FALSE(glSelectorWindow->visible()) << "a pick closes the list";
    EXPECT_EQ(*c.field(*doc), kPicked);
    EXPECT_TRUE(doc->changed) << "the colour is kept with the document";
    EXPECT_EQ(swatch(), kPicked);
    EXPECT_GT(count(kPicked), 20) << "the lines are drawn in the pick";
    EXPECT_EQ(count(before), 0) << "no line keeps the old colour";
    *c.field(*doc) = before;
    doc->Invalidate();
    // The rectangle greys while its lines are off.
    EXPECT_FALSE(area->disabled);
    Press(c.shown);
    EXPECT_TRUE(area->disabled);
    Press(c.shown);
    EXPECT_FALSE(area->disabled);
  }
}

// The presets at each card's foot: Add asks a name and lists the settings under it, chosen; a
// choice brings them back; they are there in the next run; Delete takes the chosen one away.
TEST_F(CompositionCardsProgram, ACardsPresetsAreSavedChosenKeptAndDeleted) {
  const struct {
    short card, presets, show;
    const char *add, *del;
    void (*change)();  // as its slider would, which also sets the pop-up to no choice
    bool (*moved)(const canvas&);
  } cases[] = {
      {palettes::kDivineProportionCard, golden_grid_categories::kPresets, golden_grid_categories::kEnable,
       "Golden Add Preset", "Golden Delete Preset", [] { set_golden_grid_levels(4L << 16); },
       [](const canvas& d) { return d.golden_grid.levels == 4; }},
      {palettes::kLayoutGridCard, layout_grid_categories::kPresets, layout_grid_categories::kEnable,
       "Layout Grid Add Preset", "Layout Grid Delete Preset", [] { set_layout_grid_vertdiv(7L << 16); },
       [](const canvas& d) { return d.layout_grid.verticalDivisions == 7; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.add);
    Restart();
    Open(c.card);
    palettes::push_btn_object* add = Button(c.card, c.add);
    ASSERT_NE(add, nullptr) << "the card carries Add";
    ASSERT_NE(Button(c.card, c.del), nullptr) << "the card carries Delete";
    EXPECT_TRUE(add->disabled && Button(c.card, c.del)->disabled && Popup(c.presets)->disabled)
        << "the presets grey while the guide is off";
    Press(c.show);
    EXPECT_FALSE(add->disabled || Button(c.card, c.del)->disabled || Popup(c.presets)->disabled);
    canvas* doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(Items(c.presets).empty()) << "no preset yet";
    program->context.dialogs->script().push(platform::DialogAnswer::hit(1, 539).type(3, "Warm"));
    Click(add->rect);
    EXPECT_EQ(Items(c.presets), std::vector<std::string>{"Warm"}) << "the new preset is listed";
    EXPECT_EQ(Popup(c.presets)->popup.value, 1) << "and chosen";

    c.change();
    ASSERT_TRUE(c.moved(*doc));
    doc->changed = false;
    Pick(c.presets, 1);
    EXPECT_FALSE(c.moved(*doc)) << "the preset brings its settings back";
    EXPECT_TRUE(doc->changed);

    Restart();
    Open(c.card);
    Press(c.show);
    EXPECT_EQ(Items(c.presets), std::vector<std::string>{"Warm"}) << "the preset is there in the next run";
    Pick(c.presets, 1);
    Click(Button(c.card, c.del)->rect);
    EXPECT_TRUE(Items(c.presets).empty()) << "Delete takes the chosen preset away";
  }
}

}  // namespace
