#include "app/windows/GridCommands.h"

#include "app/effects/GridOptionsDialog.h"
#include "app/windows/RulerPress.h"
#include "docwindow/grids/GridToggles.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/records/GridDefinition.h"

void CMDToggleGrid(const CMDParams&) { toggle_grid(); }

void CMDTogglePerspectiveGrid(const CMDParams&) { toggle_perspective_grid(); }

void CMDToggleSnapToGrid(const CMDParams&) { toggle_snap_to_grid(); }

void CMDGridOptions(const CMDParams&) {
  if (!grid_options(&global_grid_definition)) return;
  if (grid_tracing)
    if (TsryEditArea* area = TsryEditArea::GetCurrent()) area->Invalidate();
}

void CMDToggleRulers(const CMDParams&) { toggle_rulers(); }

void CMDToggleSnapToRulers(const CMDParams&) { toggle_snap_to_rulers(); }

void CMDRulerOptions(const CMDParams&) { do_ruler_options_dialog(); }

void CMDToggleGuides(const CMDParams&) { toggle_guides(canvas::main_buffer); }

void CMDSnapToGuides(const CMDParams&) { toggle_snap_to_guides(canvas::main_buffer); }
