/*
 * Connects the paint bucket's options to the property bar and the function dispatcher at start-up.
 * Sliders and operations are bound by name, so these strings must match the names their users look
 * up.
 */
#include "app/selection/BucketHooks.h"

#include "app/core/FunctionDispatcherFunctions.h"
#include "app/selection/FillSelector.h"
#include "palettes/sliders/SliderProcedures.h"
#include "selection/fills/PaintBucket.h"

namespace app {

bool startPaintBucket(AppContext&, std::string&) {
  // The first procedure takes the slider's changes, the second supplies the value it shows.
  palettes::set_slider_procedures("Set Bucket Tolerance", bucket_tolerance_changeproc,
                                  bucket_tolerance_stuffer);
  palettes::set_slider_procedures("Set Bucket Color Feather", bucket_color_feather_changeproc,
                                  bucket_color_feather_stuffer);
  DispatcherFunctions& functions = DispatcherFunctions::instance();
  functions.bind("set_bucket_tolerance", &set_bucket_tolerance);
  functions.bind("set_bucket_color_feather", &set_bucket_color_feather);
  functions.bind("toggle_bucket_antialias", &toggle_bucket_antialias);
  functions.bind("external_set_fill_with", &external_set_fill_with);
  functions.bind("external_set_what_to_fill", &external_set_what_to_fill);
  install_fill_selector_procedures();
  return true;
}

}  // namespace app
