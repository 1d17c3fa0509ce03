/*
 * Runs a whole layer adjustment between the base class's press and release, and shows or hides the
 * layer handles through the tool hooks as the tool comes and goes.
 */
#include "docwindow/layertools/FloaterAdjusterTool.h"

#include "docwindow/tools/ToolHooks.h"
#include "docwindow/view/TsryEditArea.h"

void CFloaterAdjusterTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  AdjustLayer(event);  // the dropper (Alt+Shift) leaves the tool active for its moves and release
  CTool::OnMouseUp(event);
}

void CFloaterAdjusterTool::OnTrackCursor(DocEvent const& event) { TrackFloaterAdjuster(event); }

void CFloaterAdjusterTool::BeginTool(short) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (auto draw = tool_hooks().draw_floater_handles; draw && area) draw(*area);
}

void CFloaterAdjusterTool::EndTool(short) {
  // Null takes the handles off whichever window shows them.
  if (auto hide = tool_hooks().hide_floater_handles) hide(nullptr);
}
