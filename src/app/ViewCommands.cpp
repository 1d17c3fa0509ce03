/*
 * Applies the zoom commands to the current edit area; each does nothing when there is no area or
 * no canvas. Zooming in and out share one helper and differ only in the direction they pass.
 */
#include "app/ViewCommands.h"

#include "app/CommandsTable.h"
#include "docwindow/Documents.h"
#include "docwindow/TsryEditArea.h"
#include "docwindow/ViewTools.h"
#include "picture/model/Canvas.h"

namespace {

void zoomStep(bool out) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return;
  zoom_window(area->GetNewScaleFactor(out), area, nullptr);
  area->Invalidate();
}

}  // namespace

void CMDZoomIn(const CMDParams&) { zoomStep(false); }

void CMDZoomOut(const CMDParams&) { zoomStep(true); }

void CMDZoomToFit(const CMDParams&) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return;
  zoom_to_fit(true);
  center_window(*area);
}

void CMDZoomToActual(const CMDParams&) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!canvas::main_buffer || !area) return;
  // A fixed scale rather than a step from the present one, so repeating the command lands on the
  // same zoom.
  zoom_window(0x10000, area, nullptr);
  area->Invalidate();
}

void bind_view_commands() {
  bind_command_handler("CMDZoomIn", &CMDZoomIn);
  bind_command_handler("CMDZoomOut", &CMDZoomOut);
  bind_command_handler("CMDZoomToFit", &CMDZoomToFit);
  bind_command_handler("CMDZoomToActual", &CMDZoomToActual);
}
