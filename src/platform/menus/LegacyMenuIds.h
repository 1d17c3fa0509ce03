// Menus that stored palettes and scripts name by legacy numbers: the program lists them under
// ids of its own, clear of the menu bar's menus, which take their ids from 100 as they are built.
#pragma once

namespace platform {

// The program's id of a legacy menu number: the first pair of the fixed table whose legacy
// number it is; a number the table does not hold stays as it is.
short current_menu_id(short legacy);

}  // namespace platform
