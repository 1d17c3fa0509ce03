// The slider and pop-up records of the legacy palettes as the layer controls use them (the
// records themselves are the picture model's, which points them at its values).
#pragma once

#include <memory>

#include "picture/hooks/PaletteHooks.h"

namespace platform {
class Menu;
class Window;
}  // namespace platform
namespace Vonti::Tessary::Framework::String {
class Table;
}

namespace palettes {

// The value the slider's pointer names, clamped into its range; 0 without a pointer.
long slider_value(slider const& s);
// Stores a value clamped into the slider's range through its pointer; false without one.
bool set_slider_value(slider& s, long value);

// Checks item `value` of the pop-up's menu and clears every other check; `flag` is kept for
// callers that redraw the pop-up themselves.
void recheck_popup(popup_record* popup, bool flag);

// Sets the record up for a window: the menu given (not owned) or, without one, menu `menu_id` of
// the program's menus, the current item `value`, active, its check mark shown.
void popup_install(popup_record* popup, platform::Window* window, short menu_id, platform::Menu* menu,
                   short value);
// Shows the menu at the box with the current item under the pointer and follows the pointer; when
// another item is chosen it is checked and stored, the box invalidated: true. False otherwise,
// and for an inactive record or one without a menu or window.
bool popup_respond(popup_record* popup);

// Pop-up menu `id` from the menu texts: section "Menu<id>" holds its "Title" and items "1", "2"
// and on, up to the first number missing. Null when the section has no item 1.
std::unique_ptr<platform::Menu> load_popup_menu(short id,
                                                Vonti::Tessary::Framework::String::Table const& texts);
// Lists pop-up menu `number` of the menu texts where a pop-up naming that number finds it: under
// the program's id for a legacy number (GetMenuIDFromMap), so that a menu-bar menu that took the
// number keeps it. The menu listed under that id (listed before when a menu of its title holds
// it); null when the texts have no such menu, or when another menu holds the id (that menu stays,
// and the clash is logged).
platform::Menu* list_popup_menu(short number, Vonti::Tessary::Framework::String::Table const& texts);

}  // namespace palettes
