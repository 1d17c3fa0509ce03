/*
 * Turns a menu item's key and modifier flags into one shortcut key code, and that code into text
 * through KeyWords.
 */
#include "app/windows/MenuItemKeys.h"

#include <cctype>

#include "app/core/CommandsGeneric.h"
#include "app/core/ShortcutTexts.h"
#include "platform/menus/PopupMenu.h"
#include "platform/events/ShortcutKeys.h"

std::uint32_t MenuItemKeyCode(const platform::MenuItem& item) {
  std::uint32_t key = 0;
  // A glyph takes precedence: one missing from the table gives 0, without falling back to the
  // command character.
  if (item.keyGlyph != 0) {
    for (const KeyGlyph& g : key_glyphs())
      if (g.glyph == item.keyGlyph) key = g.key;
  } else if (item.commandChar != 0 && item.commandChar != platform::kSubmenuCommand) {
    // Lower case makes 'S' and 's' the same key; Shift counts only through its modifier flag.
    key = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(item.commandChar)));
  }
  if (key == 0) return 0;
  const std::uint8_t m = item.shortcutModifiers;
  // The Command flag is inverted in menu items, so modifiers of 0 mean Command plus the key.
  if (!(m & platform::kMenuNoCommandModifier)) key |= platform::kShortcutCommand;
  if (m & platform::kMenuShiftModifier) key |= platform::kShortcutShift;
  if (m & platform::kMenuOptionModifier) key |= platform::kShortcutOption;
  if (m & platform::kMenuControlModifier) key |= platform::kShortcutControl;
  return key;
}

std::string MenuItemKeyText(const platform::MenuItem& item) {
  const std::uint32_t key = MenuItemKeyCode(item);
  return key ? KeyWords(key) : std::string();
}
