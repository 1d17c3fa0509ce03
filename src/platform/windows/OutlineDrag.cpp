#include "platform/windows/OutlineDrag.h"

#include "platform/windows/Frame.h"
#include "platform/windows/ScreenOverlay.h"

namespace platform {
namespace {

// Draws (or, drawn again, takes away) the outline moved by `offset`.
void toggleOutline(Backend& backend, const Rect& outline, Point offset) {
  toggleScreenOutline(backend.screen(),
                      {outline.x + offset.x, outline.y + offset.y, outline.width, outline.height});
}

// Waits for the pointer to leave the dead zone; false (with the release point) when the button
// comes up first.
bool leavesDeadZone(Backend& backend, const Rect& deadZone, Point& at) {
  for (;;) {
    const Event e = backend.waitNextEvent(kMouseEvents, backend.deliversLiveInput() ? 2 : 0);
    if (e.type == EventType::Null) {
      if (!backend.deliversLiveInput()) return false;  // nothing more will come: released here
      continue;
    }
    if (e.type == EventType::MouseDown) continue;
    at = e.where;
    if (!deadZone.contains(at)) {
      // A release outside the zone is a drag that ends where it started moving.
      if (e.type == EventType::MouseUp) backend.events().post(e);
      return true;
    }
    if (e.type == EventType::MouseUp) return false;
  }
}

}  // namespace

void toggleScreenOutline(const Screen& screen, const Rect& outline) {
  if (outline.width <= 0 || outline.height <= 0) return;
  const int left = outline.x, top = outline.y;
  const int right = left + outline.width - 1, bottom = top + outline.height - 1;
  // The pattern is the screen's own, as for an outline drawn in a port over the whole screen.
  screenOverlay().drawPolyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true,
                               Rect{0, 0, screen.width(), screen.height()}, XorPen{true, {0, 0}});
}

OutlineDragResult dragOutline(Backend& backend, const Rect& outline, Point start, const Rect& deadZone,
                              const std::function<void()>& onMove) {
  OutlineDragResult result;
  screenOverlay().resize(backend.screen().width(), backend.screen().height());
  Point at = start;
  if (!leavesDeadZone(backend, deadZone, at)) return result;

  Point shown{at.x - start.x, at.y - start.y};
  toggleOutline(backend, outline, shown);
  backend.present();
  if (onMove) onMove();
  const Point released = trackMouse(backend, at, [&](Point p) {
    toggleOutline(backend, outline, shown);
    shown = {p.x - start.x, p.y - start.y};
    toggleOutline(backend, outline, shown);
    backend.present();
    if (onMove) onMove();
  });
  toggleOutline(backend, outline, shown);
  backend.present();

  const Screen& screen = backend.screen();
  if (!Rect{0, 0, screen.width(), screen.height()}.contains(released)) {
    result.end = OutlineDragEnd::Cancelled;
    return result;
  }
  result.end = OutlineDragEnd::Dropped;
  result.offset = {released.x - start.x, released.y - start.y};
  return result;
}

}  // namespace platform
