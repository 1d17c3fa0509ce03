/*
 * Moves a composition guide with the mouse and resets it to its defaults. The base class turns
 * each pointer step into a fraction of the document's size, while the derived tools say whether
 * their guide is on and add the fraction to their own grid's offsets. Moves count only after a
 * press that found the guide on, since that press sets the starting point.
 */
#include "docwindow/tools/CompositionTools.h"

#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"

void CCompositionTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if (!event.doc || !GuideOn(*event.doc)) return;
  lastPoint = event.docPoint;
  active = true;
}

void CCompositionTool::OnMouseMove(DocEvent const& event) {
  if (!active || !event.doc) return;
  canvas& doc = *event.doc;
  // Offsets are fractions, so a drag of 50 pixels in a document 200 wide adds 0.25. An empty
  // document is left out to avoid dividing by zero.
  if (doc.width > 0 && doc.height > 0)
    MoveGuide(doc, double(event.docPoint.x - lastPoint.x) / doc.width,
              double(event.docPoint.y - lastPoint.y) / doc.height);
  doc.changed = true;
  doc.Invalidate();
  // Each move adds only its own step; with the old starting point kept, earlier steps would be
  // added again.
  lastPoint = event.docPoint;
}

// Only the drag ends: the tool's release does nothing more.
void CCompositionTool::OnMouseUp(DocEvent const&) { active = false; }

void CCompositionTool::OnTrackCursor(DocEvent const& event) {
  if (event.doc && GuideOn(*event.doc)) show_tool_cursor(kHandCursor);
}

namespace {

// After a reset without a guard: the palette shows the defaults and the document redraws.
void AfterReset(TsryEditArea* area, void (*update)(bool)) {
  // The hook may be unset; the redraw happens regardless.
  if (update) update(true);
  area->Invalidate();
}

}  // namespace

bool CGoldenTool::GuideOn(canvas const& doc) const { return doc.golden_grid.enabled != 0; }

void CGoldenTool::MoveGuide(canvas& doc, double dx, double dy) const {
  doc.golden_grid.offsetX += dx;
  doc.golden_grid.offsetY += dy;
}

void CGoldenTool::ResetTool() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return;
  area->GetCanvas()->golden_grid = GoldenGridParam{};
  AfterReset(area, canvas_hooks().update_golden_grid_controls);
}

bool CProportionalGridTool::GuideOn(canvas const& doc) const { return doc.layout_grid.enabled != 0; }

void CProportionalGridTool::MoveGuide(canvas& doc, double dx, double dy) const {
  doc.layout_grid.offsetX += dx;
  doc.layout_grid.offsetY += dy;
}

void CProportionalGridTool::ResetTool() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return;
  area->GetCanvas()->layout_grid = LayoutGridParam{};
  AfterReset(area, canvas_hooks().update_layout_grid_controls);
}
