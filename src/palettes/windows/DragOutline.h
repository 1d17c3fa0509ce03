// Dragging a rectangle's outline out of a palette and telling whether and where it was dropped;
// the strip of the menu bar above the main screen's usable area, where an outline dropped counts
// as not moved.
#pragma once

#include "raster/RasterTypes.h"

namespace palettes {

// (0, left, top of the usable area, right) of the main screen; empty without a screen.
void GetMenuBarRect(Rect& r);

// Called at each move of a dragged outline.
using DragGrayRgnUPP = void (*)();

// What became of a dragged outline.
enum DragDropResult : short {
  kDragNotStarted = 0,  // released inside the dead zone: a click
  kDragNotMoved = 1,    // cancelled, or dropped back over its start or over the menu bar
  kDragDropped = 2,     // dropped elsewhere; `offset` holds the move
};

// Follows a press under way at `start`; `outline`, `start` and `deadZone` are local to the current
// port (screen coordinates without one). Once the pointer leaves the dead zone the outline follows
// it over the whole screen, `action` (when given) called at each move.
short DoDragDropRect(Rect outline, Point start, Rect deadZone, Point& offset, DragGrayRgnUPP action);
// The same with a dead zone of `slop` pixels around `start` on every side.
short DoDragDropRect(Rect outline, Point start, short slop, Point& offset, DragGrayRgnUPP action);

}  // namespace palettes
