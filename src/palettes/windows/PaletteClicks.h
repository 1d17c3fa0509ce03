// How a mouse-down in a palette reaches its objects, and the one palette object that holds the
// keyboard focus.
#pragma once

#include <string>

#include "base/Event.h"
#include "palettes/PaletteRecords.h"

namespace palettes {

class palette_obj;

// Side of the grow box and width of the score-card scroll bar.
constexpr short kPaletteScrollBarSize = 15;

// `event.where` is local to the palette's content. The grow box takes its clicks first; then the
// base state's objects and the current state's, topmost first, until one takes the click. A click
// none takes ends the focus; in a score-card palette it then drags the cards by hand.
void palette_mouse_down(palette* p, const platform::Event& event);
// The answer of the topmost clickable base-state object under the point; false when none.
bool check_handles_option_key(palette* p, const platform::Event& event);

void set_obj_with_focus(palette_obj* object);
palette_obj* get_obj_with_focus();
// Ends the focus: the object gives up its editing and is redrawn; the focus is cleared.
void deactivate_obj_with_focus();
// A key for the object with the focus, a field of a palette that shows: true when it took the key.
// Keys with Control stay the menus' shortcuts.
bool key_to_obj_with_focus(const platform::Event& event);
// A press in `window`, which is not the focused object's palette: a field being typed into
// commits, as when another object takes the focus; a field only showing its caret gives it up.
void end_focus_for_press_in(const platform::Window* window);
// The name of the object's named procedure; empty for objects without one.
std::string get_object_function(const palette_obj* object);

}  // namespace palettes
