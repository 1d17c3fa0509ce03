// The brush tool over the picture with no button held: the cursor for what a press would do.
#include "docwindow/BrushTool.h"
#include "docwindow/BrushToolModifiers.h"
#include "docwindow/DocEvent.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/TsryEditArea.h"
#include "docwindow/ViewZoom.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "strokes/DrawingTarget.h"

namespace {

constexpr short kAlignToPathCategory = 406;
constexpr int kCrossCursor = 2;
constexpr int kPaintingCursor = 155;
constexpr int kLockedLayerCursor = 160;
constexpr int kDropperCursor = 204;

void SetCursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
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
        f(kAlignToPathCategory, (event.modifiers & kBrushModifierMask) == (kDocOptionKey | kDocShiftKey));
  }
  // Clone markers hide and show with the clone states here once clone points exist; the brush
  // ghost is drawn and erased here once it exists.
  switch (state) {
    case BrushClickAction::kLayerAdjust: {
      layerAdjust = true;
      DocEvent copy = event;
      if ((copy.modifiers & kBrushModifierMask) == (kDocCommandKey | kDocShiftKey | kDocOptionKey))
        copy.modifiers &= ~kDocShiftKey;
      TrackFloaterAdjuster(copy);
      return;
    }
    case BrushClickAction::kDropper:
      return SetCursor(kDropperCursor);
    case BrushClickAction::kResize:
    case BrushClickAction::kCloneSource:
    case BrushClickAction::kCloneDest:
      return SetCursor(kCrossCursor);
    case BrushClickAction::kPaint:
      if (IsLayerLocked()) return SetCursor(kLockedLayerCursor);
      if (auto f = docwindow_hooks().set_painting_cursor) return f();
      return SetCursor(kPaintingCursor);
  }
}

void CBrushTool::EraseGhost(TsryEditArea* area, bool) {
  // Only the focused edit area has a ghost; it is erased (and invalidated) here once it exists.
  if (!area || !area->IsCurrent()) return;
}
