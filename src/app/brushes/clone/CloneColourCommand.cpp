#include "app/brushes/clone/CloneColourCommand.h"

#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/tokens/ShortParameter.h"

namespace {

constexpr short kParameterUseCloneColour = 18;
// The switch's own controls, the colour controls it greys, and the note that it does.
constexpr short kCloneColourCategory = 336;
constexpr short kColourControlsCategories[] = {136, 4};
constexpr short kColourFromCloneCategory = 401;
constexpr short kCloneColourLabel = 15;  // the script editor's label

// The colour controls follow the switch: greyed while a painting tool paints with the clone
// colour.
void show_clone_colour(short value) {
  palettes::update_short_dispatcher(kCloneColourCategory, value, false);
  CTool* tool = CToolSelector::GetCurrentTool();
  const bool fromClone = value != 0 && tool && tool->IsBrushingTool();
  for (short category : kColourControlsCategories) palette_enable_category(!fromClone, category, true);
  palettes::update_bool_dispatcher(kColourFromCloneCategory, fromClone, false);
}

}  // namespace

void CMDToggleCloneColor(const CMDParams& params) {
  if (params.flag) toggle_use_clone_color();
}

void set_clone_sample(short on) {
  bdef.clone_sample = on != 0;
  show_clone_colour(bdef.clone_sample ? 1 : 0);
}

void toggle_use_clone_color() {
  bdef.clone_sample = !bdef.clone_sample;
  const short value = bdef.clone_sample ? 1 : 0;
  rec_short_parameter_change(kParameterUseCloneColour, value);
  show_clone_colour(value);
  // The cloning controls serve a cloning method and a brush that takes the clone's colour.
  palettes::enable_disable_clone_controls(get_methods_category() == kCloningMethod || bdef.clone_sample,
                                          true);
}

bool proc_use_clone_color(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter kUseCloneColour{
      "use_clone_color", kParameterUseCloneColour, true, 0, 1, [](short value) {
        set_clone_sample(value);
        rec_short_parameter_change(kParameterUseCloneColour, value);
      }};
  return handle_short_parameter(kUseCloneColour, proc_use_clone_color, mode, channel, text,
                                [](long offset) { return add_sl_check_box(kCloneColourLabel, offset); });
}
