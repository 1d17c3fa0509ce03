#pragma once
// The window-system side of the mouse-over tracker: the pointer as the screen's event queue
// last saw it. The left button is reported up always, so fades are never cut short by a press.

#include "framework/MouseOverTracker.h"

namespace Vonti::Tessary::Framework::Mac {

class MouseOverTracker : public Framework::MouseOverTracker {
 public:
  // (0, 0) while there is no screen.
  Point GetMousePosition() const override;
  bool IsLeftMouseButtonDown() const override { return false; }
};

// The pointer in screen coordinates; (0, 0) while there is no screen.
void GetMouseScreenCoordinates(long& x, long& y);

}  // namespace Vonti::Tessary::Framework::Mac
