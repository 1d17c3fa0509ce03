#include "selection/floaters/KillFloater.h"

#include "picture/model/GroupBounds.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "selection/floaters/FloaterSelection.h"

namespace {

// The top-level item holding `item` when that is not the item itself; none at the top level.
cruiser_group* outermost_group(canvas* doc, cruiser* item) {
  cruiser* top = real_find_enclosing_group(doc, item);
  return top == item ? nullptr : as_group(top);
}

}  // namespace

cruiser* find_next_floater(canvas* doc, cruiser* item) {
  if (!doc || !item || doc->current_layer != item) return nullptr;
  cruiser_group* list = find_tightest_enclosing_group(doc, item);
  if (!list) return nullptr;
  if (item->prev != &list->members) return static_cast<cruiser*>(item->prev);
  return outermost_group(doc, item);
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
    frame->layer_b = item->prev;
  }
  remqueue(item);
  if (group) compute_group_rect(group);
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
