#include "app/windows/ViewCommands.h"

#include "app/core/Prefs.h"
#include "app/commands/CommandsMenuState.h"
#include "app/windows/DisplayHooks.h"
#include "colour/TessaryCMM.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewToggles.h"
#include "docwindow/view/ViewTools.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"

namespace {

constexpr short kTracingPaperCategory = 11;
// The colour squares' and the colour-management switches' update items.
constexpr short kColourSquaresItem = 207, kColourManagementItem = 140;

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
  zoom_window(0x10000, area, nullptr);
  area->Invalidate();
}

void CMDToggleTracingPaper(const CMDParams&) {
  toggle_tracing_paper(false);
  update_menu_category(kTracingPaperCategory, tracing_paper_shown() ? 1 : 0);
}

void CMDTracingPaper(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  // A clone-source layer is its own tracing: there is nothing under it to show.
  if (doc && doc->current_layer && (doc->current_layer->flags & kCruiserCloneSource)) return;
  // The tracing shows the document's embedded clone source as its layer now holds it.
  if (doc && doc->edit_area && doc->IsEmbeddedCloneSourceInvalid()) doc->UpdateEmbeddedCloneSource();
  toggle_tracing_paper(true);
}

void CMDToggleRenderImpasto(const CMDParams&) { toggle_impasto(); }

void toggle_color_management() {
  prefs.color_management_on = prefs.color_management_on ? 0 : 1;
  app::pushDisplaySettings(prefs);
  palettes::update_void_dispatcher(kColourSquaresItem, true);
  palettes::update_void_dispatcher(kColourManagementItem, true);
  menu_update();
  for (canvas* doc : open_documents())
    if (TsryEditArea* area = doc->GetEditArea()) {
      area->Invalidate();
      area->UpdateWindowTitle();
    }
}

void CMDToggleColorManagement(const CMDParams&) { toggle_color_management(); }

void CMDOutputPreviewOptions(const CMDParams&) {
  // After the facade has rebuilt the transforms, so the redrawn documents use the new style.
  if (GetTessaryCMM().ShowSettingsDialog() && !prefs.color_management_on) toggle_color_management();
}
