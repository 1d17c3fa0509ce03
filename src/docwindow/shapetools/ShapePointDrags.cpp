/*
 * Carries out the mouse edits of existing paths: dragging an anchor or wing, bending or shifting a
 * segment, and the corner tool, along with the script step of the segment move. Each edit finds
 * its target, invalidates the old place, sets up undo, clears the selection, locks the shape and
 * then changes the points in place, drawing the affected parts in exclusive-or around each change.
 * finish_edit and unlock_shape close it. A record holds an anchor and the two wings of the segment
 * leaving it, so an anchor's incoming wing lives in the previous record; much of the index work
 * here follows from that.
 */
#include "docwindow/shapetools/ShapePointDrags.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/shapetools/ShapeDragTracking.h"
#include "docwindow/shapetools/ShapeEditTokens.h"
#include "docwindow/shapetools/ShapesPointer.h"
#include "docwindow/shapetools/WingChangeToken.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "raster/math/FixedMath.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/CurveMove.h"
#include "shapes/selection/SelectionPathTokens.h"
#include "shapes/ShapeMemory.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

constexpr uint32_t kPicked = kAnchorSelected | kWingsShown;

// The parts of one outline drawn in exclusive-or while a drag runs: segments (by the record they
// leave) and anchors with their wings, each once. Drawing again takes them away.
struct XorParts {
  TsryEditArea* area = nullptr;
  shape* s = nullptr;
  // Sets rather than lists, because a segment added from both of its ends would otherwise be drawn
  // twice and cancel itself.
  std::set<short> segments, anchors;
  void Draw() const {
    if (!area || !s || !s->has_points()) return;
    control_point const* cp = s->points.data();
    for (short i : segments) {
      // The neighbour is looked up at each drawing; the last anchor of an open path has none, and
      // no segment is drawn for it.
      short const next = next_anchor(*s, i);
      if (next >= 0) draw_a_curve(area, &cp[i], &cp[next], true);
    }
    for (short i : anchors) {
      short const prev = previous_anchor(*s, i);
      draw_slope(area, &cp[i], prev >= 0 ? &cp[prev] : nullptr, true);
    }
  }
  // The anchor, its wings and the segments into and out of it.
  void AddAnchor(short i) {
    // Moving an anchor or its wings can alter both adjoining segments, and the incoming one is
    // keyed by the record before.
    anchors.insert(i);
    if (short const prev = previous_anchor(*s, i); prev >= 0) segments.insert(prev);
    if (next_anchor(*s, i) >= 0) segments.insert(i);
  }
};

void add(int32_t* p, int32_t const* d) {
  p[0] += d[0];
  p[1] += d[1];
}
void set_point(int32_t* p, int32_t const* q) {
  p[0] = q[0];
  p[1] = q[1];
}
void mirror(int32_t* out, int32_t const* anchor, int32_t const* p) {
  // With the anchor at 100 and p at 130 the result is 70. The doubling is done in 64 bits because
  // twice a 16.16 coordinate can exceed 32.
  out[0] = int32_t(2 * int64_t(anchor[0]) - p[0]);
  out[1] = int32_t(2 * int64_t(anchor[1]) - p[1]);
}

