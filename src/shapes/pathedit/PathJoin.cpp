/*
 * Joins path ends, turns paths round and adds an anchor inside a segment. A record holds the
 * segment that leaves its anchor: wing1 is the control point on its own side, wing2 the one beside
 * the next anchor. After the point_count records comes a copy of the first, which has to be
 * renewed after an edit. join_cpts checks the selection through join_legal, then merges two paths
 * or closes one, and records the step only after that worked.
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
#include "shapes/ShapePrefs.h"
#include "shapes/ShapesState.h"
#include "shapes/tween/TweenGeometry.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

// Exact equality in 16.16: ends one unit apart are different places and get a segment between
// them.
bool same_place(int32_t const* a, int32_t const* b) { return a[0] == b[0] && a[1] == b[1]; }

// A straight segment from record r to the anchor at `to`.
void straight_to(control_point& r, int32_t const* to) {
  // Control points lying on the two ends make the curve a straight line.
  for (int k = 0; k < 2; ++k) {
    r.wing1[k] = r.anchor[k];
    r.wing2[k] = to[k];
  }
  r.flags = (r.flags & ~kSegmentKindMask) | kSegmentBezier;
}

bool is_end(shape const* s, short index) { return index == 0 || index == s->point_count - 1; }

// The fill and stroke a path closed by the pen gets, by the shape preferences.
void closing_attributes(shape* s) {
  uint32_t const flags = shapes_preferences.tool_flags;
  // Both bits are cleared first, so with neither preference set the closed path has no fill and no
  // stroke.
  s->flags &= ~(kCruiserFilled | kCruiserStroked);
  if (flags & kClosingFills) {
    s->flags |= kCruiserFilled;
    if (shape_defaults) s->fill_color = shape_defaults->fill_color;
  }
  if (flags & kClosingStrokes) {
    s->flags |= kCruiserStroked;
    if (shape_defaults) s->stroke_color = shape_defaults->stroke_color;
  }
}

bool join_two(canvas* doc, shape* a, short ia, shape* b, short ib) {
  control_points joined;
  try {
    // Room for both paths is taken before the undo frame opens, so running out here leaves them as
    // they were and the appends below need no more memory.
    joined.reserve(size_t(a->point_count + b->point_count) + 1);
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  init_operations_undo(kTokenJoin);
  add_shape_data_swap(a);
  // The chosen end of a must come last and that of b first; a path lying the other way is turned
  // round.
  if (ia == 0 && a->point_count > 1) reverse_edges(a);
  bool const b_reversed = ib == b->point_count - 1 && b->point_count > 1;
  if (b_reversed) reverse_edges(b);
  joined.assign(a->points.begin(), a->points.begin() + a->point_count);
  control_point const& b_first = b->points[0];
  // Ends at the same place share one anchor: paths of 3 and 4 anchors give 6, not 7. Dropping the
  // record keeps the curve arriving there, since its wing2 is in the record before.
  if (same_place(joined.back().anchor, b_first.anchor)) joined.pop_back();
  else straight_to(joined.back(), b_first.anchor);
  joined.insert(joined.end(), b->points.begin(), b->points.begin() + b->point_count);
  joined.push_back(joined.front());
  a->points.swap(joined);
  a->point_count = short(a->points.size() - 1);
  // b is turned back to its own direction before it goes to undo, as only a had its data saved.
  if (b_reversed) reverse_edges(b);
  add_undo_delete(b, doc);
  host_mask_list_reset();
  host_flo_reset(true);
  return true;
}

void close_path(shape* s) {
  init_operations_undo(kTokenJoin);
  add_shape_data_swap(s);
  shape_attr_undo_proc(s);
  s->flags &= ~kShapeOpen;
  control_point& last = s->points[size_t(s->point_count - 1)];
  // With 4 anchors and the last on the first, the count falls to 3 and record 3 becomes the
  // closing copy.
  if (same_place(last.anchor, s->points[0].anchor)) --s->point_count;
  else straight_to(last, s->points[0].anchor);
  s->points[size_t(s->point_count)] = s->points[0];
  closing_attributes(s);
}

}  // namespace

void reverse_edges(shape* s) {
  if (!s || s->point_count < 2 || !s->has_points()) return;
  short const n = s->point_count;
  bool const took = lock_shape(s);
  // The closing copy stays out of the reversal and is rewritten at the end.
  std::reverse(s->points.begin(), s->points.begin() + n);
  for (short i = 0; i + 1 < n; ++i) {
    control_point& r = s->points[size_t(i)];
    control_point const& next = s->points[size_t(i + 1)];
    for (int k = 0; k < 2; ++k) {
      r.wing1[k] = next.wing2[k];
      r.wing2[k] = next.wing1[k];
    }
  }
  // The wings were read from each following record before it was rewritten itself.
  s->points[0].flags = (s->points[0].flags & ~kSegmentKindMask) | kSegmentBezier;
  control_point& last = s->points[size_t(n - 1)];
  last.flags &= ~kSegmentKindMask;
  control_point const& before = s->points[size_t(n - 2)];
  // No segment leaves the last anchor, so its outgoing wing mirrors the incoming one: anchor 100
  // and wing 90 give 110.
  for (int k = 0; k < 2; ++k) last.wing1[k] = 2 * last.anchor[k] - before.wing2[k];
  s->points[size_t(n)] = s->points[0];
  unlock_shape(s, took);
}

bool join_legal(canvas* doc) {
  if (!doc) return false;
  SelectedPointCount& c = selected_point_count();
  // c refers to the shared result that the scan fills, so the old result is cleared first.
  c = SelectedPointCount{};
  control_point_scan(doc);
  if (c.cps_count != 2) return false;
  for (int k = 0; k < 2; ++k) {
    shape const* s = c.cps_shape[k];
    if (!s || !s->is_open_path() || !is_end(s, c.cps_index[k])) return false;
  }
  return true;
}

bool join_cpts(canvas* doc) {
  if (!join_legal(doc)) return false;
  // A copy, so a later scan cannot change the two ends while they are being joined.
  SelectedPointCount const c = selected_point_count();
  shape* a = c.cps_shape[0];
  shape* b = c.cps_shape[1];
  host_floater_inval(a);
  if (a != b) {
    host_floater_inval(b);
    if (!join_two(doc, a, c.cps_index[0], b, c.cps_index[1])) return false;
  } else {
    close_path(a);
  }
  shape_bounds(a);
  host_floater_inval(a);
  doc->changed = true;
  host_menu_update();
  rec_join();
  return true;
}

bool control_point_add(canvas* doc, int32_t const* point, int32_t one_pixel) {
  if (!doc) return false;
  AnchorHit anchor;
  PathHit hit;
  if (search_control_points(doc, point, one_pixel, &anchor) ||
      !rt_pick_path(doc, point, 2 * one_pixel, one_pixel, &hit) || !hit.member) {
    host_sys_beep();
    return false;
  }
  init_operations_undo(kTokenAddPoint);
  add_shape_data_swap(hit.owner);
  clear_all_selected_bits(doc);
  if (!add_point(hit.member, hit.index, hit.t)) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  hit.member->points[size_t(hit.index + 1)].flags |= kAnchorSelected | kWingsShown;
  hit.member->points[size_t(hit.index)].flags |= kWingsShown;
  // The segment's start may be record 0, whose changed flags must then reach the closing copy.
  hit.member->points[size_t(hit.member->point_count)] = hit.member->points[0];
  shape_bounds(hit.owner);
  rec_point_step(kTokenAddPoint, point);
  host_floater_inval(hit.owner);
  doc->changed = true;
  return true;
}
