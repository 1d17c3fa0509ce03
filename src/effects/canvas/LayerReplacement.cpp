/*
 * Swaps image layers for transformed copies inside an undo frame that the caller has already
 * opened. replace_image_layers walks a member list and hands each image layer to a callback, and a
 * callback such as one built on turn_layer makes the copy and passes it to replace_layer for the
 * exchange. Groups stay in place and have their rectangles recomputed once their members are done.
 * A failure is only reported upwards; taking back the finished swaps is left to the caller's undo.
 */
#include "effects/canvas/LayerReplacement.h"

#include <cmath>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "selection/floaters/FloatSelection.h"
#include "transform_layers/LayerTransforms.h"

void replace_layer(canvas* doc, layer* old, layer* made, int dh, int dv) {
  made->name = old->name;
  made->flags = old->flags;
  made->selected = old->selected;
  made->layer_composite_method = old->layer_composite_method;
  made->depth_method = old->depth_method;
  made->opacity = old->opacity;
  made->use_mask = old->use_mask;
  made->mask_inverted = old->mask_inverted;
  // translate_floater takes no distance, so the move travels through the shared tran_xoff and
  // tran_yoff, which must be set just before the call.
  tran_xoff = short(dh);
  tran_yoff = short(dv);
  translate_floater(made);
  // Read before the swap, while `old` can still be compared with the current layer.
  bool const current = doc->current_layer == old;
  insqueue(old->prev, made);
  add_undo_insert(made, doc);
  add_undo_delete(old, doc);
  if (current) set_floating_picture(doc, made);
}

bool turn_layer(canvas* doc, layer* old, double radians, double cos, double sin, double fromX, double fromY,
                double toX, double toY) {
  layer* made = rotate_picture(old, radians);
  if (!made) return false;
  double const cx = (old->bounds.left + old->bounds.right) / 2.0 - fromX;
  double const cy = (old->bounds.top + old->bounds.bottom) / 2.0 - fromY;
  // A quarter turn has cos 0 and sin 1: a centre 10 to the right of the from point gives nx = toX
  // and ny = toY - 10, so it ends up above the to point.
  double const nx = cx * cos + cy * sin + toX;
  double const ny = -cx * sin + cy * cos + toY;
  int const w = made->bounds.right - made->bounds.left, h = made->bounds.bottom - made->bounds.top;
  // The copy is placed by its centre, because its box usually differs in size from the old one.
  // Subtracting its present corner turns the target position into the distance replace_layer
  // expects.
  replace_layer(doc, old, made, int(std::lround(nx - w / 2.0)) - made->bounds.left,
                int(std::lround(ny - h / 2.0)) - made->bounds.top);
  return true;
}

bool replace_image_layers(canvas* doc, queue* members, std::function<bool(layer*)> const& replace) {
  // The walk replaces members as it goes: take the list first.
  std::vector<cruiser*> items;
  for (queue* q = members->next; q != members; q = q->next) items.push_back(static_cast<cruiser*>(q));
  for (cruiser* item : items) {
    if (kind_of(item).group) {
      // The old bounds are saved before any member changes, and the new ones are computed only
      // after the whole subtree has succeeded.
      add_undo_group_bounds(as_group(item));
      if (!replace_image_layers(doc, &as_group(item)->members, replace)) return false;
      compute_group_rect(as_group(item));
    } else if (kind_of(item).own_planes && !replace(static_cast<layer*>(item))) {
      return false;
    }
  }
  return true;
}

void transform_group_members(canvas* doc, cruiser_group* group, void (*each)(cruiser* member)) {
  add_undo_group_bounds(group);
  std::vector<cruiser*> members;
  for (queue* q = group->members.next; q != &group->members; q = q->next)
    members.push_back(static_cast<cruiser*>(q));
  for (cruiser* m : members) each(m);
  compute_group_rect(group);
  set_floating_picture(doc, group);
  host_floater_inval(group);
}