// Finds the first handle under the point and fills `hit` with its code: 1 anchor, 2 wing1, 3
// wing2. All anchors of the outline are tried before any wing, so a wing lying on an anchor cannot
// hide it. Subshapes are searched after the outline itself, and `top` is handed down unchanged so
// that the hit names both the outermost shape and the outline that holds the points.
bool search_outline(TsryEditArea* area, shape* top, shape* s, int32_t const* point, HandleHit* hit) {
  if (!s->has_points()) return false;
  for (short i = 0; i < s->point_count; ++i)
    if (shape_pt_in_hotspot(area, point, s->points[size_t(i)].anchor)) {
      *hit = HandleHit{top, s, i, 1};
      return true;
    }
  for (short i = 0; i < s->point_count; ++i) {
    control_point const& cp = s->points[size_t(i)];
    // Only wings on display can be hit, and a record without a following anchor has no segment for
    // its wings to shape.
    if (next_anchor(*s, i) < 0 || !(cp.flags & kWingsShown)) continue;
    if (shape_pt_in_hotspot(area, point, cp.wing1)) {
      *hit = HandleHit{top, s, i, 2};
      return true;
    }
    if (shape_pt_in_hotspot(area, point, cp.wing2)) {
      *hit = HandleHit{top, s, i, 3};
      return true;
    }
  }
  for (queue* q = s->subshapes.next; q && q != &s->subshapes; q = q->next)
    if (search_outline(area, top, static_cast<shape*>(q), point, hit)) return true;
  return false;
}

bool vpi_proc(TsryEditArea* area, cruiser_group* g, int32_t const* point, HandleHit* hit) {
  // Members are walked from the end of the list to its start, entering groups on the way, and the
  // first hit ends the search.
  for (queue* q = g->members.prev; q && q != &g->members; q = q->prev) {
    auto* item = static_cast<cruiser*>(q);
    if (is_group_item(item)) {
      if (vpi_proc(area, static_cast<cruiser_group*>(item), point, hit)) return true;
    } else if (is_shape_item(item)) {
      auto* s = static_cast<shape*>(item);
      if (shape_pickable(s) && search_outline(area, s, s, point, hit)) return true;
    }
  }
  return false;
}

// The end of an editing gesture: the closing copy, bounds, the document changed, menus.
void finish_edit(canvas* doc, shape* owner, shape* holder) {
  // The closing copy is rewritten before the bounds and the invalidation, so both work on the
  // final points. The edits invalidate the old place before they start; this call covers the new
  // one.
  rewrite_closing_copy(holder);
  shape_bounds(owner);
  shape_inval_with_wings(owner);
  doc->changed = true;
  host_menu_update();
}

bool is_last_of_open_path(shape const& s, short i) { return next_anchor(s, i) < 0; }

// The wing the hit names, its owner and its partner (none: -1).
struct WingRoles {
  short owner = -1;
  int32_t* wing = nullptr;
  int32_t* partner = nullptr;
};
// wing1 of a record belongs to its own anchor, wing2 to the next one, so code 3 moves the owner on
// by one. On an open path of records 0, 1, 2 a hit (0, 3) gives owner 1 with partner cp[1].wing1,
// while (1, 3) gives owner 2 without a partner, as no segment leaves the last anchor. The returned
// pointers reach into s.points and hold only as long as no record is added or removed.
WingRoles roles_of(shape& s, short index, short code) {
  WingRoles r;
  control_point* cp = s.points.data();
  if (code == 2) {
    r.owner = index;
    r.wing = cp[index].wing1;
    if (short const prev = previous_anchor(s, index); prev >= 0) r.partner = cp[prev].wing2;
  } else {
    r.owner = next_anchor(s, index);
    r.wing = cp[index].wing2;
    if (r.owner >= 0 && next_anchor(s, r.owner) >= 0) r.partner = cp[r.owner].wing1;
  }
  return r;
}

// Marks the anchor selected with its wings and the incoming wing of the record before it.
void show_anchor(shape& s, short i) {
  s.points[size_t(i)].flags |= kPicked;
  // The incoming wing is drawn by the flag of the record before, so that record is marked too,
  // though its anchor is not selected.
  if (short const prev = previous_anchor(s, i); prev >= 0) s.points[size_t(prev)].flags |= kWingsShown;
}

}  // namespace

// A missing area or document counts as no hit, with `hit` left untouched.
bool vpi_search(TsryEditArea* area, canvas* doc, int32_t const* point, HandleHit* hit) {
  return area && doc && vpi_proc(area, doc, point, hit);
}

