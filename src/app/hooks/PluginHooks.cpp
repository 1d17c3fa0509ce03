/*
 * Connects plug-in layers to the picture model, the layer commands and the undo, and gives the
 * plug-in host its way back into the program. Invalidation is the part with state: the function
 * found in inval_back is kept in screen_invalidation and replaced by one that goes through the
 * lens layers, while the host reaches the kept one directly. Plug-ins are loaded only once the
 * host record is filled, and their menus are finished in a separate later step.
 */
#include "app/hooks/PluginHooks.h"

#include <string>
#include <vector>

#include "app/CommandBarMenus.h"
#include "app/Prefs.h"
#include "app/WaitingList.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "platform/DialogHost.h"
#include "app/dialogs/Progress.h"
#include "base/ParamText.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Picture.h"
#include "picture/tree/LayerConvert.h"
#include "plugins/CommitLayer.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginHost.h"
#include "plugins/PluginLayerChunks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"

namespace app {

namespace {

// The window part of an invalidation, as the document windows installed it before the lens
// layers widened it.
void (*screen_invalidation)(canvas*, Rect*, cruiser*, bool, bool) = nullptr;

void InvalidateScreen(canvas* doc, Rect* area, cruiser* from) {
  // Calls the kept function and not the hook, so this path does not enter LensAwareInvalBack
  // again. Before the model hooks are installed it does nothing.
  if (screen_invalidation) screen_invalidation(doc, area, from, true, true);
}

void LensAwareInvalBack(canvas* doc, Rect* area, cruiser* skip, bool, bool include) {
  // The skipped layer and the area change places here, and the caller's fourth argument is
  // ignored: inval_back gets true for it.
  inval_back(doc, skip, area, true, include);
}

// The question before one layer is committed (dialog 155); 1 OK, 2 Cancel, 0 without a dialog.
short AskCommit(const std::string& question, bool (*toggle)()) {
  constexpr int kOk = 1, kCancel = 2, kDontAsk = 4;
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return 0;
  platform::setParamText(0, question);
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kCommitQuestionDialog);
  if (!dialog) return 0;
  dialog->setItemValue(kDontAsk, 0);
  dialog->show();
  for (;;) {
    int const hit = dialog->modal(StandardModalFilter());
    // Only OK and Cancel end the loop; after any other item the dialog stays up.
    if (hit == kOk || hit == kCancel) return short(hit);
    // The preference changes at once, and stays changed whatever the answer.
    if (hit == kDontAsk) dialog->setItemValue(kDontAsk, toggle() ? 1 : 0);
  }
}

void PluginStopAlert(short id, const char* first, const char* second) {
  // Both slots are written on each call, null or not, so a text left by an earlier alert cannot
  // appear in this one.
  platform::setParamText(0, first ? first : "");
  platform::setParamText(1, second ? second : "");
  stop_alert(id);
}

}  // namespace

void install_plugin_layer_model_hooks() {
  canvas_hooks().release_plugin_layer = pf_release_layer;
  canvas_hooks().pf_update_lens = pf_update_lens;
  // The test keeps a second installation from saving LensAwareInvalBack as the window's own
  // function, which would send InvalidateScreen back through the lens layers. The windows'
  // function has to be in the hook by now, because whatever is found here is what gets kept.
  if (canvas_hooks().inval_back != LensAwareInvalBack) screen_invalidation = canvas_hooks().inval_back;
  canvas_hooks().inval_back = LensAwareInvalBack;
  UndoHooks& undo = undo_hooks();
  undo.pf_private_undo = pf_private_undo;
  // The type test has to come before the cast, as undo can pass any layer. The rectangle is copied
  // because pf_render takes a pointer it could write through.
  undo.pf_render = [](cruiser* item, Rect const& r) {
    if (!is_plugin_layer(item)) return;
    Rect area = r;
    pf_render(static_cast<cruiser_plugin*>(item), &area);
  };
}

void install_plugin_layer_command_hooks() {
  layer_copy_hooks().copy_plugin = [](cruiser* item) -> cruiser* {
    // Null tells the caller that the layer is not a plug-in layer.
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

bool startPlugins(AppContext&, std::string&) {
  // The record is filled before install_plugins runs, so a plug-in that calls the host while
  // loading finds its functions in place.
  PluginHost& host = plugin_host();
  host.plugin_alert = [](short index, int32_t result, const char* detail) {
    note_alert_plugin(index, result, detail);
  };
  host.stop_alert = PluginStopAlert;
  host.error_report = [](const char* text) { error(text); };
  host.close_progress = wk_done;
  host.find_menu_by_key = [](const char* key) -> platform::Menu* { return GetMenuInfo(key).menu; };
  host.register_menu_command = nullptr;
  host.add_layer_icon = [](void*, bool flag, const unsigned char* name) {
    // Plug-ins hand icons over as pictures of their own; the program's default icon stands for them.
    add_icon_to_waiting_list(nullptr, flag, name);
  };
  host.invalidate_screen = InvalidateScreen;
  host.redraw_document = [](canvas* doc) {
    if (auto invalidate = canvas_hooks().invalidate_edit_area; invalidate && doc && doc->edit_area)
      invalidate(doc->edit_area, nullptr);
  };
  host.ask_commit = AskCommit;
  // The preference is stored as a number: nonzero means commit without the question, and the
  // setter writes only 1 or 0.
  host.commit_without_asking = [] { return prefs.commit_question_answer != 0; };
  host.set_commit_without_asking = [](bool on) { prefs.commit_question_answer = on ? 1 : 0; };
  install_plugin_layer_state_hooks();
  before_install_plugins();
  return install_plugins();
}

bool finishPluginMenus(AppContext&, std::string&) {
  after_install_plugins();
  return true;
}

}  // namespace app
