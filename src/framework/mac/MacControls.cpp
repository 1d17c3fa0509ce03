/*
 * Bridges framework objects to the window system: it finds the backend and an object's window,
 * converts rectangles and sizes, and tells whether a remembered window still exists. A lookup that
 * finds nothing gives null or false.
 */
#include "framework/mac/MacControls.h"

#include "framework/FrameworkHost.h"
#include "framework/mac/MacObject.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Screen.h"

namespace Vonti::Tessary::Framework::Mac {

platform::Backend* currentBackend() {
  auto backend = framework_host_hooks().backend;
  return backend ? backend() : nullptr;
}

platform::Window* parentWindow(const IFrameworkObject* object) {
  if (!object) return nullptr;
  auto* side = object->getParent<IMacObject>();
  return side ? side->getWindowRef() : nullptr;
}

platform::Rect toPlatformRect(const Rect& r) {
  return platform::Rect{int(r.x), int(r.y), int(r.width), int(r.height)};
}

platform::ControlSize controlSizeOf(Object::ControlSizes size) {
  switch (size) {
    case Object::kSizeMini:
      return platform::ControlSize::Mini;
    case Object::kSizeSmall:
      return platform::ControlSize::Small;
    default:
      break;
  }
  return platform::ControlSize::Normal;
}

bool windowStillShown(platform::Window* window, platform::WindowId id) {
  if (!window) return false;
  platform::Backend* backend = currentBackend();
  // The pointer is only compared, never followed, so it may belong to a window already gone; the
  // id guards against a different window at the same address.
  return backend && backend->screen().find(id) == window;
}

}  // namespace Vonti::Tessary::Framework::Mac
