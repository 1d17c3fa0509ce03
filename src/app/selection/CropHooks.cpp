/*
 * Hooks the crop tool into the slider, dispatcher and animation tables, so that other code reaches
 * it through names and callbacks. Both ratio sliders work directly on the shared crop settings.
 */
#include "app/selection/CropHooks.h"

#include "app/base/DispatcherHooks.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "docwindow/tools/CropRect.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"

namespace app {
namespace {

// With any other tool current this takes the crop rectangle off the screen and returns false, so
// leaving the crop tool needs no clean-up of its own.
bool AnimateCurrentCrop() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetCanvas()) return false;
  if (CToolSelector::CurrentTool() == kCropTool) return animate_crop(*area);
  remove_crop_rect(*area);
  return false;
}

}  // namespace

void install_crop_hooks() {
  palettes::set_slider_procedures(
      "Set Crop Ratio Width", [] { set_crop_ratio_width(crop_settings().slider_width); },
      [](slider* s) {
        // The slider is pointed at the settings field itself, which is where the set procedure
        // above reads the new value from.
        if (s) s->value = &crop_settings().slider_width;
      });
  palettes::set_slider_procedures(
      "Set Crop Ratio Height", [] { set_crop_ratio_height(crop_settings().slider_height); },
      [](slider* s) {
        if (s) s->value = &crop_settings().slider_height;
      });
  dispatcher_hooks().animate_crop = AnimateCurrentCrop;
  DispatcherFunctions& functions = DispatcherFunctions::instance();
  functions.bind("set_crop_ratio_width", &set_crop_ratio_width);
  functions.bind("set_crop_ratio_height", &set_crop_ratio_height);
  functions.bind("toggle_crop_aspect_ratio", &toggle_crop_aspect_ratio);
}

}  // namespace app
