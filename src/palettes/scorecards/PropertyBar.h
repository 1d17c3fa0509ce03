// The property bar (palette 3): a floating palette whose states hold the settings of the tools
// that have some, each state read from its resource text (PaletteStateText.h). Picking a tool
// shows its state; a tool without one hides the bar. Whether the user wants the bar (the Window
// menu's toggle) is kept apart: a bar without a state never shows, empty, for it.
#pragma once

#include <string>
#include <string_view>

#include "base/Geometry.h"
#include "palettes/PaletteRecords.h"

namespace palettes {

inline constexpr short kPropertyBarPalette = 3;

// Makes palette 3 with its window, hidden, its content's top left at `where` (global); the bar
// that exists already is answered. Null without a screen.
palette* build_property_bar(platform::Point where);
// Adds a state read from `text` to the bar. False with `error`, the bar unchanged, when there is no
// bar, the text cannot be read or the bar has a state of that number already.
bool add_property_bar_state(std::string_view text, std::string& error);
// The bar takes the state of that number and, unless the user hid it, shows and comes forward;
// with no such state it has none and hides, the user's choice kept for the next tool with one.
void show_property_bar_state(short number);
// Whether the bar has a state to show (a tool with settings is current).
bool property_bar_has_state();
// Selects button `position` of the first radio-button group of the bar's state `number`; it is
// drawn anew when the bar shows that state. False when there is no bar, no such state, no group
// or no button of that position.
bool select_property_bar_button(short number, short position);
// At quit: the bar with its states and window.
void dispose_property_bar();

}  // namespace palettes