// Drags one anchor or one wing from press to release and records the result as a script step.
// False means the press was not taken here, so the caller can try something else with it.
bool shapes_vertex_down(DocEvent const& event, bool) {
  canvas* doc = event.doc;
  TsryEditArea* area = event.area;
  int32_t press[2];
  press_point(event, press);
  HandleHit hit;
  if (!vpi_search(area, doc, press, &hit)) return false;
  shape& s = *hit.holder;
  bool const shift = (event.modifiers & kDocShiftKey) != 0;
  // An anchor already selected, or pressed with shift, is left alone before anything has changed;
  // this drag is for a single anchor that the press itself selects. Wings are taken in either
  // case.
  if (hit.code == 1 && ((s.points[size_t(hit.index)].flags & kAnchorSelected) || shift)) return false;

  // Where the shape was: its resting display goes with the next redraw.
  shape_inval_with_wings(hit.owner);
  init_operations_undo(kOperationWingChange);
  // The data swap is added while the shape still has its old points and flags; clearing the
  // selection on the next line already alters flags.
  add_shape_data_swap(hit.owner);
  clear_all_selected_bits(doc);
  bool const took = lock_shape(hit.owner);
  // The drag steps below work through this pointer and those in WingRoles, so records must not be
  // added or removed until the drag is over.
  control_point* cp = s.points.data();
  XorParts parts{area, &s, {}, {}};
  TrackOptions const options{true, true, true, kPointDragCursor};

  if (hit.code == 1) {
    short const i = hit.index;
    show_anchor(s, i);
    short const prev = previous_anchor(s, i);
    bool const last_open = is_last_of_open_path(s, i);
    // The last anchor of an open path has no outgoing segment; its wing1 is kept as the mirror of
    // the incoming wing. With the anchor at 100 and the incoming wing at 80 the offset is 20, and
    // after a drag to 150 wing1 is set to 170.
    int32_t incoming[2] = {0, 0};
    if (last_open && prev >= 0)
      incoming[0] = cp[i].anchor[0] - cp[prev].wing2[0], incoming[1] = cp[i].anchor[1] - cp[prev].wing2[1];
    parts.AddAnchor(i);
    rewrite_closing_copy(&s);
    // This first drawing puts the parts on screen. Each step then draws to remove them, changes
    // the points and draws again, and one drawing after the drag clears them. A change made
    // without the removal before it would leave the old lines behind.
    parts.Draw();
    int32_t total[2] = {0, 0};
    track_point_drag(event, options, [&](PointerStep const& at) {
      // The distance is taken from the anchor's present place, not from the press: an anchor at
      // 100 grabbed at 102 and moved to 110 goes by 10 and sits exactly on the pointer. This lets
      // a snapped point land on the grid or guide.
      int32_t const d[2] = {at.fixed[0] - cp[i].anchor[0], at.fixed[1] - cp[i].anchor[1]};
      if (!d[0] && !d[1]) return;
      parts.Draw();
      add(cp[i].anchor, d);
      // Both wings of the anchor travel with it, its own wing1 and the incoming wing in the record
      // before, so the tangents keep their direction and length.
      add(cp[i].wing1, d);
      if (prev >= 0) add(cp[prev].wing2, d);
      add(total, d);
      rewrite_closing_copy(&s);
      parts.Draw();
    });
    parts.Draw();
    if (last_open && prev >= 0)
      cp[i].wing1[0] = cp[i].anchor[0] + incoming[0], cp[i].wing1[1] = cp[i].anchor[1] + incoming[1];
    // The move replays on the points selected when it plays: the dragged anchor alone is named
    // first.
    if (total[0] || total[1]) {
      rec_full_selection_path();
      rec_control_point_move(total);
    }
  } else {
    bool const control = (event.modifiers & kDocControlKey) != 0;
    WingRoles const r = roles_of(s, hit.index, hit.code);
    if (r.owner < 0) {
      unlock_shape(hit.owner, took);
      return false;
    }
    // Control flips the corner flag before the tracking starts, so the whole drag follows the new
    // state: a corner's partner stays put, a smooth anchor's partner follows.
    if (control) cp[r.owner].flags ^= kCornerPoint;
    int32_t const start[2] = {r.wing[0], r.wing[1]};
    // The partner keeps the length it had when the drag began, as the step's playback does.
    int32_t const partner_length = r.partner ? FixedVectorLength(r.partner[0] - cp[r.owner].anchor[0],
                                                                 r.partner[1] - cp[r.owner].anchor[1])
                                             : 0;
    bool preserve = true;
    show_anchor(s, r.owner);
    parts.AddAnchor(r.owner);
    rewrite_closing_copy(&s);
    parts.Draw();
    track_point_drag(event, options, [&](PointerStep const& at) {
      if (at.fixed[0] == r.wing[0] && at.fixed[1] == r.wing[1]) return;
      parts.Draw();
      int32_t const* anchor = cp[r.owner].anchor;
      // Ends up as the shift state of the last step that moved the wing; it goes into the recorded
      // step, so a replay can choose the same rule for the partner.
      preserve = (at.modifiers & kDocShiftKey) == 0;
      if (!(cp[r.owner].flags & kCornerPoint) && r.partner) {
        // With shift the partner becomes the exact mirror and takes the dragged wing's length;
        // without it the partner only turns and keeps the length measured at the start.
        if (at.modifiers & kDocShiftKey) {
          mirror(r.partner, anchor, at.fixed);
        } else {
          turn_opposite_wing(r.partner, anchor, at.fixed, partner_length);
        }
      }
      set_point(r.wing, at.fixed);
      rewrite_closing_copy(&s);
      parts.Draw();
    });
    parts.Draw();
    // The dragged wing is the incoming one of an open path's last anchor, which has no partner, so
    // its mirrored wing1 is brought up to date here.
    if (hit.code == 3 && is_last_of_open_path(s, r.owner)) {
      short const prev = previous_anchor(s, r.owner);
      if (prev >= 0) mirror(cp[r.owner].wing1, cp[r.owner].anchor, cp[prev].wing2);
    }
    int32_t const delta[2] = {r.wing[0] - start[0], r.wing[1] - start[1]};
    // A control press is recorded even without movement, since it has already flipped the corner
    // flag.
    if (delta[0] || delta[1] || control) rec_wing_change(&s, hit.index, hit.code, control, preserve, delta);
  }
  show_overlay_now();
  finish_edit(doc, hit.owner, &s);
  unlock_shape(hit.owner, took);
  return true;
}

