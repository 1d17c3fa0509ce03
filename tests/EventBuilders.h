// Events as the back ends deliver them, built in one place for every test program.
#pragma once

#include <cstdint>

#include "base/Event.h"
#include "base/EventQueue.h"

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

// A press at `from` released at `to`: queues the move and the release that tracking will read, and
// gives the mouse-down to dispatch.
inline platform::Event PressQueuingRelease(platform::EventQueue& queue, platform::Point from,
                                           platform::Point to) {
  platform::Event move;
  move.type = platform::EventType::MouseMoved;
  move.where = to;
  platform::Event up;
  up.type = platform::EventType::MouseUp;
  up.where = to;
  queue.post(move);
  queue.post(up);
  platform::Event down;
  down.type = platform::EventType::MouseDown;
  down.where = from;
  return down;
}

}  // namespace testevents
