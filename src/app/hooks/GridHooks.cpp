/*
 * Fills slots of the canvas, document-window and edit-pointer hook records with the grid and ruler
 * functions, so that callers of those slots reach them through function pointers.
 */
#include "app/hooks/GridHooks.h"

#include "app/windows/RulerPress.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/grids/PerspectiveGridPalette.h"
#include "docwindow/grids/RulerDrawing.h"
#include "docwindow/view/AnnotationView.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "docwindow/input/EditPointer.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/records/GridDefinition.h"

void install_grid_snapping() { canvas_hooks().snap_point_to_grid = snap_point_to_grid; }

void install_ruler_view_hooks() {
  docwindow_hooks().draw_view_marks = [](TsryEditArea* area) {
    if (!area) return;
    draw_rulers(*area);
    // Annotations are drawn after the rulers, and only while their display is on; redraw_rulers
    // below leaves them out.
    if (annotation_view_state().display) draw_annotations(*area, area->GetCanvas());
  };
  docwindow_hooks().redraw_rulers = [](TsryEditArea* area) {
    if (area) draw_rulers(*area);
  };
  edit_pointer_hooks().ruler_mouse_down = ruler_hit;
  // The perspective grid tool's bar: its spacing slider and its set-up as the tool comes in.
  install_perspective_grid_hooks();
}
