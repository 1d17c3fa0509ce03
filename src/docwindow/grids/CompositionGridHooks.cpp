/*
 * Connects the guides' cards to the rest of the program by storing functions for later calls: card
 * refreshes in the canvas and undo hooks, the colour rectangles' procedures, and a pair of
 * procedures for each named slider.
 */
#include "docwindow/grids/CompositionGridHooks.h"

#include "docwindow/grids/CompositionColorSelectors.h"
#include "docwindow/grids/GoldenGridPalette.h"
#include "docwindow/grids/LayoutGridPalette.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/UndoHooks.h"

void install_composition_grid_hooks() {
  canvas_hooks().update_golden_grid_controls = update_golden_grid_controls;
  canvas_hooks().update_layout_grid_controls = update_layout_grid_controls;
  // Undo has one hook for both guides, so a single call refreshes both cards and hands each the
  // same clearPreset.
  undo_hooks().update_grid_controls = [](bool clearPreset) {
    update_golden_grid_controls(clearPreset);
    update_layout_grid_controls(clearPreset);
  };
  install_composition_color_selectors();
  using palettes::set_slider_procedures;
  // The name selects the slider; the change procedure comes first, the stuffing procedure second.
  // The two must serve the same setting: stuffing points the slider at a variable in
  // golden_grid_sliders(), and the change procedure reads that variable. A mixed pair would send
  // one setting's value to another's category.
  set_slider_procedures("Set Golden Size", golden_grid_size_changeproc, golden_grid_size_stuffingproc);
  set_slider_procedures("Set Golden Angle", golden_grid_angle_changeproc, golden_grid_angle_stuffingproc);
  set_slider_procedures("Set Golden Opacity", golden_grid_opacity_changeproc,
                        golden_grid_opacity_stuffingproc);
  set_slider_procedures("Set Golden Levels", golden_grid_levels_changeproc, golden_grid_levels_stuffingproc);
  set_slider_procedures("Set Layout Grid Vertical", layout_grid_vertdiv_changeproc,
                        layout_grid_vertdiv_stuffingproc);
  set_slider_procedures("Set Layout Grid Horizontal", layout_grid_horzdiv_changeproc,
                        layout_grid_horzdiv_stuffingproc);
  set_slider_procedures("Set Layout Grid Opacity", layout_grid_opacity_changeproc,
                        layout_grid_opacity_stuffingproc);
  set_slider_procedures("Set Layout Grid Angle", layout_grid_angle_changeproc,
                        layout_grid_angle_stuffingproc);
  set_slider_procedures("Set Layout Grid Size Vertical", layout_grid_vert_size_changeproc,
                        layout_grid_vert_size_stuffingproc);
  set_slider_procedures("Set Layout Grid Size Horizontal", layout_grid_horz_size_changeproc,
                        layout_grid_horz_size_stuffingproc);
}
