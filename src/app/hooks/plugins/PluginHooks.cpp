#include "app/hooks/plugins/PluginHooks.h"

#include "app/hooks/HooksState.h"

#include <string>

#include "app/base/DeferredWork.h"
#include "app/core/WaitingList.h"
#include "app/hooks/plugins/PluginHostServices.h"
#include "builtins/brushes/BrushPlugins.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Picture.h"
#include "picture/tree/LayerConvert.h"
#include "plugins/CommitLayer.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayerChunks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "plugins/TessaryPackSuite.h"
#include "plugins/compat/ModuleRegistration.h"
#include "workspace/ContentsManager.h"

namespace app {

namespace {

// The window part of an invalidation, as the document windows installed it before the lens
// layers widened it.
auto& screen_invalidation = hooks_state().screen_invalidation;

void InvalidateScreen(canvas* doc, Rect* area, cruiser* from) {
  if (screen_invalidation) screen_invalidation(doc, area, from, true, true);
}

void LensAwareInvalBack(canvas* doc, Rect* area, cruiser* skip, bool, bool include) {
  inval_back(doc, skip, area, true, include);
}

}  // namespace

void install_plugin_layer_model_hooks() {
  canvas_hooks().release_plugin_layer = pf_release_layer;
  canvas_hooks().pf_update_lens = pf_update_lens;
  if (canvas_hooks().inval_back != LensAwareInvalBack) screen_invalidation = canvas_hooks().inval_back;
  canvas_hooks().inval_back = LensAwareInvalBack;
  UndoHooks& undo = undo_hooks();
  undo.pf_private_undo = pf_private_undo;
  undo.pf_render = [](cruiser* item, Rect const& r) {
    if (!is_plugin_layer(item)) return;
    Rect area = r;
    pf_render(static_cast<cruiser_plugin*>(item), &area);
  };
}

void install_plugin_layer_command_hooks() {
  layer_copy_hooks().copy_plugin = [](cruiser* item) -> cruiser* {
    return is_plugin_layer(item) ? pf_copy(static_cast<cruiser_plugin*>(item)) : nullptr;
  };
  LayerCommandHooks& commands = layer_command_hooks();
  commands.commit_to_floater = [](cruiser* item) { commit_to_floater(item); };
  layer_convert_hooks().pf_to_floater = [](cruiser* item) {
    return is_plugin_layer(item) && pf_to_floater(static_cast<cruiser_plugin*>(item), true);
  };
  commands.plugin_options = [](cruiser* item) {
    if (is_plugin_layer(item)) pf_options(static_cast<cruiser_plugin*>(item));
  };
}

bool startPlugins(AppContext& context, std::string&) {
  install_plugin_host_services(context);
  plugin_shell_hooks().invalidate_screen = InvalidateScreen;
  install_plugin_layer_state_hooks();
  install_builtin_plugin_hooks();
  before_install_plugins();
  register_brush_plugins();
  {
    // Written on the first idle pass, with the held settings files: writing them rebuilds the
    // whole settings file in memory, which a later store of the settings before ready does again.
    IconRecordsTogether icons;
    icons.keep_for_later();
    if (!install_plugins()) {
      write_waiting_icon_records();
      return false;
    }
  }
  deferUntilIdle("plug-in icon records", write_waiting_icon_records);
  // Filter modules follow the built-in plug-ins, before the Effects menu is completed.
  register_ps_modules(ps_modules_folder());
  return true;
}

bool finishPluginMenus(AppContext&, std::string&) {
  after_install_plugins();
  // The user's contents folder is the default folder until a plug-in's file dialog picks another.
  set_pack_export_folder(ContentsManager::GetInstance().GetUserContentsFolder());
  return true;
}

}  // namespace app
