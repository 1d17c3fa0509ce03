/*
 * Averages the selected anchors of a document's paths, joins two closed shapes into a compound,
 * and splits a compound into separate shapes. Each editing command first repeats its own legality
 * test and returns false before touching any shape when that fails. The edits then share an order:
 * open the undo operation, record the old state, change points or list links, and recompute
 * bounds, with the floater invalidated before and after the change.
 */
#include <cstdlib>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerListOps.h"
#include "shapes/pathedit/PathEdit.h"
#include "shapes/pathedit/PathEditTokens.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

// The selected items met walking the list top-down, open groups entered, a selected group
// counted itself.
void selected_items(cruiser_group* g, std::vector<cruiser*>* out) {
  for (queue* q = g->members.prev; q != &g->members; q = q->prev) {
    auto* item = static_cast<cruiser*>(q);
    // A selected group is counted but not entered, so its members do not add to the count. A
    // closed group that is not selected is passed over with whatever it holds.
    if (item->selected) out->push_back(item);
    else if (is_group_item(item) && item->open) selected_items(as_group(item), out);
  }
}

bool closed_shape(cruiser* item) { return is_shape_item(item) && !static_cast<shape*>(item)->is_open_path(); }

int32_t width_of(shape const* s) { return s->fixed_bounds[2] - s->fixed_bounds[0]; }
int32_t height_of(shape const* s) { return s->fixed_bounds[3] - s->fixed_bounds[1]; }

template <typename Fn>
void each_selected_anchor(canvas* doc, Fn const& fn) {
  each_shape_in_list(doc, [&](shape* s) {
    each_outline(s, [&](shape& o) {
      // Stops short of the record at point_count, which repeats the first one; including it would
      // weigh the first anchor twice in the mean.
      for (short i = 0; i < o.point_count; ++i)
        if (o.points[size_t(i)].flags & kAnchorSelected) fn(*s, o, i);
    });
  });
}

}  // namespace

bool average_legal(canvas* doc) {
  if (!doc) return false;
  SelectedPointCount& c = selected_point_count();
  // The scan leaves its result in a shared counter, so it is cleared first and the counts of an
  // earlier scan cannot mix in.
  c = SelectedPointCount{};
  control_point_scan(doc);
  return c.cps_count > 1;
}

bool do_average(canvas* doc) {
  if (!average_legal(doc)) return false;
  double sum[2] = {0, 0};
  long n = 0;
  each_selected_anchor(doc, [&](shape&, shape& o, short i) {
    for (int k = 0; k < 2; ++k) sum[k] += o.points[size_t(i)].anchor[k] / 65536.0;
    ++n;
  });
  int32_t mean[2];
  // Back to 16.16: anchors at 10 and 13 sum to 23, the mean is 11.5, and 753664 is stored.
  for (int k = 0; k < 2; ++k) mean[k] = int32_t(sum[k] / double(n) * 65536.0 + 0.5);
  bool const set[2] = {average_state.x, average_state.y};
  init_operations_undo(kTokenAverage);
  each_shape_in_list(doc, [&](shape* s) {
    // Shapes without selected anchors are left out of the undo record as well as the edit.
    if (!shape_contains_selected_curves(s)) return;
    host_floater_inval(s);
    add_shape_data_swap(s);
    each_outline(s, [&](shape& o) {
      for (short i = 0; i < o.point_count; ++i)
        if (o.points[size_t(i)].flags & kAnchorSelected)
          for (int k = 0; k < 2; ++k)
            if (set[k]) o.points[size_t(i)].anchor[k] = mean[k];
      // The closing record must equal the first, which may just have moved.
      if (o.has_points()) o.points[size_t(o.point_count)] = o.points[0];
    });
    shape_bounds(s);
    host_floater_inval(s);
  });
  doc->changed = true;
  return true;
}

void average_cpts(canvas* doc) {
  if (!do_average(doc)) return;
  // Read before the deselection, so that the same layer can be selected again afterwards.
  cruiser* current = doc->current_layer;
  deselect_all_floating_selections(doc);
  if (current) {
    current->selected = true;
    set_floating_picture(doc, current);
  }
  rec_average(average_state.x, average_state.y);
  host_menu_update();
}

bool make_compound_legal(canvas* doc) {
  if (!doc) return false;
  std::vector<cruiser*> items;
  selected_items(doc, &items);
  return items.size() == 2 && closed_shape(items[0]) && closed_shape(items[1]);
}

bool make_compound(canvas* doc) {
  if (!make_compound_legal(doc)) return false;
  std::vector<cruiser*> items;
  selected_items(doc, &items);
  auto* first = static_cast<shape*>(items[0]);
  auto* second = static_cast<shape*>(items[1]);
  // The container is the one both wider and taller; when neither is, the larger box holds.
  bool first_holds = width_of(first) > width_of(second) && height_of(first) > height_of(second);
  // Boxes of 100 x 20 and 50 x 50 reach the area test, as neither is larger both ways: 2000
  // against 2500, so the second holds. Equal areas favour the first. The products are taken in
  // double because two fixed-point sizes would overflow 32 bits.
  if (!first_holds && !(width_of(second) > width_of(first) && height_of(second) > height_of(first)))
    first_holds = double(width_of(first)) * height_of(first) >= double(width_of(second)) * height_of(second);
  shape* container = first_holds ? first : second;
  shape* member = first_holds ? second : first;
  init_operations_undo(kTokenMakeCompound);
  add_shape_data_swap(container);
  add_shape_data_swap(member);
  // Recorded while the member is still linked at its old place, before remqueue takes it out.
  add_undo_move(member);
  host_floater_inval(container);
  host_floater_inval(member);
  remqueue(member);
  member->selected = false;
  // Appends the member behind the container's existing sub-shapes. Bounds and orientation follow,
  // since both must take the new member into account.
  insqueue(container->subshapes.prev, member);
  shape_bounds(container);
  orient_shape(container, 1);
  doc->changed = true;
  host_floater_inval(container);
  set_floating_picture(doc, container);
  host_mask_list_reset();
  host_flo_reset(true);
  rec_make_compound();
  host_menu_update();
  return true;
}

bool release_compound_legal(canvas* doc) {
  if (!doc) return false;
  std::vector<cruiser*> items;
  selected_items(doc, &items);
  return items.size() == 1 && is_shape_item(items[0]) && static_cast<shape*>(items[0])->has_subshapes();
}

bool release_compound(canvas* doc) {
  if (!release_compound_legal(doc)) return false;
  std::vector<cruiser*> items;
  selected_items(doc, &items);
  auto* s = static_cast<shape*>(items[0]);
  init_operations_undo(kTokenReleaseCompound);
  host_floater_inval(s);
  // Each pass takes the first sub-shape and links it directly after s, so the order is reversed:
  // A, B, C end up as s, C, B, A.
  while (s->has_subshapes()) {
    auto* member = static_cast<shape*>(s->subshapes.next);
    add_undo_move(member);
    remqueue(member);
    insqueue(s, member);
    shape_bounds(member);
  }
  // Computed again once the members are gone, as they no longer count toward this shape's box.
  shape_bounds(s);
  host_floater_inval(s);
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
  rec_release_compound();
  host_menu_update();
  return true;
}

bool shape_is_compound(cruiser* item) {
  return is_shape_item(item) && static_cast<shape*>(item)->has_subshapes();
}
