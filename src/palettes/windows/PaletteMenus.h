// Menus that palette controls pop up (pop-ups, picture menus, the palette menu bar, score-card
// menu arrows) and what becomes of the item chosen: the program's menu handler runs it, unless a
// menu is being torn off or the function keys customised, when it is handed back instead.
#pragma once

#include "platform/menus/PopupMenu.h"

namespace palettes {

struct palette;
class palette_obj;

bool tearing_off_menu();
bool customizing_keys();
// Either of the two: menu choices are handed back rather than run.
inline bool capturing_menu_choices() { return tearing_off_menu() || customizing_keys(); }

// Pops `menu` up with its top-left corner at content point (h, v) of the palette's window, item
// `under` under the pointer (0: none), its items written at `text_size`; the item chosen, or 0.
// The menus of a score card's arrow and of the palette menu bar are written small.
short pop_up_palette_menu(const palette* p, const platform::Menu& menu, short h, short v, short under,
                          double text_size = platform::kPopupTextSize);

// A menu choice (menu id high, item low) run by the program's menu handler for `control`, the
// closed-palette marker cleared first.
void run_menu_choice(long menu_and_item, short modifiers, palette_obj* control);
// The choice handed back as the tear-off result.
void hand_back_menu_choice(long menu_and_item);

}  // namespace palettes
