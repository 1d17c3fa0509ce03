#pragma once
// The key event behind a command or a key typed into a document: the
// modifier flags, the message (character code in the low byte, virtual key
// code in the next byte), whether the key is held and repeating, and the key
// code the shortcut tables know the key by (platform/events/ShortcutKeys.h).

#include <cstdint>

namespace platform {
struct Event;
}

struct KeyEvent {
  std::uint32_t modifiers = 0;
  std::uint32_t message = 0;
  bool is_auto_key = false;
  std::uint32_t key_code = 0;  // the key without modifiers, plus the modifiers' shortcut bits

  KeyEvent() = default;
  // Copies the modifiers and the key; `is_auto_key` for a held key repeating.
  explicit KeyEvent(const platform::Event& event);
};
