// Score-card palettes: palettes whose objects are score cards. Building one from descriptors,
// making an empty one, adding cards (the card table finds a card by number, so a number already
// made moves its card), moving a state's objects into a card and back, handing a palette's
// objects to another window, and disposing of a palette.
#pragma once

#include <cstdint>
#include <span>

#include "palettes/PaletteRecords.h"
#include "palettes/scorecards/ScoreCards.h"

namespace palettes {

class scroll_bar_object;

// Card numbers 1 to 45 are the standard cards (each from the state of that number of palette 4).
constexpr short kStandardCardSource = 4;
constexpr short kLastStandardCard = 45;
constexpr short kCardTitleHeight = 17;
// The standard width of a card.
constexpr short kCardWidth = 200;

enum SectionType : short { kSectionCustom = 1, kSectionResizable = 2, kSectionFixed = 3 };
SectionType GetSectionType(short card_number);
bool IsSectionResizable(short card_number);

// One card of a palette to build.
struct score_card_element_descriptor {
  short source_palette = kStandardCardSource;
  short card_number = 0;
  short tag = -1;
  short menu_id = kNoMenu;
  char category[64] = {};
  bool open = false;
  bool shown = true;
  short height = 0;
};

score_card_object* find_score_card(short number);

// Builds palette `number` with a card for each descriptor that names an existing state; placed
// where the saved layout put it, else at 0, 0 and sized to its cards. Null when it cannot be made.
palette* build_new_score_card_palette(short number,
                                      std::span<const score_card_element_descriptor> descriptors);
// A palette of cards with no card yet, its window shown at `rect` (global content); null when it
// cannot be made.
palette* create_empty_score_card_palette(const platform::Rect& rect);
// Adds card `card_number` to the palette at the running `y` (a card already made moves).
void add_score_card(palette* p, short source_palette, short card_number, short tag, const char* category,
                    short menu_id, bool open, bool shown, short height, short& y);
// Both answer the new height; 0 with a null argument.
short move_state_to_score_card(palette* source, palette_state* state, palette* p, score_card_object* card);
short move_score_card_to_state(palette* p, score_card_object* card, palette* target, palette_state* state);
// The palette shows in `window` from now on; its objects move by `offset` (h, v).
void set_palette_window_and_translate(palette* p, platform::Window* window, platform::Point offset);
void handle_window_changed(palette_obj* object, platform::Window* window);
// The first scroll-bar object of the base state, or null.
scroll_bar_object* score_card_get_main_scroll_bar(palette* p);
// Hides and disposes of the window and its window object, clears the palette's table slot when it
// holds this palette, unlinks the palette and frees it with its own objects (its scroll bar and
// any object that is not a card; cards stay in the card table).
void DisposePalette(palette* p);
// Frees every card of the card table with the objects it holds (at quit, and in tests).
void dispose_all_score_cards();
// At quit: every palette of cards, every card, and the states of the standard cards.
void dispose_palettes_of_cards();

}  // namespace palettes
