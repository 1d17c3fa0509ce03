#include <new>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "shapes/pathedit/PathEdit.h"
#include "shapes/pathedit/PathEditTokens.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

bool selected_anchor(shape const& s, short i) { return (s.points[size_t(i)].flags & kAnchorSelected) != 0; }

bool has_selected_anchor(shape const& s) {
  for (short i = 0; i < s.point_count; ++i)
    if (selected_anchor(s, i)) return true;
  return false;
}

// The records kept, each with the closing copy after them; an open path's new last record has
// no segment.
void keep_records(shape& s, control_points& kept, bool open) {
  if (!kept.empty()) {
    if (open) kept.back().flags &= ~kSegmentKindMask;
    kept.push_back(kept.front());
  }
  s.point_count = short(kept.empty() ? 0 : kept.size() - 1);
  s.points.swap(kept);
}

// Heal: the segment over each gap keeps the outgoing wing of the anchor before it and the
// incoming wing of the anchor after it.
bool heal_outline(shape& s) {
  short const n = s.point_count;
  bool const open = s.is_open_path();
  control_points kept;
  try {
    kept.reserve(size_t(n) + 1);
  } catch (std::bad_alloc const&) {
    return false;
  }
  for (short i = 0; i < n; ++i) {
    if (selected_anchor(s, i)) continue;
    short const before = previous_anchor(s, i);
    if (before < 0 || !selected_anchor(s, before)) continue;
    for (short j = before; j >= 0;) {
      if (!selected_anchor(s, j)) {
        for (int k = 0; k < 2; ++k) s.points[size_t(j)].wing2[k] = s.points[size_t(before)].wing2[k];
        break;
      }
      j = previous_anchor(s, j);
      if (j == before) break;
    }
  }
  for (short i = 0; i < n; ++i)
    if (!selected_anchor(s, i)) kept.push_back(s.points[size_t(i)]);
  keep_records(s, kept, open);
  return true;
}

// Sever: the unselected runs between the selected anchors, in order from the first run.
bool runs_of(shape const& s, std::vector<control_points>* runs) {
  short const n = s.point_count;
  bool const open = s.is_open_path();
  try {
    for (short i = 0; i < n; ++i) {
      if (selected_anchor(s, i)) continue;
      short const before = previous_anchor(s, i);
      if (!(before < 0 ? open && i == 0 : selected_anchor(s, before))) continue;
      control_points run;
      for (short k = i; k >= 0 && !selected_anchor(s, k);) {
        run.push_back(s.points[size_t(k)]);
        k = next_anchor(s, k);
        if (k == i) break;
      }
      run.back().flags &= ~kSegmentKindMask;
      run.push_back(run.front());
      runs->push_back(std::move(run));
    }
  } catch (std::bad_alloc const&) {
    return false;
  }
  return true;
}

// Cuts the outline at its selected anchors. Every piece but the last becomes a new open shape
// after `after` in its list; the last stays in the outline. All pieces are made before any is
// put in place, so memory running out leaves the outline whole.
bool sever_outline(canvas* doc, shape& s, cruiser* after) {
  std::vector<control_points> runs;
  if (!runs_of(s, &runs)) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  // No run at all: everything was selected, which deletes the outline.
  if (runs.empty()) {
    s.point_count = 0;
    s.points.clear();
    return true;
  }
  std::vector<shape*> pieces;
  bool made = true;
  for (size_t r = 0; r + 1 < runs.size() && made; ++r) {
    shape* piece = new (std::nothrow) shape;
    if (piece) {
      *piece = s;
      piece->points.swap(runs[r]);
      piece->point_count = short(piece->points.size() - 1);
      piece->flags |= kShapeOpen;
      piece->selected = false;
    }
    try {
      if (piece) pieces.push_back(piece);
    } catch (std::bad_alloc const&) {
      dispose_cruiser(piece);
      piece = nullptr;
    }
    made = piece != nullptr;
  }
  if (!made) {
    for (shape* piece : pieces) dispose_cruiser(piece);
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  for (shape* piece : pieces) {
    insqueue(after, piece);
    add_undo_insert(piece, doc);
    shape_bounds(piece);
    host_floater_inval(piece);
    after = piece;
  }
  s.points.swap(runs.back());
  s.point_count = short(s.points.size() - 1);
  s.flags |= kShapeOpen;
  return true;
}

bool kill_outline(canvas* doc, shape& s, bool sever, cruiser* after) {
  if (!has_selected_anchor(s)) return false;
  // A cut marks the outline open: undo gives the flag back with the attributes.
  if (sever) shape_attr_undo_proc(&s);
  bool all = true;
  for (short i = 0; i < s.point_count && all; ++i) all = selected_anchor(s, i);
  if (all) {
    s.point_count = 0;
    s.points.clear();
    return true;
  }
  return sever ? sever_outline(doc, s, after) : heal_outline(s);
}

// True when something in the shape changed.
bool kill_shape(canvas* doc, shape* s, bool sever) {
  if (!shape_contains_selected_curves(s)) return false;
  host_floater_inval(s);
  add_shape_data_swap(s);
  bool const took = lock_shape(s);
  kill_outline(doc, *s, sever, s);
  for (queue* q = s->subshapes.next; q != &s->subshapes;) {
    auto* member = static_cast<shape*>(q);
    q = q->next;
    kill_outline(doc, *member, sever, s);
    if (member->point_count == 0) add_undo_delete(member, doc);
  }
  unlock_shape(s, took);
  return true;
}

bool kill_cpts_group(canvas* doc, cruiser_group* g, bool sever) {
  bool changed = false;
  for (queue* q = g->members.next; q != &g->members;) {
    auto* item = static_cast<cruiser*>(q);
    q = q->next;  // pieces cut off go in after the item and are not visited
    if (is_shape_item(item)) {
      auto* s = static_cast<shape*>(item);
      if (!kill_shape(doc, s, sever)) continue;
      changed = true;
      if (s->point_count == 0) {
        add_undo_delete(s, doc);
      } else {
        shape_bounds(s);
        host_floater_inval(s);
      }
    } else if (is_group_item(item)) {
      auto* inner = as_group(item);
      if (!kill_cpts_group(doc, inner, sever)) continue;
      changed = true;
      if (!inner->has_members()) add_undo_delete(inner, doc);
      else compute_group_rect(inner);
    }
  }
  return changed;
}

cruiser* first_selected(cruiser_group* g) {
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (item->selected) return item;
    if (is_group_item(item) && item->open)
      if (cruiser* inner = first_selected(as_group(item))) return inner;
  }
  return nullptr;
}

}  // namespace

void redo_floating_picture_after_delete(canvas* doc) {
  if (!doc) return;
  set_floating_picture(doc, first_selected(doc));
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
}

void kill_control_points(canvas* doc, bool sever) {
  if (!doc) return;
  init_operations_undo(kTokenDeletePoints);
  if (kill_cpts_group(doc, doc, sever)) doc->changed = true;
  redo_floating_picture_after_delete(doc);
  rec_delete_control_points(sever);
}

bool control_point_sub(canvas* doc, int32_t const* point, int32_t one_pixel) {
  if (!doc) return false;
  AnchorHit hit;
  if (!search_control_points(doc, point, one_pixel, &hit)) {
    host_sys_beep();
    return false;
  }
  init_operations_undo(kTokenRemovePoint);
  clear_all_selected_bits(doc);
  hit.holder->points[size_t(hit.index)].flags |= kAnchorSelected;
  kill_cpts_group(doc, doc, false);
  doc->changed = true;
  rec_point_step(kTokenRemovePoint, point);
  redo_floating_picture_after_delete(doc);
  return true;
}
