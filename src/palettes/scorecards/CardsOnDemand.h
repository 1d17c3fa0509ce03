// Standard cards whose controls are made when the card is first needed: when it first shows in
// a shown palette, is drawn, pointed at or opened there, when code asks an update category for
// one of its controls, or when its controls move to another state. Until then the messages sent
// to the update categories reach none of them; the last of each kind a category was sent is kept,
// and a control made later is handed those, in the order they were sent, as it joins.
#pragma once

#include <cstdint>

namespace palettes {

class palette_obj;
class score_card_object;
struct palette_state;

// Off unless the program turns it on (before palette 4 is made): every state's objects are made
// with the state.
void set_card_controls_on_demand(bool on);
bool card_controls_on_demand();

// A state of palette 4 made without its objects.
void note_pending_controls(palette_state* state);
bool controls_pending(const palette_state* state);
// Palette 4 goes: no state of it is waiting any more.
void forget_pending_controls();

// Makes the objects of a waiting state: into the card that took the state when there is one,
// placed, resized and shown as the card's own would be. Nothing for a state that is not waiting.
void make_pending_controls(palette_state* state);
// Makes the controls of every waiting state with one that joins `category`.
void make_controls_joining(short category);

// Whether `category` lists no control yet while some waiting state has one that joins it: asking
// the category for its control would make them.
bool category_waits(short category);
// Calls `made(category)` once the waiting controls that join `category` are made, before they are
// handed what the category was sent; at once when none waits. Once for each function.
void when_category_made(short category, void (*made)(short category));
// The last value a waiting category was sent as a short.
bool kept_short(short category, short& value);

// The kinds of message an update category is sent.
enum class CategoryMessage : std::uint8_t {
  kVoid,
  kBool,
  kShort,
  kFixed,
  kPixel,
  kText,
  kEnable,
  kShow,
  kSliderTitle,
  kSliderTip,
};
// Keeps the message while some state is waiting; `text` is length-prefixed (text messages, titles
// and tool tips).
void remember_category_message(short category, CategoryMessage kind, long value,
                               const unsigned char* text = nullptr);
// An object joined `category` (the update table tells).
void note_joined_category(short category, palette_obj* object);

}  // namespace palettes
