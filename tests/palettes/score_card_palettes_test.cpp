// Palettes of cards: building them from descriptors, the card table (a number already made moves
// its card), moving a state's objects into a card and back, disposing of a palette, and standard
// cards whose controls are made when first needed.
#include <gtest/gtest.h>

#include "ScoreCardFixture.h"
#include "TestPaths.h"
#include "app/windows/PaletteHooks.h"
#include "base/ResourceStore.h"
#include "brushlibrary/BrushMethods.h"
#include "effects/NamedPresets.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"
#include "palettes/windows/PaletteResizing.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/scorecards/CardsOnDemand.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/UpdateTable.h"
#include "platform/controls/ScrollBar.h"

namespace {

using namespace palettes;

using ScoreCardPalettes = ScoreCardFixture;

// Adjacent numbers can differ in type: 45 is fixed while 46 is custom. Resizable is wider than
// kSectionResizable, since the custom sections 46 and 200 must answer true as well.
TEST_F(ScoreCardPalettes, SectionTypesByCardNumber) {
  struct Case {
    short number;
    SectionType type;
    bool resizable;
  };
  for (const Case& c :
       {Case{46, kSectionCustom, true}, Case{200, kSectionCustom, true}, Case{9, kSectionResizable, true},
        Case{30, kSectionResizable, true}, Case{37, kSectionResizable, true}, Case{1, kSectionFixed, false},
        Case{35, kSectionFixed, false}, Case{45, kSectionFixed, false}}) {
    EXPECT_EQ(GetSectionType(c.number), c.type) << c.number;
    EXPECT_EQ(IsSectionResizable(c.number), c.resizable) << c.number;
  }
}

// Two sizes are checked. alt_height and alt_width keep the size the palette was made with, while
// the content rectangle gives the size after fitting, so the two differ on purpose.
TEST_F(ScoreCardPalettes, ThreeCardsStartAt67By217AndFitTheirCards) {
  for (short n : {2, 3, 5}) add_state(n, 40);
  const score_card_element_descriptor list[] = {card(2), card(3), card(5)};
  palette* p = build_new_score_card_palette(7, list);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->alt_height, 67) << "3 × 17 + 1 + 15 before fitting";
  EXPECT_EQ(p->alt_width, 217);
  EXPECT_EQ(CPaletteMgr::GetAt(7), p);
  EXPECT_EQ(numbers_of(p), (std::vector<short>{2, 3, 5}));
  // Fitted: three closed cards, no bottom strip.
  Rect content{};
  palette_get_content_rect(p, content);
  // Three closed title bars of 17 make 51. The other 16 of the starting 67 (1 + 15) are gone once
  // the palette is fitted, and the width drops from 217 to 200.
  EXPECT_EQ(content.bottom - content.top, 51);
  EXPECT_EQ(content.right - content.left, 200);
  scroll_bar_object* bar = score_card_get_main_scroll_bar(p);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->control, nullptr);
  EXPECT_EQ(bar->control->maximum(), 0) << "everything shows: nothing to scroll";
  EXPECT_TRUE(p->window->visible() == false || p->window->visible() == true);
}

// The open height is what the state has beyond its palette's own height: 180 - 100 = 80. The test
// then follows one object out of the state to see which links are rewritten when a card takes it.
TEST_F(ScoreCardPalettes, OpenHeightIsTheStateBelowItsPalette) {
  add_state(12, 80);  // a state 180 high in a palette 100 high
  const score_card_element_descriptor list[] = {card(12, true)};
  palette* p = build_new_score_card_palette(8, list);
  ASSERT_NE(p, nullptr);
  score_card_object* c = find_score_card(12);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->open_height, 80);
  EXPECT_EQ(c->min_height, 80);
  // The name is a length-prefixed string: byte 0 holds the count and the characters start at byte
  // 1, so it is read by length and not up to a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->name + 1), c->name[0]), "Card 12");
  // This has to stop the test before the cast below: Begin() of an empty queue gives the queue's
  // own head, which is not a palette_obj.
  ASSERT_FALSE(c->children.Empty());
  auto* child = static_cast<palette_obj*>(c->children.Begin());
  EXPECT_EQ(child->score_card, c);
  // An object belongs to a state or to a card, not to both: taking it into the card sets
  // score_card and clears state.
  EXPECT_EQ(child->state, nullptr);
  EXPECT_EQ(child->palette, p);
  EXPECT_EQ(child->rect.top, c->rect.bottom + 5) << "placed in the open card's body";
  // Begin() differing from the queue's own head means the queue is not empty: the source palette
  // still lists a state after the card has taken the objects out.
  EXPECT_TRUE(source->states.Begin() != &source->states);
}

