#include "platform/windows/WindowLook.h"

#include "platform/windows/Window.h"

namespace platform {

// The look is kept beside the pixels, not in them: what waits to be painted stays waiting, and a
// window not drawn yet has no pixels to keep it on.
WindowLook windowLook(const Window& window) { return window.look(); }

void setWindowLook(Window& window, const WindowLook& look) {
  WindowLook kept = look;
  kept.alpha = kept.alpha < 0 ? 0 : kept.alpha > 1 ? 1 : kept.alpha;
  window.setLook(kept);
}

}  // namespace platform
