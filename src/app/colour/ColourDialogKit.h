// What the colour-management dialogs share: their one keyboard rule (Return and Enter confirm,
// item 1; Escape and Command-period cancel, item 2) and private copies of their menus.
#pragma once

#include <memory>

#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"

// For a key-down or auto-key event: sets `item` and answers true when the key confirms or
// cancels; false (and `item` untouched) for any other event.
bool ImplicitKeyboardEvent(platform::Event const& event, int& item);

// The modal filter of those dialogs: the rule above, then the dialog's own handling.
platform::ModalFilter ImplicitKeyboardFilter();

// Menu `id` of the resources as a menu of the caller's own, which it may fill and change without
// touching the stored one; null when the resource is missing or damaged.
std::unique_ptr<platform::Menu> MenuResourceCopy(short id);