// A card number stands for one object in the card table. Naming number 3 in a second descriptor
// list relinks the existing card, so it leaves palette a and its palette pointer changes to b.
TEST_F(ScoreCardPalettes, ANumberAlreadyMadeMovesItsCard) {
  add_state(2, 30);
  add_state(3, 30);
  const score_card_element_descriptor first[] = {card(2), card(3)};
  palette* a = build_new_score_card_palette(6, first);
  // Taken before the second build, so that the later comparison is of identity and would notice a
  // fresh card made under the same number.
  score_card_object* made = find_score_card(3);
  const score_card_element_descriptor second[] = {card(3)};
  palette* b = build_new_score_card_palette(9, second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(find_score_card(3), made) << "no second card";
  EXPECT_EQ(made->palette, b);
  EXPECT_EQ(numbers_of(a), (std::vector<short>{2}));
  EXPECT_EQ(numbers_of(b), (std::vector<short>{3}));
}

// Number 44 has no state behind it. The build skips that descriptor and still returns a palette
// with the others, so a non-null result does not prove that each card asked for was made.
TEST_F(ScoreCardPalettes, AMissingStateAddsNoCard) {
  add_state(2, 30);
  const score_card_element_descriptor list[] = {card(2), card(44)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(numbers_of(p), (std::vector<short>{2}));
  EXPECT_EQ(find_score_card(44), nullptr);
}

// Building the palette has already moved the state's object into the card once, so the first
// explicit move is the way back. The two moves must undo each other in links and in position; an
// offset applied in one direction only would show up as drift on the second trip.
TEST_F(ScoreCardPalettes, StateToCardAndBackRestoresPositions) {
  palette_state* s = add_state(20, 60);
  auto* child = static_cast<palette_obj*>(s->objects.Begin());
  // A copy and not a reference, because the moves rewrite child->rect in place.
  const Rect before = child->rect;
  const score_card_element_descriptor list[] = {card(20, true)};
  palette* p = build_new_score_card_palette(6, list);
  score_card_object* c = find_score_card(20);
  ASSERT_NE(c, nullptr);
  // The two directions return different heights: into the state it is the full height including
  // the source palette's part, kSourceHeight + 60, and into the card only the body, 60.
  EXPECT_EQ(move_score_card_to_state(p, c, source, s), kSourceHeight + 60);
  EXPECT_EQ(child->state, s);
  EXPECT_EQ(child->score_card, nullptr);
  EXPECT_EQ(child->state_number, 20);
  EXPECT_EQ(child->rect.top, before.top);
  EXPECT_EQ(child->rect.left, before.left);
  EXPECT_EQ(move_state_to_score_card(source, s, p, c), 60);
  EXPECT_EQ(move_score_card_to_state(p, c, source, s), kSourceHeight + 60);
  EXPECT_EQ(child->rect.top, before.top) << "a second round trip lands in the same place";
  // Without a source palette the move reports a height of 0. The object is in the state at this
  // point, after the round trip above.
  EXPECT_EQ(move_state_to_score_card(nullptr, s, p, c), 0);
  // Back into the card so that the card frees it at the end.
  move_state_to_score_card(source, s, p, c);
}

// Disposing of a palette must compare the table slot with the palette itself before clearing it.
// Going by number alone would drop whichever palette has taken slot 6 in the meantime.
TEST_F(ScoreCardPalettes, DisposalClearsOnlyItsOwnSlot) {
  add_state(2, 30);
  const score_card_element_descriptor list[] = {card(2)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  palette* other = add(10, 10, 50, 50, 40);
  CPaletteMgr::SetAt(6, other);  // the slot now holds another palette
  DisposePalette(p);
  EXPECT_EQ(CPaletteMgr::GetAt(6), other);
  // Cards outlive the palette that shows them: the table still finds card 2, with its palette
  // pointer cleared so that it does not point at the disposed palette.
  EXPECT_EQ(find_score_card(2)->palette, nullptr) << "the card stays in the table, of no palette";

  palette* q = create_empty_score_card_palette({100, 100, 210, 120});
  ASSERT_NE(q, nullptr);
  // Copied before the disposal, so that the slot can be looked up afterwards without reading q.
  const short number = q->index;
  EXPECT_GE(number, CPaletteMgr::kFixedPalettes);
  EXPECT_TRUE(q->window->visible());
  DisposePalette(q);
  EXPECT_EQ(CPaletteMgr::GetAt(number), nullptr);
  // Null is an accepted argument; the check is simply that the call returns.
  DisposePalette(nullptr);
}

// Slot 6 is filled by hand first, so the search has to step over it: the two new palettes get 7
// and then 8. The second one also shows that the first has really taken its slot.
TEST_F(ScoreCardPalettes, EmptyPalettesTakeTheFirstFreeNumberFromSix) {
  palette* fixed = add(0, 0, 10, 10, 6);
  (void)fixed;
  palette* a = create_empty_score_card_palette({100, 100, 210, 120});
  palette* b = create_empty_score_card_palette({100, 300, 210, 120});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->index, 7);
  EXPECT_EQ(b->index, 8);
  EXPECT_EQ(a->alt_height, 160);
}

}  // namespace

namespace {

using namespace palettes;

// The standard cards' states come from one table; palette 4 holds them without a window.
class StandardCards : public FloatingPalettes {
 protected:
  // Palettes of cards go first, while what the base class set up is still there; the base TearDown
  // runs last.
  void TearDown() override {
    dispose_palettes_of_cards();
    FloatingPalettes::TearDown();
  }
};

// Goes from the table of standard cards to a real control: the states are built, card 30 is taken
// into palette 6, and its first child must be the opacity slider, now belonging to that palette.
TEST_F(StandardCards, TheLayersCardHoldsItsOpacitySlider) {
  palette* source = build_standard_card_states();
  ASSERT_NE(source, nullptr);
  // Null here means that the states already exist, not that building failed. A caller that may run
  // second has to ignore the result.
  EXPECT_EQ(build_standard_card_states(), nullptr) << "made once";
  EXPECT_EQ(source->window, nullptr);
  score_card_element_descriptor d;
  d.card_number = 30;
  d.open = true;
  const score_card_element_descriptor list[] = {d};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  score_card_object* layers = find_score_card(30);
  ASSERT_NE(layers, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(layers->name + 1), layers->name[0]), "Layers");
  // The first row of kStandardCards describes card 30, so its body height is the one expected
  // here.
  EXPECT_EQ(layers->open_height, kStandardCards[0].body);
  ASSERT_FALSE(layers->children.Empty());
  // The cast gives null if the first child is of another class, so this also fixes the order of
  // the children: the slider comes first.
  auto* slider = dynamic_cast<slider_object*>(static_cast<palette_obj*>(layers->children.Begin()));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->palette, p);
  // The value is 16.16 fixed point, in which 1.0 is 1 << 16 = 65536.
  EXPECT_EQ(slider->maximum, 1 << 16) << "opacity runs from 0 to 1";
  EXPECT_EQ(slider->rect.top, layers->rect.bottom + 8) << "in the open card's body";
}

}  // namespace

