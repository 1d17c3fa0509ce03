/*
 * Creates a clear, frameless window in the screen's overlay layer and keeps only a pointer to it:
 * the screen owns the window, so the destructor closes it there by id.
 */
#include "platform/windows/OverlayWindow.h"

#include "platform/windows/WindowLook.h"

namespace platform {

OverlayWindow::OverlayWindow(Screen& screen, int width, int height) : screen_(screen) {
  const Rect centred{(screen.width() - width) / 2, (screen.height() - height) / 2, width, height};
  window_ = &screen.createWindow(WindowLayer::Overlay, "", centred, false);
  window_->setFrameBoxes(false, false);
  window_->setTitleBar(false);
  setWindowLook(*window_, WindowLook{.frameless = true, .alpha = 1.0});
  // A window's pixels start clear: nothing to fill.
  window_->validate();
}

OverlayWindow::~OverlayWindow() { screen_.closeWindow(window_->id()); }

void OverlayWindow::show(bool on) {
  window_->setVisible(on);
  // Turning visible marks the whole window for update, so the request is cleared after setVisible,
  // not before.
  window_->validate();
}

void OverlayWindow::moveTo(Point topLeft) { window_->moveTo(topLeft); }

}  // namespace platform
