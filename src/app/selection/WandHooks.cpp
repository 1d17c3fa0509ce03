/*
 * Prepares the magic wand at start-up and connects its options twice: to the two sliders, each
 * with a procedure for changes and one that supplies its value, and to the dispatcher by name. The
 * start cannot fail: it returns true and leaves the error text untouched.
 */
#include "app/selection/WandHooks.h"

#include "app/core/FunctionDispatcherFunctions.h"
#include "docwindow/selectiontools/MagicWandTool.h"
#include "palettes/sliders/SliderProcedures.h"
#include "selection/fills/MagicWand.h"

namespace app {

bool startMagicWand(AppContext&, std::string&) {
  wand_init();
  reset_wand_internals();
  palettes::set_slider_procedures("Set Wand Tolerance", wand_tolerance_changeproc, wand_tolerance_stuffer);
  palettes::set_slider_procedures("Set Wand Color Feather", wand_feather_changeproc,
                                  wand_color_feather_stuffer);
  // The strings are the lookup keys, so a misspelt one still compiles.
  DispatcherFunctions& functions = DispatcherFunctions::instance();
  functions.bind("set_wand_tolerance", &set_wand_tolerance);
  functions.bind("set_wand_color_feather", &set_wand_color_feather);
  functions.bind("set_wand_antialias", &set_wand_antialias);
  functions.bind("set_wand_contiguous", &set_wand_contiguous);
  functions.bind("SetWandSelectionMode", &SetWandSelectionMode);
  functions.bind("reset_wand_internals", &reset_wand_internals);
  return true;
}

void stopMagicWand() { release_wand_cubes(); }

}  // namespace app