namespace {

using namespace palettes;

// A standard card's controls made when the card is first needed end up as those made with palette
// 4: placed, resized and shown the same, holding what their update categories were sent before.
class CardsMadeOnDemand : public FloatingPalettes {
 protected:
  // The on-demand switch is shared by the whole program, so it is put back to false here;
  // otherwise later tests would build their cards without controls. The cards go before the switch
  // changes.
  void TearDown() override {
    dispose_palettes_of_cards();
    set_card_controls_on_demand(false);
    FloatingPalettes::TearDown();
  }

  // The categories that list an object of the card, in order.
  static std::vector<short> categories_of(const score_card_object* card) {
    std::vector<short> out;
    // Categories are visited in rising order, so comparing with the last one pushed is enough to
    // avoid duplicates. Two objects of the card in category 5 add 5 once. Empty entries of the
    // table are skipped.
    for (short c = 0; c < kUpdateCategoryCount; ++c)
      for (const palette_obj* o : palettes_state.update_table[std::size_t(c)])
        if (o && o->score_card == card && (out.empty() || out.back() != c)) out.push_back(c);
    return out;
  }

  static std::string rect_text(const Rect& r) {
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right);
  }

  // What a user could tell apart of each child: where it is, whether it shows, its value and greying.
  static std::string children_text(const score_card_object* card) {
    std::string out;
    // The queue is circular and its head is no object: the walk starts after the head and ends on
    // coming back to it, so a card without children gives an empty text.
    for (const TQueue* q = card->children.next; q != &card->children; q = q->next) {
      auto* o = static_cast<palette_obj*>(const_cast<TQueue*>(q));
      out += std::to_string(o->id) + " t" + std::to_string(o->type) + " " + rect_text(o->rect) + " " +
             rect_text(o->update_rect) + " " + rect_text(o->ro_rect) + " s" + std::to_string(o->state_number);
      // Adds a word only when a child points at another palette than its card does, so a child
      // left behind in palette 4 makes the two texts differ.
      if (o->palette != card->palette) out += " elsewhere";
      if (o->HasShort()) out += " short " + std::to_string(o->GetShort());
      if (o->HasBool()) out += std::string(" bool ") + (o->GetBool() ? "1" : "0");
      // The greyed state is read through the concrete classes, so only check boxes, pop-ups and
      // sliders write an " off" part. A new control class with its own greying needs a line here
      // to be compared.
      if (auto* box = dynamic_cast<check_box_object*>(o)) out += " off" + std::to_string(box->disabled);
      if (auto* popup = dynamic_cast<popup_object*>(o)) out += " off" + std::to_string(popup->disabled);
      if (auto* slider = dynamic_cast<slider_object*>(o))
        out += std::string(" off") + (slider->disabled ? "1" : "0");
      out += "\n";
    }
    return out;
  }

