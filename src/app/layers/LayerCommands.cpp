/*
 * Binds the Layers menu's commands to the procedures that do the work. Most handlers ignore their
 * parameters and forward at once; the lock, options and deselect commands first look up the
 * current document or its current layer and do nothing without one. The lock state lives in a bit
 * of the layer's flags, which both the toggle and the menu text read.
 */
#include "app/layers/LayerCommands.h"

#include <utility>

#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsMenuState.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/GeneralCommit.h"
#include "picture/commands/LayerDelete.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/commands/LayerGroupCommands.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/Canvas.h"
#include "picture/tree/Grouping.h"
#include "picture/tree/LayerCreate.h"
#include "picture/tree/LayerListOps.h"
#include "picture/tree/LayerOrder.h"
#include "picture/tree/LayerVisitors.h"
#include "platform/menus/Menu.h"
#include "selection/floaters/FloaterDuplicate.h"
#include "selection/floaters/FloaterSelection.h"

namespace {

constexpr short kLockCategory = 399;

cruiser* current_layer() {
  canvas* doc = canvas::main_buffer;
  return doc ? doc->current_layer : nullptr;
}

}  // namespace

void CMDNewLayer(const CMDParams&) { do_new_floater(false, true, kNewLayerFill); }
void CMDDelete(const CMDParams&) { delete_btn_proc(false); }
void CMDGroupFloaters(const CMDParams&) { group_btn_proc(false); }
void CMDUngroupFloaters(const CMDParams&) { ungroup_btn_proc(); }
void CMDCollapse(const CMDParams& params) {
  if (params.flag) collapse_btn_proc();
}
void CMDDeselectAllFloaters(const CMDParams&) {
  if (canvas* doc = canvas::main_buffer) deselect_floater(doc, true);
}
void CMDDuplicateFloater(const CMDParams&) { duplicate_selected_floater(); }
void CMDDrop(const CMDParams&) { drop_btn_proc(); }
void CMDConvertToDefaultLayer(const CMDParams&) { general_commit(); }
void CMDDropAllFloaters(const CMDParams&) { drop_all_btn_proc(); }
// The drop keeps the layers' transparency as the selection; the option goes back to what the
// user had set, not to off.
void CMDDropFloaterWithMask(const CMDParams&) {
  // The old value must be read before the option is forced on, since the last call puts it back: a
  // user who had it on keeps it on.
  const bool was = drop_store_mask;
  store_on_drop_changeproc(0, true);
  drop_btn_proc();
  store_on_drop_changeproc(0, was);
}
void CMDMoveFloaterToBack(const CMDParams&) { back_btn_proc(); }
void CMDMoveFloaterToFront(const CMDParams&) { front_btn_proc(); }
void CMDMoveFloaterBackOneLayer(const CMDParams&) { backwards_btn_proc(); }
void CMDMoveFloaterForwardsOneLayer(const CMDParams&) { forwards_btn_proc(); }

// The options of the current layer's kind: liquid ink, shape or plug-in; other kinds have none.
void CMDPluginFloaterOptions(const CMDParams&) {
  cruiser* item = current_layer();
  if (!item) return;
  const LayerKind& kind = kind_of(item);
  const LayerCommandHooks& hooks = layer_command_hooks();
  // The kinds are tested in this order, and the first match decides. A hook that is not installed
  // makes the command do nothing for that kind.
  if (kind.medium == LayerMedium::kLiquidInk) {
    if (hooks.do_liquid_ink_layer_options) hooks.do_liquid_ink_layer_options(item);
  } else if (kind.shape_item) {
    // Unlike the other two hooks, this one is not handed the layer.
    if (hooks.shape_name_dialog) hooks.shape_name_dialog(false);
  } else if (kind.plugin_item) {
    if (hooks.plugin_options) hooks.plugin_options(item);
  }
}

const char* lock_item_text() {
  cruiser* item = current_layer();
  return item && (item->flags & kCruiserLocked) ? "Unlock" : "Lock";
}

void CMDToggleFloaterLock(const CMDParams&) {
  cruiser* item = current_layer();
  if (!item) return;
  // The flip comes first and the new state is read back, so the palette update and the group's
  // members below all get the state after the change.
  item->flags ^= kCruiserLocked;
  const bool locked = (item->flags & kCruiserLocked) != 0;
  palettes::update_bool_dispatcher(kLockCategory, locked, false);
  // Members are set to the group's new state, not flipped one by one: locking a group with one
  // locked and one unlocked member leaves both locked.
  if (kind_of(item).group)
    for_all_floaters_including_group(as_group(item), locked ? set_lock_proc : set_unlock_proc);
  redo_flo_list();
}
