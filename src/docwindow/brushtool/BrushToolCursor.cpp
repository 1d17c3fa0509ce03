// The brush tool over the picture with no button held: the cursor for what a press would do.
#include "docwindow/brushghost/BrushGhost.h"
#include "docwindow/brushghost/BrushGhostPlaces.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/brushtool/BrushToolModifiers.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/view/ClonePointOverlay.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "strokes/DrawingTarget.h"
#include "strokes/Spooler.h"

namespace {

constexpr short kAlignToPathCategory = 406;
constexpr int kCrossCursor = 2;
constexpr int kPaintingCursor = 155;
constexpr int kLockedLayerCursor = 160;
constexpr int kDropperCursor = 204;

void SetCursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

void SetPaintingCursor() {
  if (auto f = docwindow_hooks().set_painting_cursor) return f();
  SetCursor(kPaintingCursor);
}

void EraseAreaGhost(TsryEditArea* area) {
  if (CBrushGhost* ghost = area ? area->brushGhostIfAny() : nullptr) ghost->erase();
}

// Whether a window point lies on the document's picture, not on the grey around it.
bool OverPicture(TsryEditArea const& area, WinPoint p) {
  canvas const* doc = area.GetCanvas();
  if (!doc) return false;
  Point local = p;
  std::int32_t at[2] = {0, 0};
  area.window_point_to_picture_fixed(&local, at);
  const std::int32_t h = at[0] >> 16, v = at[1] >> 16;
  return h >= 0 && v >= 0 && h < doc->width && v < doc->height;
}

// The hover packet's pen values for the ring; none without a tablet.
void GiveHoverMetrics(CBrushGhost* ghost) {
  CSpooler* spooler = CSpooler::getInstance();
  spooler->activate();
  long x = 0, y = 0, pressure = 0, ticks = 0, tilt = 0, bearing = 0, wheel = 0, rotation = 0;
  if (!spooler->moveEvent(&x, &y, &pressure, &ticks, &tilt, &bearing, &wheel, &rotation)) return;
  give_ghost_metrics(ghost, tilt, bearing, rotation, wheel);
}

}  // namespace

void CBrushTool::OnTrackCursor(DocEvent const& event) {
  const bool inPreview = event.area && event.area->IsBrushLab();
  const BrushClickAction state =
      classify_brush_click(event.modifiers, is_cloning_brush(brush_in_use()), toolId, inPreview);
  // The resize keys let go: a wheel resize still open takes effect.
  if (state != BrushClickAction::kResize && brush_resize_scrolling()) CompleteBrushResizeWheel();
  if (state == BrushClickAction::kPaint && !inPreview) {
    const bool toggle = brush_tool_hooks().toggle_to_path && brush_tool_hooks().toggle_to_path();
    if (!toggle)
      if (auto f = tool_tracking_hooks().update_bool_dispatcher)
        f(kAlignToPathCategory, option_shift_aligns(event.modifiers, brush_in_use()));
  }
  // Alt shows the source points, Alt+Shift the destination points; other states neither.
  ClonePointMarkersState const& markers = clone_point_markers();
  const bool source = state == BrushClickAction::kCloneSource, dest = state == BrushClickAction::kCloneDest;
  if (markers.source_visible != source || markers.dest_visible != dest)
    show_clone_control_points(source, dest);
  TsryEditArea* area = event.area;
  switch (state) {
    case BrushClickAction::kLayerAdjust: {
      EraseAreaGhost(area);
      layerAdjust = true;
      DocEvent copy = event;
      if ((copy.modifiers & kBrushModifierMask) == (kDocCommandKey | kDocShiftKey | kDocOptionKey))
        copy.modifiers &= ~kDocShiftKey;
      TrackFloaterAdjuster(copy);
      return;
    }
    case BrushClickAction::kDropper:
      // A brush of several colours would show its ghost here; none loads several yet.
      EraseAreaGhost(area);
      return SetCursor(kDropperCursor);
    case BrushClickAction::kResize:
    case BrushClickAction::kCloneSource:
    case BrushClickAction::kCloneDest:
      EraseAreaGhost(area);
      return SetCursor(kCrossCursor);
    case BrushClickAction::kPaint: {
      if (IsLayerLocked()) {
        EraseAreaGhost(area);
        return SetCursor(kLockedLayerCursor);
      }
      // The Brush Creator's preview shows the ghost as a document does.
      CBrushGhost* ghost = area ? area->getBrushGhost() : nullptr;
      if (!ghost) return SetPaintingCursor();
      // Off the picture, on the grey around it, the ghost goes: no dab would land there.
      if (!OverPicture(*area, event.localPoint)) {
        ghost->erase();
        return SetPaintingCursor();
      }
      if (enhanced_ghost_preferred()) GiveHoverMetrics(ghost);
      if (ghost->draw(event.localPoint, false)) return SetCursor(kPaintingCursor);
      return SetPaintingCursor();
    }
  }
}

void CBrushTool::EraseGhost(TsryEditArea* area, bool redraw) {
  // Only the focused edit area has a ghost.
  if (!area || !area->IsCurrent()) return;
  CBrushGhost* ghost = area->brushGhostIfAny();
  if (!ghost) return;
  ghost->erase();
  if (redraw && enhanced_ghost_preferred()) ghost->invalidate();
}