  // A hidden palette holding the open card of `number` alone, its controls made on demand or at
  // once; null when it could not be made.
  static palette* palette_of_card(short number, bool on_demand) {
    // Set before the states and the card are built, so that the whole build runs in one mode.
    set_card_controls_on_demand(on_demand);
    // The result is ignored because it is null when the states are there already. A real failure
    // shows up as a missing palette or card in the caller.
    build_standard_card_states();
    score_card_element_descriptor d;
    d.card_number = number;
    d.open = true;
    const score_card_element_descriptor list[] = {d};
    return build_new_score_card_palette(7, list);
  }

  // The card of `number` in a hidden palette of its own, resized, its categories sent values,
  // then its palette shown. The categories come from a build that made the controls at once.
  std::string shown_after_messages(short number, const std::vector<short>& categories, bool on_demand,
                                   bool& made_before_shown) {
    // The order is the point of this helper: resize, messages, then showing. With controls made on
    // demand, the first two arrive when no control exists yet, and their effect must still be
    // found in the controls made later.
    palette* p = palette_of_card(number, on_demand);
    score_card_object* card = find_score_card(number);
    // Leaves made_before_shown untouched, so the caller's starting value decides what a failed run
    // reports.
    if (!p || !card) return "no card";
    card->OnParentResize(20, 12);
    for (short c : categories) {
      update_bool_dispatcher(c, true, true);
      update_short_dispatcher(c, 2, true);
      enable_disable_objects_in_updt_cat(false, c, true);
    }
    // Only the last category is hidden, so the text can hold both shown and hidden controls. The
    // guard is needed because back() on an empty vector is undefined.
    if (!categories.empty()) show_hide_objects_in_updt_cat(false, categories.back(), true);
    // Read just before the palette is shown, since showing is what makes the controls of an
    // on-demand card.
    made_before_shown = !card->children.Empty();
    ShowHidePaletteWindow(p, true, true, false);
    // The text is built before the disposal on the next line, after which the card must not be
    // read.
    std::string text = children_text(card);
    dispose_palettes_of_cards();
    return text;
  }
};

