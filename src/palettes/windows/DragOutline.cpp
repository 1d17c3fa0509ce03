/*
 * Drags a rectangle's outline with the pointer and tells whether it was dropped somewhere new.
 * Rectangles and points come in the current port's local coordinates and are shifted to the screen
 * for the platform's drag loop, whose result is then sorted into not started, not moved or
 * dropped. Releasing over the menu bar or the starting rectangle counts as not moved.
 */
#include "palettes/windows/DragOutline.h"

#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/windows/OutlineDrag.h"
#include "platform/windows/Screen.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

// Where the current port's local origin lies on the screen.
platform::Point local_origin() {
  platform::Window* port = platform::currentPort();
  if (!port) return {0, 0};
  const platform::Rect content = platform::contentRect(*port);
  return {content.x, content.y};
}

platform::Rect to_screen(const Rect& r, platform::Point origin) {
  return {origin.x + r.left, origin.y + r.top, r.right - r.left, r.bottom - r.top};
}

bool inside(const Rect& r, platform::Point p) {
  return p.y >= r.top && p.y < r.bottom && p.x >= r.left && p.x < r.right;
}

}  // namespace

void GetMenuBarRect(Rect& r) {
  r = Rect{0, 0, 0, 0};
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return;
  // The usable area starts below the menu bar, across the whole width of the screen.
  const Rect usable{short(platform::kMenuBarHeight), 0, short(backend->screen().height()),
                    short(backend->screen().width())};
  // The menu bar is the strip above the usable area: its bottom is the usable top, its own top is
  // 0 and the width is shared.
  r = usable;
  r.bottom = r.top;
  r.top = 0;
}

short DoDragDropRect(Rect outline, Point start, Rect deadZone, Point& offset, DragGrayRgnUPP action) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return kDragNotStarted;
  const platform::Point origin = local_origin();
  const platform::Rect global = to_screen(outline, origin);
  const platform::Point from{origin.x + start.h, origin.y + start.v};
  const platform::OutlineDragResult drag =
      platform::dragOutline(*backend, global, from, to_screen(deadZone, origin), [action] {
        if (action) action();
      });
  if (drag.end == platform::OutlineDragEnd::StayedInDeadZone) return kDragNotStarted;
  if (drag.end == platform::OutlineDragEnd::Cancelled) return kDragNotMoved;
  // Point takes v before h, so y goes first. `offset` is set here even when the drop then counts
  // as not moved, and is left alone on the returns above.
  offset = Point{short(drag.offset.y), short(drag.offset.x)};
  const platform::Point drop{from.x + drag.offset.x, from.y + drag.offset.y};
  Rect menu_bar;
  GetMenuBarRect(menu_bar);
  if (global.contains(drop) || inside(menu_bar, drop)) return kDragNotMoved;
  return kDragDropped;
}

short DoDragDropRect(Rect outline, Point start, short slop, Point& offset, DragGrayRgnUPP action) {
  // The far edges are exclusive, so the extra one centres the square on the start: a slop of 4
  // around 100 gives 96 to 105, which covers 96 to 104.
  const Rect dead{short(start.v - slop), short(start.h - slop), short(start.v + slop + 1),
                  short(start.h + slop + 1)};
  return DoDragDropRect(outline, start, dead, offset, action);
}

}  // namespace palettes
