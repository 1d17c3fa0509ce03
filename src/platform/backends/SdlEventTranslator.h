#pragma once
// Turns SDL events into queue events. A key press arrives from SDL as a key
// event followed by a text event; they are joined into one KeyDown carrying
// both key code and character. Files dropped on the window become one
// OpenDocuments event per drop.
//
// Pens: SDL 2 has no pen events. A graphics tablet's pen reaches SDL as the
// mouse (pressure 1, upright, source Mouse); under X11 the backend reads pens
// through XInput instead (XInputPens.h) and drops SDL's copies. Touch-screen
// contacts come with a pressure, which is passed on with source Touch; many
// drivers report every touch at full pressure.

#include "base/EventQueue.h"

#include <SDL.h>

#include <functional>
#include <optional>

namespace platform {

// Maps an SDL key code to ours (see Key in Event.h); 0 when we have no name for it.
std::uint32_t keyCodeFromSdl(SDL_Keycode key);
// The virtual key code of a key known by its place (ShortcutKeys.h); 0 for any other key.
std::uint8_t virtualKeyFromSdl(SDL_Scancode scancode);
std::uint16_t modifiersFromSdl(Uint16 mod);

class SdlEventTranslator {
 public:
  // Where a move puts the pointer when it leaves the screen's window: above and left of it.
  static constexpr Point kPointerOffScreen{-1, -1};
  // Maps a touch position (0..1 across the window) to screen pixels; empty for
  // devices that do not point at the window (touch pads).
  using TouchMapper = std::function<std::optional<Point>(SDL_TouchID device, float x, float y)>;

  SdlEventTranslator(EventQueue& queue, TouchMapper touchMapper)
      : queue_(queue), touchMapper_(std::move(touchMapper)) {}

  // What the backend must do beside queueing: show the screen again, or fit it to a window that
  // took a new size.
  enum class Effect { None, Redraw, Resize };
  Effect translate(const SDL_Event& event);
  // Ends a batch of SDL events: a key press still waiting for its text is queued.
  void finishBatch() { flushPendingKey(); }

 private:
  void flushPendingKey();
  void postKey(const SDL_KeyboardEvent& key);
  void postText(const char* utf8);
  void postPointer(EventType type, Point where, int button, PenState pen);
  void handleDrop(const SDL_DropEvent& drop);
  // Smooth scrolling comes in fractions of a notch: they add up until a whole notch is turned.
  void postWheel(const SDL_MouseWheelEvent& wheel);

  EventQueue& queue_;
  TouchMapper touchMapper_;
  std::optional<Event> pendingKey_;
  std::optional<Event> pendingDrop_;  // files of a drop that has begun
  std::optional<SDL_FingerID> activeFinger_;
  float wheelTurned_ = 0;          // the part of a notch turned and not yet posted
  std::uint16_t buttonsHeld_ = 0;  // PointerButton bits, so that a drag is told from a move
};

}  // namespace platform