// Each card is run twice with the same messages, once with its controls made at once and once on
// demand, and the two descriptions must match character for character.
TEST_F(CardsMadeOnDemand, MadeAtFirstShowAsWithTheState) {
  struct Case {
    short number;
    const char* what;
  };
  const Case cases[] = {
      {30, "layers: a slider, pop-ups and a list"},
      {3, "papers: sliders, a selector, a preview, check boxes"},
      {5, "patterns: radio buttons"},
      {kGeneralCard, "general: labels, check boxes and pop-ups"},
      {kMixerCard, "mixer: buttons and masked pictures"},
      {kInfoCardNumber, "info: labels of categories"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The categories the card's controls join.
    build_standard_card_states();
    score_card_element_descriptor d;
    d.card_number = c.number;
    const score_card_element_descriptor list[] = {d};
    ASSERT_NE(build_new_score_card_palette(7, list), nullptr);
    const std::vector<short> categories = categories_of(find_score_card(c.number));
    dispose_palettes_of_cards();

    // The starting values are the failing ones. If a run returns early with "no card" in both
    // modes, the two texts are equal, but made_at_once stays false and made_early stays true, and
    // the checks below fail.
    bool made_at_once = false, made_early = true;
    const std::string at_once = shown_after_messages(c.number, categories, false, made_at_once);
    const std::string on_demand = shown_after_messages(c.number, categories, true, made_early);
    EXPECT_TRUE(made_at_once);
    EXPECT_FALSE(made_early) << "nothing made while its palette is hidden";
    EXPECT_FALSE(on_demand.empty());
    EXPECT_EQ(on_demand, at_once);
  }
}

// A lookup by category must return a control even when none has been made yet, so the lookup
// itself makes the controls. It is tried on a card in a hidden palette and on one still held as a
// state of palette 4.
TEST_F(CardsMadeOnDemand, AskingACategoryMakesTheControlsThatJoinIt) {
  set_card_controls_on_demand(true);
  palette* source = build_standard_card_states();
  ASSERT_NE(source, nullptr);
  score_card_element_descriptor d;
  d.card_number = 30;
  d.open = true;
  const score_card_element_descriptor list[] = {d};
  palette* p = build_new_score_card_palette(7, list);
  ASSERT_NE(p, nullptr);
  score_card_object* layers = find_score_card(30);
  ASSERT_NE(layers, nullptr);
  EXPECT_TRUE(layers->children.Empty());
  // The open height comes from the table of standard cards and not from measuring children, since
  // there are none at this point.
  EXPECT_EQ(layers->open_height, kStandardCards[0].body) << "its height without its controls";
  const short list_category = short(NameToCategory("Floater List"));
  // A negative number means that the name is unknown; it must not go on to the lookup.
  ASSERT_GE(list_category, 0);
  // The list of a card in a hidden palette, and of a card no palette took.
  palette_obj* found = get_qdraw_rect_object(list_category);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->score_card, layers);
  EXPECT_EQ(found->palette, p);
  EXPECT_FALSE(layers->children.Empty());
  const short paper_selector = short(NameToCategory("Current Paper"));
  ASSERT_GE(paper_selector, 0);
  palette_obj* paper = get_qdraw_rect_object(paper_selector);
  ASSERT_NE(paper, nullptr);
  // Making the controls does not move them into a card: they stay with the state's palette until
  // some palette takes the card.
  EXPECT_EQ(paper->palette, source) << "still in its state of palette 4";
  EXPECT_EQ(paper->score_card, nullptr);
}

// Code that brings a card's pop-ups up to date before the card is needed leaves it unmade; made
// later, the card shows what one made at once shows, and the pop-up's choice reads the same.
class CardAsksOnDemand : public CardsMadeOnDemand {
 protected:
  // Saves the hooks before SetUp installs the program's own. As a member it is destroyed after
  // TearDown, so the installed hooks are still in place while cards and states are disposed of.
  ScopedRestore<PaletteHooks> hooks_{palette_hooks()};
  // -1 means that no file is open. TearDown runs even when SetUp fails, so it checks this before
  // closing.
  std::int16_t resources = -1;

  void SetUp() override {
    CardsMadeOnDemand::SetUp();
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file holds the pop-ups' menus";
    app::install_palette_hooks();
  }
  void TearDown() override {
    CardsMadeOnDemand::TearDown();
    dispose_standard_card_states();
    // Popup styles are kept by category and outlast a card, so the two that the test changes are
    // set back to plain. The asks for the other categories set no style.
    for (short category : {432, 451}) set_popup_style(category, kPresetPopupPlain);
    if (resources != -1) platform::ResourceStore::Instance().CloseFile(resources);
  }

  static std::string popups_text(const score_card_object* card) {
    std::string out;
    for (const TQueue* q = card->children.next; q != &card->children; q = q->next) {
      // Children that are not menu controls give null and are skipped, so the text covers pop-ups
      // only.
      auto* o = dynamic_cast<menu_control*>(static_cast<palette_obj*>(const_cast<TQueue*>(q)));
      if (!o) continue;
      out += "menu " + std::to_string(o->popup.menu_id) + " value " + std::to_string(o->popup.value);
      // A control may have no menu. Item numbers run from 1 up to and including itemCount().
      if (o->popup.menu)
        for (short i = 1; i <= o->popup.menu->itemCount(); ++i)
          out += " [" + o->popup.menu->item(i)->text + "]";
      out += "\n";
    }
    return out;
  }

