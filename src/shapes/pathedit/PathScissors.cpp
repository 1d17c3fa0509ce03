/*
 * Cuts a path at a clicked point. find_cut turns the click into an outline and either an anchor or
 * a place inside a segment; such a place is first made an anchor, so the cut itself falls on an
 * anchor. A closed outline is then opened by open_at, an open one split by cut_open. Either way
 * the cut anchor ends up twice, once at each new end.
 */
#include <algorithm>
#include <new>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "shapes/pathedit/PathEdit.h"
#include "shapes/pathedit/PathEditTokens.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/tween/TweenGeometry.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

// owner is the layer that undo and redrawing work on; holder is the outline to cut, either owner
// itself or one of its members.
struct Cut {
  shape* owner = nullptr;
  shape* holder = nullptr;
  short index = 0;
  int32_t t = -1;  // the segment's parameter when the cut is inside one; -1 at an anchor
};

bool is_open_end(shape const* s, short index) {
  return s->is_open_path() && (index == 0 || index == s->point_count - 1);
}

bool find_cut(canvas* doc, int32_t const* point, int32_t one_pixel, Cut* cut) {
  AnchorHit anchor;
  if (search_control_points(doc, point, one_pixel, &anchor)) {
    if (is_open_end(anchor.holder, anchor.index)) return false;
    *cut = {anchor.owner, anchor.holder, anchor.index, -1};
    return true;
  }
  PathHit hit;
  if (!rt_pick_path(doc, point, 2 * one_pixel, one_pixel, &hit) || !hit.member) return false;
  shape* s = hit.member;
  // t runs from 0 to 65536 along the segment. At or beyond either limit the cut falls on the
  // anchor there; a value such as 32768 lies inside and needs a new anchor.
  if (hit.t <= 0) {
    if (is_open_end(s, hit.index)) return false;
    *cut = {hit.owner, s, hit.index, -1};
  } else if (hit.t >= 65536) {
    short const next = next_anchor(*s, hit.index);
    if (next < 0 || is_open_end(s, next)) return false;
    *cut = {hit.owner, s, next, -1};
  } else {
    *cut = {hit.owner, s, hit.index, hit.t};
  }
  return true;
}

// Undo gives back what the cut changes of the outline's flags: open, filled.
void unfill(shape* s) {
  // Has to run before the outline is marked open, or undo would save it as already open.
  shape_attr_undo_proc(s);
  s->flags &= ~kCruiserFilled;
}

// A closed outline opened at anchor `at`: it starts there and ends on a copy of it.
bool open_at(shape* s, short at) {
  try {
    // Memory is taken first, while the outline is untouched; the resize below then fits in it.
    s->points.reserve(size_t(s->point_count) + 2);
  } catch (std::bad_alloc const&) {
    return false;
  }
  short const n = s->point_count;
  // With 4 anchors cut at 2 the order becomes 2, 3, 0, 1, followed by the end copy of 2 and the
  // closing copy: 6 records, point_count 5.
  std::rotate(s->points.begin(), s->points.begin() + at, s->points.begin() + n);
  s->points.resize(size_t(n) + 2);
  control_point end = s->points[0];
  end.flags &= ~kSegmentKindMask;
  // No segment leaves the end, so its outgoing wing is drawn in to the anchor.
  for (int k = 0; k < 2; ++k) end.wing1[k] = end.anchor[k];
  s->points[size_t(n)] = end;
  s->points[size_t(n) + 1] = s->points[0];
  s->point_count = short(n + 1);
  s->flags |= kShapeOpen;
  return true;
}

// An open path cut at anchor `at`: the records from there on go to a new shape after it.
bool cut_open(canvas* doc, shape* s, short at) {
  shape* rest = new (std::nothrow) shape;
  if (!rest) return false;
  *rest = *s;
  try {
    // The cut anchor goes to both paths: 5 anchors cut at 2 leave 0, 1, 2 in s and put 2, 3, 4 in
    // the new shape. s is changed only after this copy is complete.
    rest->points.assign(s->points.begin() + at, s->points.begin() + s->point_count);
    rest->points.push_back(rest->points.front());
  } catch (std::bad_alloc const&) {
    dispose_cruiser(rest);
    return false;
  }
  rest->point_count = short(rest->points.size() - 1);
  rest->flags |= kShapeOpen;
  rest->selected = false;
  s->points.resize(size_t(at) + 2);
  s->points[size_t(at)].flags &= ~kSegmentKindMask;
  s->points[size_t(at) + 1] = s->points[0];
  s->point_count = short(at + 1);
  insqueue(s, rest);
  add_undo_insert(rest, doc);
  shape_bounds(rest);
  host_floater_inval(rest);
  return true;
}

}  // namespace

bool scissors_click(canvas* doc, int32_t const* point, int32_t one_pixel) {
  if (!doc) return false;
  Cut cut;
  if (!find_cut(doc, point, one_pixel, &cut)) return false;
  init_operations_undo(kTokenScissors);
  add_shape_data_swap(cut.owner);
  host_floater_inval(cut.owner);
  if (cut.t < 0) clear_all_selected_bits(doc);
  short at = cut.index;
  if (cut.t >= 0) {
    if (!add_point(cut.holder, cut.index, cut.t)) {
      host_stop_alert(kAlertOutOfMemory);
      return false;
    }
    // The new anchor comes right after the record that starts the segment.
    at = short(cut.index + 1);
  }
  rec_point_step(kTokenScissors, point);
  shape* s = cut.holder;
  bool made = true;
  if (!s->is_open_path()) {
    if (s == cut.owner) {
      // The holes of a compound whose outline is cut become shapes of their own.
      while (s->has_subshapes()) {
        auto* member = static_cast<shape*>(s->subshapes.next);
        // Undo notes the member's place while it is still in the compound. Each member goes
        // directly after s, so the holes end up there in reverse order.
        add_undo_move(member);
        remqueue(member);
        insqueue(s, member);
        unfill(member);
        shape_bounds(member);
        host_floater_inval(member);
      }
    } else {
      // A cut hole becomes a layer after its compound, whose bounds are then found again without
      // it.
      add_undo_move(s);
      remqueue(s);
      insqueue(cut.owner, s);
      shape_bounds(cut.owner);
      host_floater_inval(cut.owner);
    }
    unfill(s);
    made = open_at(s, at);
  } else {
    made = cut_open(doc, s, at);
  }
  if (!made) host_stop_alert(kAlertOutOfMemory);
  shape_bounds(s);
  host_floater_inval(s);
  host_mask_list_reset();
  host_flo_reset(true);
  doc->changed = true;
  return made;
}
