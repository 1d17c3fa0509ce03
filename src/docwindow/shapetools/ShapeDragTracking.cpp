/*
 * Converts a press and the moves after it into 16.16 picture points. track_point_drag runs the
 * platform's mouse loop, drops events that bring no new window point, holds the rest back until
 * the drag counts, and presents the window after each step. Guides pull in window coordinates and
 * the grid in picture coordinates, so snap_window_point does them on opposite sides of the
 * conversion.
 */
#include "docwindow/shapetools/ShapeDragTracking.h"

#include <cstdlib>

#include "base/Clock.h"
#include "docwindow/ShowToolCursor.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/view/Guides.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/records/GridDefinition.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"

bool point_drag_started(uint64_t ticks_held, int dh, int dv) {
  // Any one limit is enough: after 29 ticks a move of (6, -6) does not count, while (0, -7) does
  // at once.
  return ticks_held >= kDragDelayTicks || std::abs(dh) >= kDragSlopPixels || std::abs(dv) >= kDragSlopPixels;
}

void press_point(DocEvent const& event, int32_t* out) {
  // Point takes the vertical coordinate first, hence y before x.
  Point local{short(event.localPoint.y), short(event.localPoint.x)};
  if (event.area) event.area->window_point_to_picture_fixed(&local, out);
}

void snap_window_point(DocEvent const& event, Point window, int32_t* out) {
  bool const grid = grid_tracing && grid_snapping;
  // The grid has precedence: with grid tracing and snapping both on, the guides are not asked.
  if (!grid && guides_snap(event.doc)) snap_to_guides(event.doc, &window);
  event.area->window_point_to_picture_fixed(&window, out);
  if (grid)
    if (auto snap = canvas_hooks().snap_point_to_grid) snap(out);
}

void snapped_press_point(DocEvent const& event, int32_t* out) {
  if (!event.area) return;
  snap_window_point(event, Point{short(event.localPoint.y), short(event.localPoint.x)}, out);
}

void show_overlay_now() {
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

void track_point_drag(DocEvent const& event, TrackOptions const& options,
                      std::function<void(PointerStep const&)> const& step, int32_t* last) {
  platform::Backend* backend = window_object_hooks().backend;
  int32_t seen[2];
  press_point(event, seen);
  if (!backend || !event.area) {
    if (last) last[0] = seen[0], last[1] = seen[1];
    return;
  }
  if (options.cursor) show_tool_cursor(options.cursor);
  uint64_t const start = platform::clock().ticks();
  short const press_h = short(event.localPoint.x), press_v = short(event.localPoint.y);
  short last_h = press_h, last_v = press_v;
  bool started = !options.threshold;
  platform::trackMouse(
      *backend, platform::Point{event.globalPoint.x, event.globalPoint.y}, [&](platform::Point screen) {
        DocEvent const at(event.window, WinPoint(screen.x, screen.y), false,
                          doc_modifiers(backend->events().lastModifiers()));
        short const h = short(at.localPoint.x), v = short(at.localPoint.y);
        // last_h and last_v stay at the press until the drag starts, so a pointer that comes back
        // to the press point meanwhile is no move.
        if (h == last_h && v == last_v) return;
        if (!started && !point_drag_started(platform::clock().ticks() - start, h - press_h, v - press_v))
          return;
        // Once set it stays set: a drag that went 7 pixels out is still followed when it returns
        // to 2 pixels from the press.
        started = true;
        last_h = h;
        last_v = v;
        Point window{v, h};
        PointerStep s{};
        if (options.snap) snap_window_point(event, window, s.fixed);
        else event.area->window_point_to_picture_fixed(&window, s.fixed);
        s.h = h;
        s.v = v;
        s.modifiers = at.modifiers;
        if (options.show_info) put_dig_point(s.fixed);
        seen[0] = s.fixed[0];
        seen[1] = s.fixed[1];
        step(s);
        // The step's exclusive-or drawing is presented per move, not at the release.
        show_overlay_now();
      });
  if (last) last[0] = seen[0], last[1] = seen[1];
}