// Applies a press on an anchor to the selection without starting a drag. `now_selected` is written
// only when an anchor was hit, and shows the state after the press, which may be deselected.
bool hit_in_control_point(DocEvent const& event, bool* now_selected) {
  canvas* doc = event.doc;
  if (!doc || !event.area) return false;
  int32_t press[2];
  press_point(event, press);
  AnchorHit hit;
  if (!search_control_points(doc, press, event.area->one_pixel(), &hit)) return false;
  control_point& cp = hit.holder->points[size_t(hit.index)];
  // The anchor's selected state is passed on before selcpt gets to change it.
  shape_pickstart((event.modifiers & kDocShiftKey) != 0, (cp.flags & kAnchorSelected) != 0, doc);
  selcpt(&cp);
  // The selection works on flags in the records, so the closing copy is refreshed here as after a
  // move of points.
  rewrite_closing_copy(hit.holder);
  if (now_selected) *now_selected = (cp.flags & kAnchorSelected) != 0;
  return true;
}

bool shapes_curve_down(DocEvent const& event) {
  int32_t press[2];
  press_point(event, press);
  // The second point is only a placeholder for the end, which the tracking overwrites.
  return do_curve_move(&event, press, press);
}

// Moves the segment under `from`. With an event it follows the mouse; without one it is a replay
// on the current area and applies `to` in one go. A straight segment is shifted whole with both
// anchors, a curved one keeps its anchors and gets new wings.
bool do_curve_move(DocEvent const* event, int32_t const* from, int32_t const* to) {
  TsryEditArea* area = event ? event->area : TsryEditArea::GetCurrent();
  canvas* doc = event ? event->doc : (area ? area->GetCanvas() : nullptr);
  if (!area || !doc) return false;
  PathHit hit;
  if (!rt_pick_path(doc, from, 2 * area->one_pixel(), area->one_pixel(), &hit)) return false;
  shape& s = *hit.member;
  short const i = hit.index, next = next_anchor(s, i);
  // t is the 16.16 position along the segment, 0x10000 being its end. At both ends a Bezier curve
  // lies on the anchor whatever its wings are, so no wing change could move the curve there.
  if (hit.t <= 0 || hit.t >= 0x10000 || next < 0) return false;

  shape_inval_with_wings(hit.owner);
  init_operations_undo(kOperationCurveMove);
  add_shape_data_swap(hit.owner);
  clear_all_selected_bits(doc);
  bool const took = lock_shape(hit.owner);
  control_point* cp = s.points.data();
  short const prev = previous_anchor(s, i);
  // Straight means that each wing lies exactly on its anchor; wings that merely lie along the line
  // count as curved.
  bool const straight = cp[i].wing1[0] == cp[i].anchor[0] && cp[i].wing1[1] == cp[i].anchor[1] &&
                        cp[i].wing2[0] == cp[next].anchor[0] && cp[i].wing2[1] == cp[next].anchor[1];
  // Copies of the records before the move: apply adds the full distance from `from` to these each
  // time, so rounding does not build up over a long drag.
  control_point const start_i = cp[i], start_next = cp[next];
  control_point const start_prev = prev >= 0 ? cp[prev] : control_point{};
  if (!straight) cp[i].flags |= kWingsShown;
  XorParts parts{area, &s, {}, {}};
  parts.segments.insert(i);
  // Shifting a straight segment moves both its anchors and so also bends the segments on either
  // side. Bending a curved one changes only itself, but its wings are shown and must be redrawn.
  if (straight) {
    if (prev >= 0) parts.segments.insert(prev);
    if (next_anchor(s, next) >= 0) parts.segments.insert(next);
  } else {
    parts.anchors.insert(i);
    parts.anchors.insert(next);
  }
  rewrite_closing_copy(&s);

  auto apply = [&](int32_t const* at) {
    int32_t const d[2] = {at[0] - from[0], at[1] - from[1]};
    if (!d[0] && !d[1]) return false;
    if (straight) {
      for (int k = 0; k < 2; ++k) {
        cp[i].anchor[k] = start_i.anchor[k] + d[k];
        cp[i].wing1[k] = start_i.wing1[k] + d[k];
        cp[i].wing2[k] = start_i.wing2[k] + d[k];
        // wing2 of this record serves the anchor after it and stays, unless the path is closed
        // with two points; then `next` is also `prev` and the line for `prev` moves it.
        cp[next].anchor[k] = start_next.anchor[k] + d[k];
        cp[next].wing1[k] = start_next.wing1[k] + d[k];
        if (prev >= 0) cp[prev].wing2[k] = start_prev.wing2[k] + d[k];
      }
      // The wings of a two-point closed path are one record's: both follow.
      rewrite_closing_copy(&s);
      return true;
    }
    int32_t c1[2], c2[2];
    // When move_curve answers false the wings stay as the last successful step left them.
    if (!move_curve(start_i.anchor, start_i.wing1, start_i.wing2, start_next.anchor, hit.t, d, c1, c2))
      return false;
    set_point(cp[i].wing1, c1);
    set_point(cp[i].wing2, c2);
    rewrite_closing_copy(&s);
    return true;
  };

  int32_t end[2] = {to[0], to[1]};
  if (event) {
    parts.Draw();
    // No snapping and no threshold: the segment follows from the first pixel, and by the distance
    // moved rather than to a point.
    TrackOptions const options{false, false, false, kPointDragCursor};
    track_point_drag(
        *event, options,
        [&](PointerStep const& at) {
          parts.Draw();
          apply(at.fixed);
          parts.Draw();
        },
        end);
    parts.Draw();
    show_overlay_now();
  } else {
    apply(to);
  }
  shape_bounds(hit.owner);
  finish_edit(doc, hit.owner, &s);
  unlock_shape(hit.owner, took);
  rec_curve_move(from, end);
  return true;
}