  // made_before_shown starts as true so that a run that returns early, without a card, fails the
  // on-demand check and does not pass unnoticed.
  struct Shown {
    bool made_before_shown = true;
    short selection_before = -2, selection_after = -2;
    std::string text;
  };

  // The card holding `category`'s pop-up, in a hidden palette, asked `ask`, sent a later choice,
  // then shown.
  // The pop-up's menu is the program's one, emptied first: what a run leaves there is not seen by
  // the next.
  Shown shown_after_ask(short number, short category, void (*ask)(short), bool on_demand, short menu_id) {
    Shown shown;
    // Items are removed from the last one down, so the number passed is valid on each turn and the
    // loop ends when the count reaches 0.
    if (platform::Menu* menu = platform::MenuList::instance().find(menu_id))
      while (menu->itemCount() > 0) menu->removeItem(menu->itemCount());
    palette* p = palette_of_card(number, on_demand);
    score_card_object* card = find_score_card(number);
    if (!p || !card) return shown;
    ask(category);
    update_short_dispatcher(category, 1, false);
    // Read before the selection is asked for, so that it tells of the ask and the message alone.
    shown.made_before_shown = !card->children.Empty();
    shown.selection_before = get_cur_menu_selection(category);
    ShowHidePaletteWindow(p, true, true, false);
    shown.selection_after = get_cur_menu_selection(category);
    shown.text = children_text(card) + popups_text(card);
    // Cards and states both go, because the states are made only once: the next run has to build
    // them again under its own on-demand setting.
    dispose_palettes_of_cards();
    dispose_standard_card_states();
    return shown;
  }
};

TEST_F(CardAsksOnDemand, PopUpsBroughtUpToDateWaitForTheirCard) {
  struct Case {
    const char* what;
    short category;
    // A plain function pointer, which only lambdas without captures convert to. That is why the
    // category is passed in as an argument.
    void (*ask)(short category);
  };
  const Case cases[] = {
      {"the brush method's pop-ups", kSubmethodCategory, [](short) { total_method_update(); }},
      {"underpainting styles", 432,
       [](short c) {
         // The style is set before the menu is built, so the build runs with this category's style
         // in place.
         set_popup_style(c, kPresetPopupFirstNone);
         build_preset_popup_menu(c, platform::fourCharCode("UPPS"), "");
       }},
      {"golden grid presets", 451,
       [](short c) {
         set_popup_style(c, kPresetPopupFirstOther);
         build_preset_popup_menu(c, platform::fourCharCode("GGPS"), "");
       }},
      {"layout grid presets", 465,
       [](short c) { build_preset_popup_menu(c, platform::fourCharCode("LGPS"), ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The card whose controls join the category.
    set_card_controls_on_demand(false);
    build_standard_card_states();
    // This first build only finds out which card and which menu belong to the category. No palette
    // has taken the card, so the control still hangs on its state, and the state's number is the
    // card's number.
    palette_obj* found = get_popup_object(c.category);
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->state, nullptr);
    const short number = found->state->number;
    auto* control = dynamic_cast<menu_control*>(found);
    ASSERT_NE(control, nullptr);
    // Both numbers are copied out before the states are disposed of; found and control must not be
    // used after that.
    const short menu_id = control->popup.menu_id;
    dispose_standard_card_states();

    const Shown at_once = shown_after_ask(number, c.category, c.ask, false, menu_id);
    const Shown on_demand = shown_after_ask(number, c.category, c.ask, true, menu_id);
    EXPECT_TRUE(at_once.made_before_shown);
    EXPECT_FALSE(on_demand.made_before_shown) << "the ask makes nothing while the palette is hidden";
    // Guards the comparison below, which two texts without any pop-up would also pass.
    EXPECT_NE(on_demand.text.find("menu "), std::string::npos);
    EXPECT_EQ(on_demand.text, at_once.text);
    // The selection must read the same while the on-demand card still has no pop-up, so the choice
    // sent earlier has to be found without the control.
    EXPECT_EQ(on_demand.selection_before, at_once.selection_before);
    EXPECT_EQ(on_demand.selection_after, at_once.selection_after);
  }
}

}  // namespace
