/*
 * Drags one part of the shared perspective grid record. The press asks getPGridMouseState which
 * part lies under the pointer and keeps the answer in dragging; moves write the pointer's position
 * into that part's fields, and the release clears it. Hovering asks the same question to choose
 * the cursor. Because the answer is kept, a drag stays with its part even when the pointer crosses
 * another one.
 */
#include "docwindow/tools/PerspectiveGridTool.h"

#include <algorithm>
#include <cstdlib>

#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/records/GridDefinition.h"

namespace {

constexpr int kReach = 10;
constexpr short kPointCursor = 216, kRowCursor = 119, kColumnCursor = 118, kNothingCursor = 160;

// The reach is inclusive: 10 pixels off still counts, 11 does not.
bool Near(long a, long b) { return std::labs(a - b) <= kReach; }

// The picture point as the record's 16-bit fields hold it.
int16_t Field(long v) { return int16_t(std::clamp(v, -32768L, 32767L)); }

short CursorOf(PerspectiveGridHit hit) {
  switch (hit) {
    case kPGridVanishingPoint:
    case kPGridControlPoint:
      return kPointCursor;
    case kPGridHorizon:
    case kPGridFrontLine:
      return kRowCursor;
    case kPGridVanishingX:
      return kColumnCursor;
    default:
      return kNothingCursor;
  }
}

}  // namespace

PerspectiveGridHit getPGridMouseState(DocEvent const& event) {
  grid_def const& g = global_grid_definition;
  if (!grid_tracing || !g.perspective) return kPGridNothing;
  long const x = event.docPoint.x, y = event.docPoint.y;
  bool const handle = g.toolActive != 0;
  // Points are tested before lines because a press near a point is also near its row. With the
  // vanishing point at (100, 50) and its handle shown, a press at (108, 45) is off by 8 and 5 and
  // takes the point; with the horizon tested first, the point could never be picked.
  if (handle && Near(x, g.vanishingX) && Near(y, g.vanishingY)) return kPGridVanishingPoint;
  if (Near(x, g.cornerX) && Near(y, g.cornerY)) return kPGridControlPoint;
  if (Near(y, g.vanishingY)) return kPGridHorizon;
  if (handle && Near(x, g.vanishingX)) return kPGridVanishingX;
  if (Near(y, g.cornerY)) return kPGridFrontLine;
  return kPGridNothing;
}

void CPerspectiveGridTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  dragging = getPGridMouseState(event);
  show_tool_cursor(CursorOf(dragging));
  // A press on nothing changes nothing until the button comes up.
  active = dragging != kPGridNothing;
}

void CPerspectiveGridTool::OnMouseMove(DocEvent const& event) {
  if (!active) return;
  grid_def& g = global_grid_definition;
  // Clamped because a plain cast would wrap: 40000 is stored as 32767, not as -25536.
  int16_t const x = Field(event.docPoint.x), y = Field(event.docPoint.y);
  switch (dragging) {
    case kPGridVanishingPoint:
      g.vanishingX = x, g.vanishingY = y;
      break;
    case kPGridControlPoint:
      g.cornerX = x, g.cornerY = y;
      break;
    case kPGridHorizon:
      // The horizon has no field of its own: dragging it moves the vanishing point's row and
      // leaves its column.
      g.vanishingY = y;
      break;
    case kPGridVanishingX:
      g.vanishingX = x;
      break;
    case kPGridFrontLine:
      g.cornerY = y;
      break;
    default:
      return;
  }
  show_tool_cursor(CursorOf(dragging));
  if (event.area) event.area->Invalidate();
  else if (event.doc) event.doc->Invalidate();
}

void CPerspectiveGridTool::OnMouseUp(DocEvent const& event) {
  active = false;
  dragging = kPGridNothing;
  CTool::OnMouseUp(event);
}

void CPerspectiveGridTool::OnTrackCursor(DocEvent const& event) {
  show_tool_cursor(CursorOf(getPGridMouseState(event)));
}

bool CPerspectiveGridTool::ChangePaletteState() {
  CTool::ChangePaletteState();
  if (auto init = tool_hooks().init_perspective_grid_palette) init();
  return true;
}
