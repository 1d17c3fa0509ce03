#pragma once
// Dragging an outline across the screen: while the button stays down the outline follows the
// pointer, drawn by exclusive-or above every window, and the caller learns where it was dropped.

#include <functional>

#include "base/Geometry.h"
#include "platform/backends/Backend.h"

namespace platform {

enum class OutlineDragEnd {
  StayedInDeadZone,  // released before the pointer left the dead zone: a click, no drag
  Cancelled,         // released off the screen
  Dropped,
};

struct OutlineDragResult {
  OutlineDragEnd end = OutlineDragEnd::StayedInDeadZone;
  Point offset;  // the move from the press to the release, when dropped
};

// Follows a press under way at `start`; every rectangle and point is in screen pixels. The outline
// of `outline` appears once the pointer leaves `deadZone` and moves with it, `onMove` called after
// each move, until the button is released; it is gone again afterwards.
// Draws the grey outline of `outline` (screen pixels) by exclusive-or above every window, or takes
// it away when drawn again.
void toggleScreenOutline(const Screen& screen, const Rect& outline);

OutlineDragResult dragOutline(Backend& backend, const Rect& outline, Point start, const Rect& deadZone,
                              const std::function<void()>& onMove);

}  // namespace platform
