/*
 * Copies the selected layers and puts each copy right after its source, moved by the duplicate
 * transform. The layers are gathered into a list before any copy is made, because a copy is itself
 * selected and goes into the queue being walked. Selection then passes from each source to its
 * copy.
 */
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerDuplicate.h"
#include "shapes/pathedit/PathEdit.h"
#include "shapes/pathedit/PathEditTokens.h"
#include "shapes/selection/ShapeWalks.h"
#include "transform/ReferenceMapping.h"
#include "transform/StandardXform.h"

namespace {

// A selected group is taken whole and its members are not looked at, so nothing is copied twice.
// Selected layers inside a closed, unselected group are left out.
void selected_layers(cruiser_group* g, std::vector<cruiser*>* out) {
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (item->selected) out->push_back(item);
    else if (is_group_item(item) && item->open) selected_layers(as_group(item), out);
  }
}

// Every anchor and wing of the shapes the item holds mapped through t; other layers keep their
// pixels and place.
void transform_cruiser(cruiser* item, ref_trans const& t) {
  if (is_group_item(item)) {
    auto* g = as_group(item);
    for (queue* q = g->members.next; q != &g->members; q = q->next)
      transform_cruiser(static_cast<cruiser*>(q), t);
    compute_group_rect(g);
  } else if (is_shape_item(item)) {
    auto* s = static_cast<shape*>(item);
    each_outline(s, [&t](shape& o) {
      // Runs over the closing copy too, which keeps it equal to the first record.
      for (control_point& r : o.points)
        for (int32_t* p : {r.anchor, r.wing1, r.wing2}) reference_to_instance(&t, p);
    });
    shape_bounds(s);
  }
}

}  // namespace

bool duplicate(canvas* doc) {
  if (!doc || !doc->current_layer) return false;
  std::vector<cruiser*> items;
  selected_layers(doc, &items);
  init_operations_undo(kTokenDuplicate);
  for (cruiser* item : items) {
    if (kind_of(item).plugin_item) continue;
    host_floater_inval(item);
    cruiser* copy = duplicate_cruiser(item, nullptr);
    if (!copy) {
      host_stop_alert(kAlertOutOfMemory);
      break;
    }
    item->selected = false;
    copy->selected = true;
    insqueue(item, copy);
    add_undo_insert(copy, doc);
    ref_trans t = dup_transform();
    Rect const& b = item->bounds;
    // Centre of the source in 16.16: left 10 and right 21 give 31 * 65536 / 2 = 1015808, or 15.5.
    // Adding it to dest below makes the transform's own offset relative to that centre.
    t.source_x = int32_t((int64_t(b.left) + b.right) * 65536 / 2);
    t.source_y = int32_t((int64_t(b.top) + b.bottom) * 65536 / 2);
    t.dest_x += t.source_x;
    t.dest_y += t.source_y;
    transform_cruiser(copy, t);
    set_floating_picture(doc, copy);
    host_floater_inval(copy);
  }
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
  rec_duplicate();
  host_menu_update();
  return true;
}
