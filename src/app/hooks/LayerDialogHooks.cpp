#include "app/hooks/LayerDialogHooks.h"

#include "app/layers/CommitLayersDialog.h"
#include "app/layers/LayerMaskCommands.h"
#include "app/layers/LayerOptionsDialogs.h"
#include "picture/commands/LayerListCommands.h"

namespace app {

void installLayerDialogHooks() {
  layer_command_hooks().commit_all_dialog = [](cruiser* item) { return commit_all_dialog(item); };
  // The layers list's double click, the Layer Attributes command and the Enter key.
  layer_command_hooks().do_floater_options = [](cruiser* item) { return do_floater_options(item); };
  layer_command_hooks().do_liquid_ink_layer_options = [](cruiser* item) {
    return do_liquid_ink_layer_options(item);
  };
  layer_command_hooks().do_water_color_layer_options = [](cruiser* item) {
    return do_water_color_layer_options(item);
  };
  // The layers list's context menu and the mask list's delete reach the Layers menu's command.
  layer_command_hooks().layer_mask_delete = [] { layer_mask_delete(); };
}

}  // namespace app
