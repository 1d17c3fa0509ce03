#pragma once
// Pens under X11, read through XInput: SDL 2 gives a pen only as the mouse.
// SDL keeps the XInput 2 events of its own X connection, so a second
// connection selects the pen devices' events on SDL's window. A pen is a
// slave pointer with an "Abs Pressure" valuator; its motion and buttons come
// from XInput 2, its proximity from XInput's ProximityIn and ProximityOut.
// While a pen is in proximity its samples are the pointer events, and the
// mouse events SDL makes of it are to be dropped (echoesPen).
//
// Without X11 (Wayland) or without XInput 2 nothing opens and the pen stays a mouse.

#include "base/EventQueue.h"

#include <SDL.h>

#include <memory>

namespace platform {

class XInputPens {
 public:
  // Maps window coordinates (with fractions) to screen pixels.
  using WindowToScreen = void (*)(void* context, double wx, double wy, float* sx, float* sy);

  // Null when the window is not an X11 window, XInput 2 is missing, or no pen is attached.
  static std::unique_ptr<XInputPens> open(SDL_Window* window, WindowToScreen map, void* context);
  ~XInputPens();
  XInputPens(const XInputPens&) = delete;
  XInputPens& operator=(const XInputPens&) = delete;

  // Posts the pens' waiting samples and proximity changes.
  void pump(EventQueue& queue);
  // SDL's mouse event is the echo of a pen in proximity.
  bool echoesPen(const SDL_Event& event) const;

 private:
  struct State;
  explicit XInputPens(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform
