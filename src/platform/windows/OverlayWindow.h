#pragma once
// A borderless window above every other that follows the pointer: composed with its own alpha,
// so that only what it paints shows, and passed by clicks (the screen's window lookup and the
// drag loop look through it). Closed when the object goes.
#include "platform/windows/Screen.h"

namespace platform {

class OverlayWindow {
 public:
  // A hidden overlay of width x height pixels, centred on the screen.
  OverlayWindow(Screen& screen, int width, int height);
  ~OverlayWindow();
  OverlayWindow(const OverlayWindow&) = delete;
  OverlayWindow& operator=(const OverlayWindow&) = delete;

  Window& window() { return *window_; }
  Surface& surface() { return window_->surface(); }
  Rect bounds() const { return window_->bounds(); }
  void show(bool on);
  bool shown() const { return window_->visible(); }
  // Moves the window so that its top left lies at `topLeft` (screen pixels).
  void moveTo(Point topLeft);
  // After drawing: the window asks for no update of its own (it has no one to serve one).
  void drawn() { window_->validate(); }

 private:
  Screen& screen_;
  Window* window_;
};

}  // namespace platform
