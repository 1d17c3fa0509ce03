#pragma once
// A pop-up menu: a window in front of every other that lists a menu's items, follows the pointer
// (the item under it is highlighted) and gives the item the button was released over. Items are
// rows of one height: a separator ("-") draws a line across its row, a disabled item is grey, a
// checked one has a check mark, a shortcut shows its text at the right and an item with a submenu
// (command character 0x1B, the submenu's id in its mark) a triangle.

#include <functional>
#include <string>

#include "base/Geometry.h"
#include "platform/backends/Backend.h"
#include "platform/menus/Menu.h"

namespace platform {

constexpr int kPopupItemHeight = 18;
// The size a pop-up menu's items are written at, in pixels: the standard one, and the small one
// of the menus that drop from palettes (the application font at 10 points). Rows keep their height.
constexpr double kPopupTextSize = 12;
constexpr double kSmallPopupTextSize = 10;
// The command character of an item that opens a submenu; the submenu's id is the item's mark.
constexpr char kSubmenuCommand = 0x1B;

bool isMenuSeparator(const MenuItem& item);
// The id of the submenu the item opens, or 0.
short submenuIdOf(const MenuItem& item);

// How an item's shortcut reads ("Ctrl+Shift+S"); empty without one. The program may name its keys
// itself (special keys by their names); by default only a character with its modifiers shows.
using MenuShortcutNamer = std::function<std::string(const MenuItem&)>;
void setMenuShortcutNamer(MenuShortcutNamer namer);
std::string menuShortcutText(const MenuItem& item);

// Where the menu's window goes: its top left at `topLeft` (screen), or, with `itemUnderPointer`
// above 0, moved up so that item lies at `topLeft`'s height. Kept on the screen. As wide as its
// widest item written at `textSize`.
Rect popupMenuBounds(const Screen& screen, const Menu& menu, Point topLeft, short itemUnderPointer,
                     double textSize = kPopupTextSize);
// The row of a window with those bounds under a screen point, enabled or not; 0 outside.
short popupRowAt(const Rect& bounds, const Menu& menu, Point screenPoint);
// The item of a window with those bounds under a screen point; 0 outside, for a disabled item
// and past the last one.
short popupItemAt(const Rect& bounds, const Menu& menu, Point screenPoint);
// Draws the menu into its window's surface with `highlighted` marked (0: none).
void drawPopupMenu(Window& window, const Menu& menu, short highlighted, double textSize = kPopupTextSize);

// Shows the menu, tracks the pointer until the button is released and closes the window; the
// item released over, or 0. The press is under way: `start` is where it is (screen).
short popUpMenuSelect(Backend& backend, const Menu& menu, Point topLeft, short itemUnderPointer, Point start,
                      double textSize = kPopupTextSize);

}  // namespace platform
