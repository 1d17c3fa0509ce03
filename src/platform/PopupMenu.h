#pragma once
// A pop-up menu: a window in front of every other that lists a menu's items, follows the pointer
// (the item under it is highlighted) and gives the item the button was released over.

#include "base/Geometry.h"
#include "platform/Backend.h"
#include "platform/Menu.h"

namespace platform {

constexpr int kPopupItemHeight = 18;

// Where the menu's window goes: its top left at `topLeft` (screen), or, with `itemUnderPointer`
// above 0, moved up so that item lies at `topLeft`'s height. Kept on the screen.
Rect popupMenuBounds(const Screen& screen, const Menu& menu, Point topLeft, short itemUnderPointer);
// The item of a window with those bounds under a screen point; 0 outside, for a disabled item
// and past the last one.
short popupItemAt(const Rect& bounds, const Menu& menu, Point screenPoint);
// Draws the menu into its window's surface with `highlighted` marked (0: none).
void drawPopupMenu(Window& window, const Menu& menu, short highlighted);

// Shows the menu, tracks the pointer until the button is released and closes the window; the
// item released over, or 0. The press is under way: `start` is where it is (screen).
short popUpMenuSelect(Backend& backend, const Menu& menu, Point topLeft, short itemUnderPointer, Point start);

}  // namespace platform