// Reshapes the wings at the handle under `from`: on an anchor it pulls out a new symmetric pair or
// retracts both, on a wing it flips the anchor between corner and smooth. As in do_curve_move, a
// null event replays the edit on the current area with `to` as its end.
bool corner_click(DocEvent const* event, int32_t const* from, int32_t const* to) {
  TsryEditArea* area = event ? event->area : TsryEditArea::GetCurrent();
  canvas* doc = event ? event->doc : (area ? area->GetCanvas() : nullptr);
  if (!area || !doc) return false;
  HandleHit hit;
  if (!vpi_search(area, doc, from, &hit)) return false;
  shape& s = *hit.holder;
  shape_inval_with_wings(hit.owner);
  init_operations_undo(kOperationCornerClick);
  add_shape_data_swap(hit.owner);
  clear_all_selected_bits(doc);
  bool const took = lock_shape(hit.owner);
  control_point* cp = s.points.data();
  XorParts parts{area, &s, {}, {}};
  int32_t const one = area->one_pixel();

  // The anchor and the wing case need different changes; the common code below calls whichever was
  // chosen.
  std::function<void(int32_t const*)> apply;
  short owner = hit.index;
  if (hit.code == 1) {
    short const i = hit.index, prev = previous_anchor(s, i);
    show_anchor(s, i);
    // i, prev and, in the other case, r are captured by value because they go out of scope before
    // apply is called; what is captured by reference lives to the end of the function.
    apply = [&, i, prev](int32_t const* at) {
      int32_t const* anchor = cp[i].anchor;
      // Nearer than 3 screen pixels in both x and y retracts the wings onto the anchor. With
      // one_pixel at 65536, an offset of (2.5, 1) pixels retracts and (3, 0) pulls wings out. The
      // differences are formed in 64 bits so that distant points cannot overflow.
      if (std::llabs(int64_t(at[0]) - anchor[0]) < 3 * int64_t(one) &&
          std::llabs(int64_t(at[1]) - anchor[1]) < 3 * int64_t(one)) {
        set_point(cp[i].wing1, anchor);
        if (prev >= 0) set_point(cp[prev].wing2, anchor);
      } else {
        set_point(cp[i].wing1, at);
        // The new outgoing wing sits on the pointer and the incoming one opposite at equal length,
        // giving a smooth anchor.
        if (prev >= 0) mirror(cp[prev].wing2, anchor, at);
      }
      rewrite_closing_copy(&s);
    };
  } else {
    WingRoles const r = roles_of(s, hit.index, hit.code);
    owner = r.owner;
    if (owner >= 0) {
      show_anchor(s, owner);
      // Flipped once, before any move. A smooth anchor becomes a corner, whose wing then moves
      // alone; a corner becomes smooth, and its partner is mirrored from the first move on.
      cp[owner].flags ^= kCornerPoint;
    }
    apply = [&, r](int32_t const* at) {
      if (r.owner < 0) return;
      set_point(r.wing, at);
      if (!(cp[r.owner].flags & kCornerPoint) && r.partner) mirror(r.partner, cp[r.owner].anchor, at);
      rewrite_closing_copy(&s);
    };
  }
  if (owner >= 0) parts.AddAnchor(owner);
  rewrite_closing_copy(&s);

  int32_t end[2] = {from[0], from[1]};
  if (event) {
    parts.Draw();
    TrackOptions const options{true, false, true, kPointDragCursor};
    bool moved = false;
    track_point_drag(
        *event, options,
        [&](PointerStep const& at) {
          parts.Draw();
          apply(at.fixed);
          moved = true;
          parts.Draw();
        },
        end);
    parts.Draw();
    show_overlay_now();
    if (!moved) set_point(end, from);
  } else {
    set_point(end, to);
    apply(to);
  }
  // An open path's last anchor gets its wing1 from the incoming wing here as well; code 2 needs no
  // such step, for it names a wing with a segment leaving its anchor.
  if (owner >= 0 && is_last_of_open_path(s, owner) && (hit.code == 1 || hit.code == 3)) {
    short const prev = previous_anchor(s, owner);
    if (prev >= 0) mirror(cp[owner].wing1, cp[owner].anchor, cp[prev].wing2);
  }
  finish_edit(doc, hit.owner, &s);
  unlock_shape(hit.owner, took);
  // The two points are all a replay needs: the handle is searched again at the first, and the
  // second is where the wing ends.
  rec_corner_click(from, end);
  return true;
}

