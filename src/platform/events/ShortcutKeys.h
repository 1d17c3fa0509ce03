// The keys of keyboard shortcuts. A shortcut's key code is 32 bits: the character of the key
// without modifiers in bits 0-7; the key's virtual key code in bits 8-15 unless the character is
// printable (0x21-0x7E); and the modifiers held: command 0x01000000, shift 0x02000000, option
// 0x08000000, control 0x10000000. Here Ctrl is the command modifier, Alt the option modifier and
// the Super (logo) key the control modifier. The special keys have one table, with the names the
// key tables call them by.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

constexpr std::uint32_t kShortcutCommand = 0x01000000;
constexpr std::uint32_t kShortcutShift = 0x02000000;
constexpr std::uint32_t kShortcutOption = 0x08000000;
constexpr std::uint32_t kShortcutControl = 0x10000000;

// Keys known by their place rather than their character: the top row's 1, 2 and 3 keys under a
// layout that gives them no digit arrive with the key code kKeyPlace + their virtual key code.
constexpr std::uint32_t kKeyPlace = 0x2000;
constexpr std::uint8_t kVirtualKeyTopRow1 = 18, kVirtualKeyTopRow2 = 19, kVirtualKeyTopRow3 = 20;
constexpr std::uint32_t PlaceKey(std::uint8_t virtualKey) { return kKeyPlace | virtualKey; }

struct SpecialKey {
  std::uint32_t key;        // the platform's Key, or kKeyNone for a key it does not have
  const char* name;         // as the key tables name it ("VK_F1")
  std::uint8_t virtualKey;  // the key's virtual key code
  std::uint8_t character;   // the character code it gives
};

// Every special key, in the order the key tables list them.
std::span<const SpecialKey> SpecialKeys();
// The special key of a platform Key (or of the space bar); null for any other key.
const SpecialKey* FindSpecialKey(std::uint32_t key);

// The key message of a key: virtual key code << 8 | character for a special key, and for a key
// known by its place (with the character typed, 0 beyond one byte); the character for a character
// key (below 0x100), else 0.
std::uint32_t KeyMessage(std::uint32_t keyCode, char32_t character);
// The shortcut key code of a key with modifiers (Modifier bits; Caps Lock is left out).
std::uint32_t ShortcutKeyCode(std::uint32_t keyCode, std::uint16_t modifiers);

}  // namespace platform
