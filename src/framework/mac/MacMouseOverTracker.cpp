/*
 * Reads the pointer from the event queue of the host's current backend.
 */
#include "framework/mac/MacMouseOverTracker.h"

#include "framework/FrameworkHost.h"

namespace Vonti::Tessary::Framework::Mac {

void GetMouseScreenCoordinates(long& x, long& y) {
  // The hook may be unset and may also return null; both cases end in the default point.
  auto backend = framework_host_hooks().backend;
  platform::Backend* b = backend ? backend() : nullptr;
  const platform::Point p = b ? b->events().lastPointer() : platform::Point{};
  x = p.x;
  y = p.y;
}

Point MouseOverTracker::GetMousePosition() const {
  Point p;
  GetMouseScreenCoordinates(p.x, p.y);
  return p;
}

}  // namespace Vonti::Tessary::Framework::Mac
