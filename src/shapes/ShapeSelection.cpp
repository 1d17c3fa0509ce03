/*
 * Turns shapes into selection paths, either one shape added to the selection by a mode, or the
 * selected closed shapes of the current document in place of the old selection. The second is a
 * command with a fixed order: open the undo step, save the old mask and paths, clear them, move
 * each outline into the document's path queue, then draw the queue into the mask. A legality test
 * and a script handler go with it, and playback runs the same command.
 */
#include "shapes/ShapeSelection.h"

#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "picture/tree/LayerListOps.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/IncrementalSelectionToken.h"
#include "selection/paths/PathSelection.h"
#include "selection/SelectionCommands.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/ShapeConvert.h"

namespace {

bool is_shape(cruiser const* item) { return item && kind_of(item).shape_item; }

// Visits the selected items of a list, and every member of a selected group.
template <class Each>
void each_selected_shape(cruiser_group* list, bool all, Each each) {
  queue* head = &list->members;
  for (queue* q = head->next; q != head;) {
    auto* item = static_cast<cruiser*>(q);
    q = q->next;  // `each` may take the item out of the list
    // Being chosen passes down: members of a selected group count even when their own flag is
    // clear, while an unselected group is still searched for members selected on their own.
    bool const chosen = all || item->selected;
    if (is_container(item)) each_selected_shape(as_group(item), chosen, each);
    else if (chosen && is_shape(item)) each(static_cast<shape*>(item));
  }
}

// Pauses broadcasting for a scope and hands back the state the pause returned, so an early exit
// also resumes it.
struct broadcast_pause {
  bool previous = false;
  broadcast_pause() {
    if (auto pause = picture_hooks().temp_suspend_broadcasting) previous = pause();
  }
  ~broadcast_pause() {
    if (auto resume = picture_hooks().temp_resume_broadcasting) resume(previous);
  }
  broadcast_pause(broadcast_pause const&) = delete;
  broadcast_pause& operator=(broadcast_pause const&) = delete;
};

// The step's undo record of the selection: its mask pixels and its paths.
void save_selection_state(canvas* doc) {
  Rect whole{0, 0, doc->height, doc->width};
  background_undo_save(doc, &whole, false);
  if (undo_stack_entry* f = top_undo_frame(doc)) {
    f->selection_saved = 1;
    f->saved_frisket_bounds = doc->selection_bounds;
  }
  save_frisket_undo(doc);
}

void clear_selection(canvas* doc) {
  delete_all_friskets(doc);
  Rect whole{0, 0, doc->height, doc->width};
  clear_friskets(doc, &whole, false);
}

// Draws the paths into the mask; the document then has a selection, shown by its marquee.
void show_selection(canvas* doc) {
  Rect changed;
  render_frisket_queue(doc, &doc->friskets, &changed);
  // When no path was made, as when every selected shape was open, the bounds are empty and both
  // flags go to 0.
  bool const any = doc->selection_bounds.bottom > doc->selection_bounds.top;
  doc->selection_active = any ? 1 : 0;
  doc->selection_marquee_flag = any ? 1 : 0;
  doc->Invalidate();
}

}  // namespace

bool shape_to_selection(canvas* doc, shape* s, short mode, bool keep_undo, bool record) {
  if (!doc || !s) return false;
  // The path is made first, so a failure returns with the shape still in place and no undo record
  // added.
  frisket* f = shape_to_frisket(s, false);
  if (!f) return false;
  host_floater_inval(s);
  if (keep_undo) {
    add_undo_delete(s, doc);
  } else {
    // A shape in no list has a null next and is only disposed. Without undo the caller's pointer
    // is dead from here on.
    if (s->next) remqueue(s);
    dispose_cruiser(s);
  }
  add_path_to_selection(doc, f, mode, record, keep_undo);
  return true;
}

void convert_shapes_to_selections() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  bool open_met = false;
  {
    broadcast_pause pause;
    init_operations_undo(kTokenConvertToSelection);
    // Has to come after the step is opened and before the clearing, or undo would have only an
    // empty selection to bring back.
    save_selection_state(doc);
    clear_selection(doc);
    view_set_frisket_hotspot_display(doc, false);
    each_selected_shape(doc, false, [&](shape* s) {
      // Open shapes stay as shapes and are only noted; the alert waits until broadcasting has
      // resumed.
      if (s->is_open_path()) {
        open_met = true;
        return;
      }
      frisket* f = shape_to_frisket(s, false);
      if (!f) return;  // the shape stays
      f->flags |= kFrisketSelected | kFrisketRendered;
      insqueue(doc->friskets.prev, f);
      host_floater_inval(s);
      add_undo_delete(s, doc);
    });
    view_set_frisket_hotspot_display(doc, true);
    deselect_all_floating_selections(doc);
    set_floating_picture(doc, nullptr);
    show_selection(doc);
    host_flo_reset(true);
    host_mask_list_reset();
    host_menu_update();
  }
  if (open_met) host_stop_alert(kAlertOpenShapesStayed);
  rec_convert_sel();
}

bool convert_shapes_to_selections_legal() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer) return false;
  bool closed = false;
  // One closed shape among the selected is enough, since the command passes over the open ones.
  each_selected_shape(doc, false, [&](shape* s) { closed = closed || !s->is_open_path(); });
  return closed;
}

void rec_convert_sel() { rec_token(kTokenConvertToSelection); }

bool proc_convert_sel(short mode, session_channel* channel, token_header*, char**, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("convert_to_selection", proc_convert_sel);
      register_token(kTokenConvertToSelection, proc_convert_sel, kNeedsDocument);
      return true;
    case kHandlerParseText:
      rec_token_direct(channel, kTokenConvertToSelection);
      return true;
    case kHandlerPrintText:
      script_output("convert_to_selection\n");
      return true;
    case kHandlerPlayBack:
      convert_shapes_to_selections();
      return true;
    default:
      return true;
  }
}
