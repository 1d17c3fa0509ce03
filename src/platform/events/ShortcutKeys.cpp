/*
 * Turns platform key codes into key messages and shortcut key codes through one table of special
 * keys. KeyMessage tries a key known by its place first, then the table, then the plain character;
 * ShortcutKeyCode takes that message without a typed character and adds the modifier bits.
 */
#include "platform/events/ShortcutKeys.h"

#include "base/Event.h"

namespace platform {

namespace {

constexpr SpecialKey kSpecialKeys[] = {
    {kKeyF1, "VK_F1", 122, 16},          {kKeyF2, "VK_F2", 120, 16},
    {kKeyF3, "VK_F3", 99, 16},           {kKeyF4, "VK_F4", 118, 16},
    {kKeyF5, "VK_F5", 96, 16},           {kKeyF6, "VK_F6", 97, 16},
    {kKeyF7, "VK_F7", 98, 16},           {kKeyF8, "VK_F8", 100, 16},
    {kKeyF9, "VK_F9", 101, 16},          {kKeyF10, "VK_F10", 109, 16},
    {kKeyF11, "VK_F11", 103, 16},        {kKeyF12, "VK_F12", 111, 16},
    {kKeyTab, "VK_TAB", 48, 9},          {kKeyBackspace, "VK_BACKSPACE", 51, 8},
    {kKeyInsert, "VK_INSERT", 114, 5},   {kKeyDelete, "VK_DELETE", 117, 127},
    {kKeyHome, "VK_HOME", 115, 1},       {kKeyEnd, "VK_END", 119, 4},
    {kKeyPageUp, "VK_PAGEUP", 116, 11},  {kKeyPageDown, "VK_PAGEDOWN", 121, 12},
    {kKeyArrowUp, "VK_UP", 126, 30},     {kKeyArrowDown, "VK_DOWN", 125, 31},
    {kKeyArrowLeft, "VK_LEFT", 123, 28}, {kKeyArrowRight, "VK_RIGHT", 124, 29},
    {kKeyNone, "VK_NUMLOCK", 71, 27},  // no keyboard here sends it
    {' ', "VK_SPACE", 49, 32},
};

}  // namespace

std::span<const SpecialKey> SpecialKeys() { return kSpecialKeys; }

const SpecialKey* FindSpecialKey(std::uint32_t key) {
  // The table has a row whose key is kKeyNone, so without this test an absent key would match that
  // row.
  if (key == kKeyNone) return nullptr;
  for (const SpecialKey& row : kSpecialKeys)
    if (row.key == key) return &row;
  return nullptr;
}

std::uint32_t KeyMessage(std::uint32_t keyCode, char32_t character) {
  // Key code 0x2012 (place key 18) typed as '&' (0x26) gives 0x1226.
  if ((keyCode & ~0xFFu) == kKeyPlace) return (keyCode & 0xFF) << 8 | (character < 0x100 ? character : 0);
  if (const SpecialKey* special = FindSpecialKey(keyCode))
    return std::uint32_t(special->virtualKey) << 8 | special->character;
  // Without a typed character the key code itself stands in. The space bar never gets here: its
  // table row has already given 0x3120.
  const std::uint32_t c = character ? std::uint32_t(character) : keyCode;
  return c < 0x100 ? c : 0;
}

std::uint32_t ShortcutKeyCode(std::uint32_t keyCode, std::uint16_t modifiers) {
  // The key without modifiers: the key code is the unshifted character of a character key.
  std::uint32_t code = KeyMessage(keyCode, 0);
  // Modifiers alone make no shortcut, so a key without a message stays 0. Ctrl and Shift with key
  // code 'a' (0x61) give 0x03000061.
  if (code == 0) return 0;
  if (modifiers & kControl) code |= kShortcutCommand;
  if (modifiers & kShift) code |= kShortcutShift;
  if (modifiers & kAlt) code |= kShortcutOption;
  if (modifiers & kCommand) code |= kShortcutControl;
  return code;
}

}  // namespace platform
