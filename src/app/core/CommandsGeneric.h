#pragma once
// The command functions every part of the program shares: the default update
// function and the shortcut shown on a menu item.

#include <cstdint>
#include <span>
#include <string>

#include "app/commands/CommandsTypes.h"
#include "platform/menus/Menu.h"

// Enables the item the parameters name, or disables it while the menus are in
// the modal state; with `flag` false it changes nothing.
void CMDGenericUpdate(const CMDUpdateParams& params);
// The same, then with `flag` set and outside the modal state enables the item only
// when `enabled` holds.
void CMDUpdateEnabledWhen(const CMDUpdateParams& params, bool enabled);

struct KeyGlyph {
  std::uint16_t key;  // virtual key code << 8 | character code
  const char* name;
  std::uint8_t glyph;
};
std::span<const KeyGlyph> key_glyphs();

// Shows the shortcut `key` (character in the low byte, virtual key code in the
// next; higher bits ignored) on a menu item: a plain character becomes the
// item's command character in upper case and clears the glyph; a special key
// sets only the glyph; any other key changes nothing.
void SetMenuCmdGlyph(platform::MenuRef menu, short item, long key);

// Called by update functions after they change an item's text; the shortcut
// shown stays as it is.
void update_menu_sck(platform::MenuRef menu, short item, const std::string& key);
