#pragma once
// What the twins of the form controls share: the window-system control a twin owns in its
// parent's window, the control sizes, and the way from framework rectangles to window ones.

#include <memory>

#include "framework/FrameworkObject.h"
#include "framework/FrameworkRect.h"
#include "platform/controls/FormViews.h"
#include "platform/windows/Window.h"

namespace platform {
class Backend;
}

namespace Vonti::Tessary::Framework::Mac {

// The screen's backend the framework was given; null before the platform is up.
platform::Backend* currentBackend();
// The window of an object's parent, through its window-system side; null when it has none.
platform::Window* parentWindow(const IFrameworkObject* object);
platform::Rect toPlatformRect(const Rect& rect);
// The window-system size of an object's control size: mini, small, or normal for the rest.
platform::ControlSize controlSizeOf(Object::ControlSizes size);

// A control a twin made in a window. The window owns it; the slot takes it out again when the
// twin goes, unless the window has gone first.
template <class T>
class ControlSlot {
 public:
  ControlSlot() = default;
  ControlSlot(const ControlSlot&) = delete;
  ControlSlot& operator=(const ControlSlot&) = delete;
  ~ControlSlot() { release(); }

  // Adds the control to `window` (nothing without one) and keeps it.
  T* make(platform::Window* window, std::unique_ptr<T> control) {
    release();
    if (!window) return nullptr;
    control_ = static_cast<T*>(&window->addControl(std::move(control)));
    window_ = window;
    windowId_ = window->id();
    return control_;
  }
  void release();
  T* get() const { return control_; }
  T* operator->() const { return control_; }
  explicit operator bool() const { return control_ != nullptr; }
  platform::Window* window() const { return window_; }

 private:
  T* control_ = nullptr;
  platform::Window* window_ = nullptr;
  platform::WindowId windowId_ = 0;
};

// Whether a window the slot remembers is still on the screen as that window.
bool windowStillShown(platform::Window* window, platform::WindowId id);

template <class T>
void ControlSlot<T>::release() {
  if (control_ && windowStillShown(window_, windowId_)) window_->removeControl(control_);
  control_ = nullptr;
  window_ = nullptr;
  windowId_ = 0;
}

}  // namespace Vonti::Tessary::Framework::Mac