void corner_tool_down(DocEvent const& event) {
  // With the command key held the press goes to the pointer tool instead, and the corner edit is
  // not tried.
  if (event.modifiers & kDocCommandKey) {
    shapes_pointer_down(event);
    return;
  }
  int32_t press[2];
  press_point(event, press);
  // The selection scan runs only after an edit, which has replaced the selected anchors.
  if (corner_click(&event, press, press)) control_point_shape_selection_scan(event.doc);
}

void rec_curve_move(int32_t const* from, int32_t const* to) {
  // 16 is the size of the four 4-byte values that follow the header; the parser writes and the
  // reader checks the same length.
  token_header const header{uint16_t(kTokenCurveMove), 0, uint32_t(sizeof(token_header) + 16)};
  token_put(&header, sizeof header, kValueHeader);
  int32_t const v[4] = {from[0], from[1], to[0], to[1]};
  for (int32_t const& value : v) token_put(&value, sizeof value, kValueLongs);
}

bool proc_curve_move(short mode, session_channel* channel, token_header* header, char** text, bool) {
  // The keywords stand in the stored order of the values, from before to, x before y.
  static char const* const kKeywords[4] = {"fromx", "fromy", "tox", "toy"};
  int32_t v[4] = {0, 0, 0, 0};
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenCurveMove, proc_curve_move);
      return true;
    case kHandlerParseText: {
      for (int k = 0; k < 4; ++k)
        if (!kw_fixed(text, kKeywords[k], &v[k], 1, 0)) return false;
      // Everything up to the end of the line must parse before the first byte is written, so a bad
      // line adds no token.
      if (!assure_eol(text)) return false;
      token_header const made{uint16_t(kTokenCurveMove), 0, uint32_t(sizeof(token_header) + 16)};
      token_put_to(channel, &made, sizeof made, kValueHeader);
      for (int32_t const& value : v) token_put_to(channel, &value, sizeof value, kValueLongs);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      // A token of another length is refused before any value is taken from the channel.
      if (header && header->length != sizeof(token_header) + 16) return false;
      for (int32_t& value : v)
        if (session_get_bytes(channel, &value, sizeof value, kValueLongs) != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[160];
        // The values are 16.16, so -32768 prints as -0.50000.
        std::snprintf(line, sizeof line, "curve_move fromx %8.5f fromy %8.5f tox %8.5f toy %8.5f\n",
                      v[0] / 65536.0, v[1] / 65536.0, v[2] / 65536.0, v[3] / 65536.0);
        script_output(line);
      } else if (mode == kHandlerPlayBack) {
        int32_t const from[2] = {v[0], v[1]}, to[2] = {v[2], v[3]};
        // Playback records the token again through the edit itself.
        do_curve_move(nullptr, from, to);
      }
      return true;
    }
    default:
      return true;
  }
}
