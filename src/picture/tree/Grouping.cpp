#include "picture/hooks/PaletteUpdates.h"
#include "picture/tree/Grouping.h"

#include "framework/IndexString.h"
#include "picture/hooks/AlignToPath.h"
#include "picture/model/GroupBounds.h"
#include "picture/tree/LayerNaming.h"
#include "picture/hooks/SelectionPathHooks.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerWalks.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/RectOps.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"

namespace {
constexpr short kMenuTextGroup = 93;
constexpr short kGroupBaseName = 248;

void inval_item(cruiser* item) { host_floater_inval(item); }

void ungroup_selected(cruiser* item) { ungroup_one_item(item); }

struct Gathering {
  cruiser_group* group = nullptr;
  undo_stack_entry* frame = nullptr;  // the open frame, which takes the membership records
  Rect rect{0, 0, 0, 0};
  bool begun = false;
  queue* result = nullptr;
};

// Records where the item stood, first in the frame's list, so that the list ends bottom-most first.
bool record_membership(undo_stack_entry* frame, cruiser* item) {
  if (!add_undo_membership(frame, item, item->prev)) return false;
  queue* record = frame->membership.prev;
  remqueue(record);
  insqueue(&frame->membership, record);
  return true;
}

short gather_selected(cruiser_group*, cruiser* item, short, short, void* user) {
  auto& g = *static_cast<Gathering*>(user);
  if (!item->selected) return 1;
  Rect const r = on_screen_rect(item);
  if (!g.begun) g.result = item->next;
  g.rect = g.begun ? union_rect(g.rect, r) : r;
  g.begun = true;
  if (g.frame && !record_membership(g.frame, item)) {
    host_stop_alert(kAlertOutOfMemory);
    return 0;
  }
  // The walk goes top first, so putting each item at the bottom keeps their stacking order.
  remqueue(item);
  insqueue(&g.group->members, item);
  item->selected = false;
  deselect_all_control_points_in(item);
  return 1;
}
}  // namespace

queue* group_selected_floating_pictures(cruiser_group* group, Rect* bounds, undo_stack_entry* frame) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !group || !layer_list_shown()) return nullptr;
  Gathering g;
  g.group = group;
  g.frame = frame;
  flo_list_traverse_init();
  flo_list_traverse(doc, gather_selected, 1, &g);
  if (g.begun && bounds) *bounds = g.rect;
  return g.result;
}

bool group_items(bool within_operation) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !are_floating_selections(doc)) return false;
  Rect sel;
  short count = 0;
  cruiser* first = nullptr;
  if (!floating_picture_selection(&sel, &count, &first)) return false;

  cruiser_group* group = make_empty_cruiser_group();
  if (!group) return false;
  group->open = false;
  group->selected = true;
  unsigned char base[256];
  GetIndexString(base, 1, kGroupBaseName);
  set_cruiser_name_to_highest_number(doc, base, group->name);

  // A grouping frame of its own, unless an operation's frame is open: either way the open frame
  // takes each member's place and the group. A grouping frame (the operation may be one, as a
  // collapse is) keeps the group as its own change; another frame keeps it beside its records, and
  // its undo takes the group apart after the operation's later steps.
  undo_stack_entry* frame = nullptr;
  if (!within_operation)
    frame = init_other_undo(doc, kUndoGroup, kMenuTextGroup, false) ? top_undo_frame(doc) : nullptr;
  else frame = top_undo_frame(doc);
  for_all_selected_floaters(inval_item);

  Rect moved;
  queue* position = group_selected_floating_pictures(group, &moved, frame);
  if (!position) {
    dispose_cruiser(group);
    return false;
  }
  insqueue(position->prev, group);

  if (frame) {
    if (frame->kind == kUndoGroup) frame->layer_a = group;
    else frame->grouping = group;
    frame->saved_selection_rect = doc->selection_rect;
  }

  host_flo_reset(true);
  compute_group_rect(group);
  doc->layer_drag = false;
  doc->layer_drag_copy = false;
  set_floating_picture(doc, group);
  host_inval_floating_selection(doc, group);
  host_mask_list_reset();
  host_flo_reset(false);
  host_menu_update();
  return true;
}

void ungroup_one_item(cruiser* item) {
  canvas* doc = canvas::main_buffer;
  if (!item || !kind_of(item).group || !doc) return;
  cruiser_group* group = as_group(item);
  host_floater_inval(group);
  queue* remembered = group->prev;

  undo_stack_entry* frame = nullptr;
  if (init_other_undo(doc, kUndoUngroup, kMenuTextGroup, false)) {
    frame = top_undo_frame(doc);
    frame->layer_b = remembered;
    frame->layer_a = group;
    frame->saved_selection_rect = doc->selection_rect;
  }

  remqueue(group);
  group->next = group->prev = nullptr;
  while (group->has_members()) {
    cruiser* member = group->first_member();
    if (frame && !add_undo_membership(frame, member, member->prev)) {
      host_stop_alert(kAlertOutOfMemory);
      break;
    }
    remqueue(member);
    insqueue(remembered, member);
    Rect r;
    compute_item_rect(member, &r);
    set_floating_picture(doc, member);
    host_floater_inval(member);
    remembered = member;
  }
  doc->layers_changed = true;
  if (doc->current_layer == group) set_floating_picture(doc, nullptr);
  // Without an undo frame to keep it, the emptied group has no owner left.
  if (!frame) dispose_cruiser(group);
}

void ungroup_items() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer) return;
  auto& host = picture_hooks();
  bool previous = host.temp_suspend_broadcasting ? host.temp_suspend_broadcasting() : false;
  for_all_selected_floaters(ungroup_selected);
  host_mask_list_reset();
  host_flo_reset(true);
  if (host.temp_resume_broadcasting) host.temp_resume_broadcasting(previous);
  host_menu_update();
}

void redo_flo_list() {
  auto& host = picture_hooks();
  if (host.init_flo_list) host.init_flo_list();
  host_update_void(kUpdateLayerList);
  if (host.update_layer_corner_info) host.update_layer_corner_info(false);
  if (host.enable_disable_objects_in_updt_cat)
    host.enable_disable_objects_in_updt_cat(can_align_to_path(), kUpdateAlignToPath, false);
}
