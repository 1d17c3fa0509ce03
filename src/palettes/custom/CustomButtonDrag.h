// A custom palette's buttons move with the shift key held: dropped inside their card they take
// the free grid cell under the pointer (or the first free one to its right), dropped outside
// they vanish with a poof.
#pragma once

#include "base/Event.h"

namespace palettes {

class palette_obj;

// The button carries a custom-palette command, sits in a card and the shift key is held.
bool is_custom_button_drag(const palette_obj& button, const platform::Event& event);

enum class CustomDragEnd {
  Click,    // released within the slop: the press goes on as a click
  Moved,    // dropped in its card, or back where it was
  Removed,  // dropped outside its card: the button is destroyed
};
// Follows the shift-drag of `button` pressed at `event.where` (content coordinates). After
// Removed the button no longer exists.
CustomDragEnd drag_custom_button(palette_obj* button, const platform::Event& event);

}  // namespace palettes
