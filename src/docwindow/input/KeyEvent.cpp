/*
 * Fills a KeyEvent from a platform event; the message takes the key and character, the shortcut
 * code the key and modifiers.
 */
#include "docwindow/input/KeyEvent.h"

#include "base/Event.h"
#include "platform/events/ShortcutKeys.h"

KeyEvent::KeyEvent(const platform::Event& event)
    : modifiers(event.modifiers),
      message(platform::KeyMessage(event.keyCode, event.character)),
      is_auto_key(event.type == platform::EventType::AutoKey),
      key_code(platform::ShortcutKeyCode(event.keyCode, event.modifiers)) {}
