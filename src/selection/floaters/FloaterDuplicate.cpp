#include "selection/floaters/FloaterDuplicate.h"

#include <algorithm>
#include <vector>

#include "picture/commands/LayerSelect.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/DigitalWet.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerVisitors.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"

bool copy_memory_error = false;

namespace {

constexpr int kCursorBusy = 4;

// The user stopped a copy's progress window during the current command.
bool copy_aborted = false;
// The layers holding members that the current command copied whole: the walk over the selection
// goes on into their members at every depth, which the copies carry already.
std::vector<cruiser*> copied_holders;

bool inside_copied_holder(canvas* doc, cruiser* item) {
  for (cruiser_group* holder = find_tightest_enclosing_group(doc, item); holder && holder != doc;
       holder = find_tightest_enclosing_group(doc, holder))
    if (std::find(copied_holders.begin(), copied_holders.end(), holder) != copied_holders.end()) return true;
  return false;
}

void link_copy(canvas* doc, cruiser* item, cruiser* copy) {
  insqueue(item, copy);
  add_undo_insert(copy, doc);
  host_floater_inval(copy);
  item->selected = false;
  copy->selected = true;
  deselect_all_control_points_in(item);
  if (doc->current_layer != item) return;
  set_floating_picture(doc, copy);
  doc->selection_rect = copy->bounds;
  if (doc->GetEditArea()) doc->_picture_rect_to_window_rect(&doc->selection_rect, &doc->screen_bounds);
}

constexpr BareToken kDuplicateToken{"floating_duplicate_selection", kTokenFloatDuplicate,
                                    kNeedsDocument | kNeedsFloatingLayer, "floating_duplicate_selection\n",
                                    [] { duplicate_selected_floater(); }};

}  // namespace

void option_copy_proc(cruiser* item) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !item || copy_memory_error || copy_aborted) return;
  if (inside_copied_holder(doc, item)) return;
  cruiser* copy = duplicate_cruiser(item, &item->bounds);
  if (!copy) {
    // A stopped progress window leaves no copy either; that is no shortage of memory.
    (host_test_abort() ? copy_aborted : copy_memory_error) = true;
    return;
  }
  // The copy holds the wet plane already; a state of its own finds the wet paint there.
  if (auto* source = dynamic_cast<layer*>(item);
      source && source->digital_wet && kind_of(source).real_picture) {
    auto* wet_copy = static_cast<layer*>(copy);
    wet_copy->digital_wet = source->digital_wet->MakeFor(wet_copy, false);
  }
  link_copy(doc, item, copy);
  if (kind_of(item).carries_members) copied_holders.push_back(item);
}

bool duplicate_selected_floater() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer) return false;
  host_set_cursor(kCursorBusy);
  copy_memory_error = false;
  copy_aborted = false;
  copied_holders.clear();
  if (!init_operations_undo(kMenuTextDuplicateLayer)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return false;
  }
  for_all_selected_floaters(option_copy_proc);
  copied_holders.clear();
  if (copy_aborted) {
    // Recording or changing anything more would keep a step the user took back.
    undo(true);
    host_mask_list_reset();
    host_flo_reset(true);
    return false;
  }
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
  flo_accomodate();
  if (copy_memory_error) host_stop_alert(kAlertOutOfMemory);
  rec_float_duplicate();
  return true;
}

void rec_float_duplicate() { rec_token(kTokenFloatDuplicate); }

bool proc_float_duplicate(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kDuplicateToken, proc_float_duplicate, mode, channel, text);
}
