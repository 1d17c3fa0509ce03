/*
 * Flips switches that live in two places: globals for the grid and its snapping, and the
 * document's own records for rulers and guides. Changes to the shown grid end in GridShownChanged,
 * which redraws and updates the menus; changes to a document's records end in
 * mark_document_changed.
 */
#include "docwindow/grids/GridToggles.h"

#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewToggles.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/GridDefinition.h"

namespace {

// The menus read the switches again (their categories follow the documents and the grid).
void MenuUpdate() {
  if (auto update = docwindow_hooks().menu_update) update();
}

}  // namespace

void mark_document_changed(canvas* doc) {
  if (!doc) return;
  doc->changed = true;
  MenuUpdate();
}

void redraw_document(canvas* doc) {
  if (TsryEditArea* area = doc ? doc->GetEditArea() : nullptr) area->Invalidate();
}

namespace {

// What follows a change of the shown grid: the grid and tracing paper never show together.
void GridShownChanged(TsryEditArea* area) {
  // Tested after the switch has flipped, so hiding the grid leaves tracing paper alone.
  if (grid_tracing && tracing_paper_shown()) clear_tracing_paper();
  inval_all_buffers();
  area->Invalidate();
  MenuUpdate();
}

constexpr short kPerspectiveGridTool = 23;

}  // namespace

void toggle_grid() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area) return;
  if (global_grid_definition.perspective && grid_tracing) global_grid_definition.perspective = 0;
  else grid_tracing = !grid_tracing;
  GridShownChanged(area);
}

void toggle_perspective_grid() {
  if (TsryEditArea* area = TsryEditArea::GetCurrent()) {
    grid_def& g = global_grid_definition;
    // From hidden, both flags become set; from a shown perspective grid, both are cleared; from
    // the plain grid, only `perspective` changes.
    if (g.perspective || !grid_tracing) {
      grid_tracing = !grid_tracing;
      g.perspective = grid_tracing ? 1 : 0;
    } else {
      g.perspective = 1;  // the plain grid gives way and the grid stays shown
    }
    GridShownChanged(area);
  }
  // Stands outside the block above, so it also runs without an edit area, going by the unchanged
  // switch.
  if (grid_tracing) set_tool(kPerspectiveGridTool);
}

void toggle_snap_to_grid() {
  // A global switch, so no document is marked changed.
  grid_snapping = !grid_snapping;
  MenuUpdate();
}

void toggle_rulers() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc || !doc->rulers) return;
  doc->rulers->shown = doc->rulers->shown ? 0 : 1;
  // The layout and the view transform depend on whether the rulers show, so both are renewed
  // before the redraw.
  area->compute_edit_rect();
  area->set_view_transform_inval(true);
  area->Invalidate();
  mark_document_changed(doc);
}

void toggle_snap_to_rulers() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->rulers) return;
  // Nothing visible changes, so there is no redraw.
  doc->rulers->snap_to_ticks = doc->rulers->snap_to_ticks ? 0 : 1;
  mark_document_changed(doc);
}

void toggle_guides(canvas* doc) {
  if (!doc || !doc->guides) return;
  doc->guides->shown = doc->guides->shown ? 0 : 1;
  redraw_document(doc);
  mark_document_changed(doc);
}

void toggle_snap_to_guides(canvas* doc) {
  if (!doc || !doc->guides) return;
  doc->guides->snap = doc->guides->snap ? 0 : 1;
  mark_document_changed(doc);
}
