// Laying out the cards of a score-card palette and fitting its window to them, scrolling the
// stack by its scroll bar or by hand, reordering cards by dragging (also into other palettes or
// out into a new one), saving and restoring the cards of a layout, and the show and hide commands
// of the cards with their menu items.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Event.h"
#include "palettes/layouts/PaletteLayoutData.h"
#include "palettes/PaletteRecords.h"
#include "palettes/scorecards/ScoreCards.h"

namespace palettes {

// min 0; total: the shown cards' heights (17, plus the open height of an open card), less 1 with
// flag 0x10; offset: the scroll offset; view: the content height. Nothing for a null palette.
void score_card_list_metrics(const palette* p, short& min, short& total, short& offset, short& view);
// The metrics procedure of the "Palette Scroll" kind.
void scr_scroll_palette(palette_obj* scroll_bar, short* min, short* total, short* offset, short* view);
// False when the palette holds no card at all; true otherwise and for a null palette.
bool score_card_synch(palette* p, bool lay_out, bool show_window);
// How far the content may grow up and down on its screen past the palettes above and below in its
// column; `room` down to the screen's bottom alone.
void score_card_get_max_grow(const palette* p, short& up, short& down, short& room);
// Fits the window to its cards (growing down, then for a given card that does not fit up as well).
void score_card_auto_resize(palette* p, score_card_object* card, bool unlimited);
void score_card_close_all(palette* p);
void score_card_open_all(palette* p);

void score_card_set_scroll_translate(palette* p, short offset);
void score_card_new_scroll_offset(palette* p, short offset);
void score_card_redo_scroll_bar(palette* p, bool clamp);
// The hit procedure of the "Palette Scroll" kind: arrows 10, pages 20, the thumb to its value.
void score_card_scroll_hit(palette_obj* scroll_bar, const platform::Event* event);
// Scrolling the stack by dragging with the hand; `event.where` local.
void score_card_hand(palette* p, const platform::Event& event);

// Dragging a card by its title bar to another place, another palette or away from every palette.
void score_card_reorder(palette* p, score_card_object* card, const platform::Event& event);
// The card next to which a card dragged to `global` would drop, and whether before it.
score_card_object* find_drag_track_score_card(platform::Point global, const score_card_object* dragged,
                                              bool& before);
// Exclusive-or line along the top (before) or bottom of the card's update rectangle.
void DrawXORLine(score_card_object* card, bool before);

// The cards of the palette as a layout keeps them, and placing them back.
std::vector<SavedCard> score_card_save_state(const palette* p);
void score_card_restore_layout(palette* p, const std::vector<SavedCard>* records);

// The standard cards by menu category: position p is category 126 + p. The Source Image card
// (category 168) takes number 29, which no other card has.
constexpr short kFirstCardCategory = 126;
constexpr short kLastCardCategory = 168;
inline constexpr short arMenuCmdMap[] = {1,  2,  9,  8,  24, 12, 13, 25, 14, 19, 18, 20, 17, 22, 26,
                                         28, 23, 21, 27, 38, 39, 10, 11, 43, 30, 31, 36, 37, 3,  4,
                                         5,  6,  34, 33, 35, 32, 40, 41, -1, 42, 44, 45, 29};
static_assert(std::size(arMenuCmdMap) == kLastCardCategory - kFirstCardCategory + 1);

void ShowHideScoreCard(score_card_object* card, bool show, bool open);
void ToggleScoreCard(short number);
void ShowHideScoreCardByIndex(short number, bool show, bool open);
// Shows card `number`, open; a card that lives in no palette yet gets a palette of its own, with
// palette menu `menu`, fitted to the card near the screen's right edge.
void ShowScoreCardInOwnPalette(short number, short menu);
void score_card_update_menu(short number);
void score_card_palette_update_menu(palette* p);
void score_card_update_all_menus();
// The menu text of categories 126 to 168 (string 2 × category − 251 of section "402", or the next
// one while the card shows); false, `text` untouched, for other categories.
bool reset_show_hide_score_card(short category, std::string& text);
// Whether the card of a menu category shows in a visible palette.
bool score_card_category_visible(short category);

// Fills the named-procedure slots of the score-card scroll bar.
void install_score_card_procedures();

}  // namespace palettes
