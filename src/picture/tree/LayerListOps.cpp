/*
 * Carries out the layer list's commands by changing an item's flags, selection or links first,
 * then telling the layers model, the palettes and the display through host calls and optional
 * hooks. List walks keep shared state, which is why flo_list_traverse_init comes before each
 * flo_list_traverse. A move checks its target, saves the undo frame, relinks the item, and then
 * works out the area to redraw.
 */
#include "picture/hooks/PaletteUpdates.h"
#include "picture/tree/LayerListOps.h"

#include "picture/model/GroupBounds.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/tree/LayerWalks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/RectOps.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/model/UndoSave.h"

namespace {
constexpr short kMenuTextMove = 150;
constexpr short kLayersPalette = 3;
constexpr short kLayersPaletteSelected = 7;
constexpr short kLayerAdjusterTool = 2;

void draw_row(cruiser* item) {
  if (auto f = layer_ops_hooks().draw_list_row) f(item);
}

// The rectangle a move redisplays for one side: the outermost group's bounds, else the item's.
Rect moved_area(cruiser* outermost, cruiser* item) {
  // The bounds are recomputed because the item may have just joined or left this group, which puts
  // the stored rectangle out of date.
  if (outermost && kind_of(outermost).group) compute_group_rect(as_group(outermost));
  return outermost ? outermost->bounds : item->bounds;
}
}  // namespace

void set_visible_proc(cruiser* item) {
  item->flags &= ~kCruiserHidden;
  Layers::SetVisible(item, true);
  if (!kind_of(item).group) host_inval_floating_selection(canvas::main_buffer, item);
}

void set_invisible_proc(cruiser* item) {
  item->flags |= kCruiserHidden;
  Layers::SetVisible(item, false);
  if (!kind_of(item).group) host_inval_floating_selection(canvas::main_buffer, item);
}

void toggle_cruiser_visibility(cruiser* item) {
  if (!item) return;
  if (item->is_hidden()) set_visible_proc(item);
  else set_invisible_proc(item);
  if (canvas::main_buffer) canvas::main_buffer->changed = true;
}

void set_lock_proc(cruiser* item) { item->flags |= kCruiserLocked; }
void set_unlock_proc(cruiser* item) { item->flags &= ~kCruiserLocked; }

void do_floater_list_attributes(cruiser* item, bool open, bool visible) {
  canvas* doc = canvas::main_buffer;
  if (!item || !doc) return;
  if (kind_of(item).group && item->open != open) {
    item->open = open;
    host_mask_list_reset();
    host_flo_reset(true);
  }
  if (visible != !item->is_hidden()) {
    bool const was_visible = !item->is_hidden();
    if (kind_of(item).group) {
      // was_visible is read before the walk and picks one proc for the whole group, so members of
      // mixed visibility end up in the group's new state.
      for_all_floaters_including_group(as_group(item), was_visible ? set_invisible_proc : set_visible_proc);
      // The walk above reaches the group's members; the group itself comes here.
      (was_visible ? set_invisible_proc : set_visible_proc)(item);
    } else {
      (was_visible ? set_invisible_proc : set_visible_proc)(item);
    }
    host_inval_floating_selection(doc, item);
    host_update_void(kUpdateLayerList);
    if (auto f = picture_hooks().update_layer_corner_info) f(false);
  }
  doc->changed = true;
  host_menu_update();
}

void deselect_all_floating_selections(canvas* doc) {
  canvas* const previous = canvas::main_buffer;
  // The given document stands in as the current one for both walks. An early return added before
  // the end would leave it current by mistake.
  canvas::main_buffer = doc;
  flo_list_traverse_init();
  flo_list_traverse(
      doc,
      [](cruiser_group*, cruiser* item, short, short, void*) -> short {
        if (item->selected) {
          item->selected = false;
          deselect_all_control_points_in(item);
          draw_row(item);
        }
        return 1;
      },
      1, nullptr);
  // Clears the members of closed groups, which the first walk does not visit. It must come second:
  // run first, it would clear the flags by which the first walk finds the rows to redraw.
  flo_list_trav_2_init();
  flo_list_trav_2(
      doc,
      [](cruiser_group*, cruiser* item, short, short) -> short {
        item->selected = false;
        deselect_all_control_points_in(item);
        return 1;
      },
      1);
  canvas::main_buffer = previous;
}

void select_all_floating_selections() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  flo_list_traverse_init();
  flo_list_traverse(
      doc,
      [](cruiser_group*, cruiser* item, short, short, void*) -> short {
        if (item->selected) return 1;
        item->selected = true;
        select_all_control_points_in(item);
        draw_row(item);
        host_inval_floating_selection(canvas::main_buffer, item);
        return 1;
      },
      1, nullptr);
  cruiser* first = nullptr;
  // False when no row is selected or the list is not shown; the document is then left with no
  // current layer.
  if (!floating_picture_selection(nullptr, nullptr, &first)) {
    set_floating_picture(doc, nullptr);
    host_menu_update();
    return;
  }
  set_floating_picture(doc, first);
  host_menu_update();
  auto current_tool = tool_tracking_hooks().current_tool;
  if (palette_exists(kLayersPalette) && current_tool && current_tool() == kLayerAdjusterTool)
    palette_change_state(kLayersPalette, kLayersPaletteSelected, false);
  auto& ops = layer_ops_hooks();
  if (ops.rec_item_selection_path) ops.rec_item_selection_path(true);
  if (ops.flo_accomodate) ops.flo_accomodate();
  host_mask_list_reset();
  host_flo_reset(true);
}

bool position_within(cruiser* item, queue const* position) {
  if (position == item) return true;
  if (!is_container(item)) return false;
  cruiser_group* g = as_group(item);
  if (position == &g->members) return true;
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    if (position_within(static_cast<cruiser*>(q), position)) return true;
  }
  return false;
}

bool do_floater_move(cruiser* item, queue* below) {
  canvas* doc = canvas::main_buffer;
  // Moving a group next to one of its own members would hang it inside itself, cut off from the
  // document.
  if (!doc || !item || !below || position_within(item, below)) return false;
  if (init_other_undo(doc, kUndoLayerMoved, kMenuTextMove, false)) {
    undo_stack_entry* frame = top_undo_frame(doc);
    frame->layer_a = item;
    // Read before remqueue, while prev still names the place the item is leaving.
    frame->layer_b = item->prev;
  }
  cruiser* const old_outermost = outermost_enclosing_group(item);
  remqueue(item);
  insqueue(below, item);
  cruiser* const new_outermost = outermost_enclosing_group(item);
  // Both areas are measured after relinking. If an item spanning 60 to 80 leaves a group for the
  // top level and the group shrinks to 0 to 50, the item's own bounds supply the rest and the
  // union covers 0 to 80.
  Rect area = moved_area(old_outermost, item);
  if (new_outermost != old_outermost) area = union_rect(area, moved_area(new_outermost, item));
  inval_picture_rect(doc, &area);
  doc->changed = true;
  host_menu_update();
  return true;
}
