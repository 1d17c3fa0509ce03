#pragma once
// Events as the program's event loop receives them.

#include "base/Geometry.h"
#include "base/TabletRecords.h"
#include "base/WindowId.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class EventType : std::uint8_t {
  Null,  // nothing happened before the wait ran out
  MouseDown,
  MouseUp,
  MouseMoved,
  KeyDown,
  KeyUp,
  AutoKey,        // a held key repeating
  Update,         // `window` needs drawing
  Activate,       // `window` became active (`active`) or inactive
  Quit,           // the user or the system asks the program to quit
  OpenDocuments,  // the program is asked to open `documents` (e.g. named on the command line)
  ScreenChanged,  // the screen took a new size (the window that shows it was resized)
  AppleEvent,     // one of the program's own requests, posted to itself: `eventClass`, `eventId`
  PowerNotice,    // the system is about to sleep, or asks whether it may: `powerMessage`
  MouseWheel,     // the wheel turned `wheelNotches` whole notches (up positive) over `where`
};
constexpr int kEventTypeCount = 15;

using EventMask = std::uint32_t;
constexpr EventMask maskOf(EventType type) { return EventMask{1} << static_cast<int>(type); }
constexpr EventMask kMouseEvents =
    maskOf(EventType::MouseDown) | maskOf(EventType::MouseUp) | maskOf(EventType::MouseMoved);
constexpr EventMask kKeyEvents =
    maskOf(EventType::KeyDown) | maskOf(EventType::KeyUp) | maskOf(EventType::AutoKey);
constexpr EventMask kEveryEvent = (EventMask{1} << kEventTypeCount) - 1;

// Modifier keys held when the event happened (bit flags).
enum Modifier : std::uint16_t {
  kShift = 1 << 0,
  kControl = 1 << 1,
  kAlt = 1 << 2,
  kCommand = 1 << 3,  // the "super"/logo key
  kCapsLock = 1 << 4,
};

// Keys that have no character of their own; character keys use their
// unshifted character (lower-case letter, digit, punctuation) as key code.
enum Key : std::uint32_t {
  kKeyNone = 0,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyEscape = 27,
  kKeyDelete = 127,
  kKeySpecialBase = 0x1000,
  kKeyArrowLeft = kKeySpecialBase,
  kKeyArrowRight,
  kKeyArrowUp,
  kKeyArrowDown,
  kKeyHome,
  kKeyEnd,
  kKeyPageUp,
  kKeyPageDown,
  kKeyInsert,
  kKeyEnter,  // on the keypad
  kKeyF1,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
  kKeyF6,
  kKeyF7,
  kKeyF8,
  kKeyF9,
  kKeyF10,
  kKeyF11,
  kKeyF12,
  kKeyShift,
  kKeyControl,
  kKeyAlt,
  kKeyCommand,
  kKeyCapsLock,
};

// Buttons held, as bits of Event::buttons; a move with any held is a drag.
enum PointerButton : std::uint16_t {
  kLeftButton = 1 << 0,
  kMiddleButton = 1 << 1,
  kRightButton = 1 << 2,
};
constexpr std::uint16_t buttonBit(int button) {
  return button >= 1 && button <= 16 ? std::uint16_t(1u << (button - 1)) : std::uint16_t(0);
}

enum class PointerSource : std::uint8_t { Mouse, Pen, Touch };

// What a pen adds to a pointer event; a mouse presses at full pressure, upright.
// Under X11 the SDL backend reads pens through XInput (XInputPens.h); elsewhere a pen is the mouse.
struct PenState {
  float pressure = 1.0f;  // 0 .. 1
  float tiltX = 0.0f;     // -1 .. 1, leaning right is positive
  float tiltY = 0.0f;     // -1 .. 1, leaning towards the user is positive
  float rotation = 0.0f;  // degrees, 0 .. 360
  PointerSource source = PointerSource::Mouse;
};

struct Event {
  EventType type = EventType::Null;
  std::uint64_t when = 0;  // ticks, set when the event is queued
  Point where;             // screen pixels (pointer events; last known elsewhere)
  std::uint16_t modifiers = 0;
  int button = 0;                     // pointer events: 1 left, 2 middle, 3 right
  std::uint16_t buttons = 0;          // pointer events: the buttons held after it, PointerButton bits
  std::uint32_t keyCode = 0;          // key events: a Key or a character key's character
  char32_t character = 0;             // key events: the character typed, 0 if none
  PenState pen;                       // pointer events
  std::optional<TabletPoint> tablet;  // pointer events that a tablet reported
  WindowId window = 0;                // update and activate events; 0 in an activate event: the whole program
  bool active = false;                // activate events
  bool unattended = false;            // quit events: nobody is there to answer (a termination signal)
  std::vector<std::string> documents;  // open-documents events: the paths to open
  bool dropped = false;                // open-documents events: dragged onto the screen, let go at `where`
  std::uint32_t eventClass = 0;        // the program's own requests: four-character class and id
  std::uint32_t eventId = 0;
  std::optional<std::vector<std::uint8_t>> parameter;  // their direct parameter, when they have one
  std::uint32_t powerMessage = 0;                      // power notices: kPowerCanSleep or kPowerWillSleep
  int wheelNotches = 0;                                // wheel events: up positive; horizontal turns none
};

// The power notices' messages: may the system sleep; it will sleep now.
constexpr std::uint32_t kPowerCanSleep = 0xE0000270;
constexpr std::uint32_t kPowerWillSleep = 0xE0000280;

}  // namespace platform
