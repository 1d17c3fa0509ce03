// The slider and pop-up records of the legacy palettes as the layer controls use them (the
// records themselves are the picture model's, which points them at its values).
#pragma once

#include <memory>

#include "picture/hooks/PaletteHooks.h"

namespace platform {
class Menu;
}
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

// Pop-up menu `id` from the menu texts: section "Menu<id>" holds its "Title" and items "1", "2"
// and on, up to the first number missing. Null when the section has no item 1.
std::unique_ptr<platform::Menu> load_popup_menu(short id,
                                                Vonti::Tessary::Framework::String::Table const& texts);

}  // namespace palettes
