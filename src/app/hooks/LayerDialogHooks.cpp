#include "app/hooks/LayerDialogHooks.h"

#include "app/CommitLayersDialog.h"
#include "picture/commands/LayerListCommands.h"

namespace app {

void installLayerDialogHooks() {
  layer_command_hooks().commit_all_dialog = [](cruiser* item) { return commit_all_dialog(item); };
}

}  // namespace app
