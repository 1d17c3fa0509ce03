/*
 * Takes layers out of a document's layer tree, singly or all selected ones under one undo step,
 * and keeps the current layer and the group bounds in line with what is left. A removal looks up
 * the outermost group, and the successor where one is wanted, while the item is still linked; then
 * it unlinks the item and recomputes the group's bounds. The shared flag kill_floater_undo_save
 * decides whether kill_floater goes through the undo frame, so that frame must be open before the
 * flag is set.
 */
#include "selection/floaters/KillFloater.h"

#include "picture/model/GroupBounds.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/floaters/FloaterSelection.h"

#include <vector>

bool kill_floater_undo_save = false;

namespace {

// The top-level item holding `item` when that is not the item itself; none at the top level.
cruiser_group* outermost_group(canvas* doc, cruiser* item) {
  cruiser* top = real_find_enclosing_group(doc, item);
  return top == item ? nullptr : as_group(top);
}

std::vector<cruiser*> selected_of(canvas* doc) {
  // The callback captures nothing, so this static carries the destination into it. It is set just
  // for the length of the walk, which must not start another one.
  static std::vector<cruiser*>* into = nullptr;
  std::vector<cruiser*> found;
  into = &found;
  fasf_group(
      doc, [](cruiser* item) { into->push_back(item); }, false);
  into = nullptr;
  return found;
}

void play_float_kill() {
  if (kill_selected_floaters(canvas::main_buffer)) rec_float_kill();
}

constexpr BareToken kFloatKillToken{"delete_floating_selection", kTokenFloatKill,
                                    kNeedsDocument | kNeedsFloatingLayer, "delete_floating_selection\n",
                                    play_float_kill};

}  // namespace

cruiser* find_next_floater(canvas* doc, cruiser* item) {
  if (!doc || !item || doc->current_layer != item) return nullptr;
  cruiser_group* list = find_tightest_enclosing_group(doc, item);
  if (!list) return nullptr;
  // The members form a ring closed by the list head, so a prev equal to the head means first in
  // the list. With A, B, C in order, B gives A, and A gives the outermost group.
  if (item->prev != &list->members) return static_cast<cruiser*>(item->prev);
  return outermost_group(doc, item);
}

cruiser* find_prev_floater(canvas* doc, cruiser* item) {
  if (!doc || !item || doc->current_layer != item) return nullptr;
  cruiser_group* list = find_tightest_enclosing_group(doc, item);
  if (!list) return nullptr;
  if (item->next != &list->members) return static_cast<cruiser*>(item->next);
  return outermost_group(doc, item);
}

bool kill_floater(canvas* doc, cruiser* item) {
  if (!doc || !item || (kind_of(item).group && item->open)) return false;
  if (!find_tightest_enclosing_group(doc, item)) return false;
  bool const current = doc->current_layer == item;
  // Looked up before anything changes: find_next_floater answers only for the current layer, and
  // both lookups need the item's links.
  cruiser* next = find_next_floater(doc, item);
  cruiser_group* group = outermost_group(doc, item);
  if (current) set_floating_picture(doc, nullptr);
  item->selected = false;
  if (kill_floater_undo_save) add_undo_delete(item, doc);
  else {
    remqueue(item);
    item->next = item->prev = nullptr;
  }
  if (group) compute_group_rect(group);
  if (current && next) set_floating_picture(doc, next);
  return true;
}

bool kill_selected_floaters(canvas* doc) {
  if (!doc) return false;
  // A separate list, because the removals below unlink items from the tree that the walk goes
  // through.
  std::vector<cruiser*> const items = selected_of(doc);
  if (items.empty()) return false;
  for (cruiser* item : items) host_floater_inval(item);
  if (!init_operations_undo(kDeleteSelectedMenuText)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return false;
  }
  bool const saved = kill_floater_undo_save;
  kill_floater_undo_save = true;
  // A layer inside another selected one goes with it; an open group stays.
  for (cruiser* item : items)
    if (find_tightest_enclosing_group(doc, item)) kill_floater(doc, item);
  kill_floater_undo_save = saved;
  // A current layer inside a deleted group went with it.
  if (doc->current_layer && !find_tightest_enclosing_group(doc, doc->current_layer))
    set_floating_picture(doc, nullptr);
  done_with_undo();
  // With A, B, C in one list, B and C selected and C current, A ends up current whichever of the
  // two is removed first.
  if (doc->current_layer) select_floater(doc, doc->current_layer, false, false, true);
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return true;
}

bool kill_floating_selection(canvas* doc, cruiser* item, bool undoable) {
  if (!doc || !item || (kind_of(item).group && item->open)) return false;
  cruiser_group* group = outermost_group(doc, item);
  if (undoable) {
    if (!init_other_undo(doc, kUndoLayerRemoved, kDeleteLayerMenuText, false)) {
      host_stop_alert(kAlertUndoPlaneCopy);
      return false;
    }
    undo_stack_entry* frame = top_undo_frame(doc);
    frame->layer_a = item;
    // The neighbour before the item marks its old place, so it is read before remqueue; for the
    // first item it is the list head.
    frame->layer_b = item->prev;
  }
  remqueue(item);
  if (group) compute_group_rect(group);
  // No successor is chosen here; a caller that wants one finds it before the call.
  if (doc->current_layer == item) set_floating_picture(doc, nullptr);
  return true;
}

void delete_current_floater(canvas* doc) {
  if (!is_floating(doc)) return;
  cruiser* item = doc->current_layer;
  cruiser* next = find_next_floater(doc, item);
  host_floater_inval(item);
  if (!kill_floating_selection(doc, item, true)) return;
  done_with_undo();
  if (next) select_floater(doc, next, false, false, true);
  doc->changed = true;
  host_flo_reset(true);
  host_menu_update();
}

void rec_float_kill() { rec_token(kTokenFloatKill); }

bool proc_float_kill(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kFloatKillToken, proc_float_kill, mode, channel, text);
}
