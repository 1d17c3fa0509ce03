// Events as the back ends deliver them, built in one place for every test program.
#pragma once

#include <cstdint>

#include "platform/base/Event.h"

namespace testevents {

// A key event: keyCode is a platform Key or a character key's character; character is what was
// typed (0 when nothing was).
inline platform::Event Key(std::uint32_t keyCode, std::uint16_t modifiers = 0, char32_t character = 0,
                           platform::EventType type = platform::EventType::KeyDown) {
  platform::Event e;
  e.type = type;
  e.keyCode = keyCode;
  e.modifiers = modifiers;
  e.character = character;
  return e;
}

// The program coming to the front (true) or going to the background (false).
inline platform::Event Activation(bool active) {
  platform::Event e;
  e.type = platform::EventType::Activate;
  e.active = active;
  return e;
}

}  // namespace testevents
