#include "app/brushes/CloneColourCommand.h"

#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/Recorders.h"

namespace {

constexpr short kParameterUseCloneColour = 18;
// The switch's own controls, the colour controls it greys, and the note that it does.
constexpr short kCloneColourCategory = 336;
constexpr short kColourControlsCategories[] = {136, 4};
constexpr short kColourFromCloneCategory = 401;

}  // namespace

void CMDToggleCloneColor(const CMDParams& params) {
  if (params.flag) toggle_use_clone_color();
}

void toggle_use_clone_color() {
  bdef.clone_sample = !bdef.clone_sample;
  const short value = bdef.clone_sample ? 1 : 0;
  rec_short_parameter_change(kParameterUseCloneColour, value);
  palettes::update_short_dispatcher(kCloneColourCategory, value, false);
  CTool* tool = CToolSelector::GetCurrentTool();
  const bool fromClone = bdef.clone_sample && tool && tool->IsBrushingTool();
  for (short category : kColourControlsCategories) palette_enable_category(!fromClone, category, true);
  palettes::update_bool_dispatcher(kColourFromCloneCategory, fromClone, false);
  // The cloning controls serve a cloning method and a brush that takes the clone's colour.
  palettes::enable_disable_clone_controls(get_methods_category() == kCloningMethod || bdef.clone_sample,
                                          true);
}
