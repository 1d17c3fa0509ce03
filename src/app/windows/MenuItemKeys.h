#pragma once
// What a menu item shows of its shortcut: the item's key (a character, or a special key shown as a
// glyph) and modifiers as the shortcut key code, read with the key names ("Ctrl+Shift+S", "F5").

#include <cstdint>
#include <string>

#include "platform/menus/Menu.h"

// The shortcut key code of the item's key; 0 when it has none.
std::uint32_t MenuItemKeyCode(const platform::MenuItem& item);
std::string MenuItemKeyText(const platform::MenuItem& item);
