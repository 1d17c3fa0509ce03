/*
 * Builds open bezier paths one press at a time. A press first settles which path goes on, then
 * hands it to undo, and then closes it, makes a cusp or adds an anchor, while the drag shapes the
 * wings. Paths grow at their last anchor, so one continued from its start is reversed first. The
 * points array holds one entry more than point_count, a closing copy that rewrite_closing_copy
 * renews after changes. Hover and delete find the path through the same selected end anchor as the
 * press.
 */
#include "docwindow/shapetools/PenTool.h"

#include <algorithm>
#include <cmath>

#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/shapetools/ShapeDragTracking.h"
#include "docwindow/shapetools/ShapeEditTokens.h"
#include "docwindow/shapetools/ShapePointDrags.h"
#include "docwindow/shapetools/ShapesPointer.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/LayerKinds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/FloaterSelection.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeMemory.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/ShapePrefs.h"
#include "shapes/ShapesState.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

constexpr uint32_t kPicked = kAnchorSelected | kWingsShown;
constexpr uint32_t kKeys = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;

// The open path the pen extends; none once it is closed or deleted.
shape*& pen_path() {
  static shape* path = nullptr;
  return path;
}
// A reference to the function's static, so assigning to this name changes what pen_path() answers.
shape*& bezier_shape = pen_path();

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

void set_point(int32_t* to, int32_t const* from) {
  to[0] = from[0];
  to[1] = from[1];
}
// Reflects `from` through `about`: about 100 and from 130 give 70. The doubling is done in 64 bits
// because twice a large coordinate can pass the 32-bit range.
void mirror(int32_t* point, int32_t const* about, int32_t const* from) {
  point[0] = int32_t(2 * int64_t(about[0]) - from[0]);
  point[1] = int32_t(2 * int64_t(about[1]) - from[1]);
}
bool same(int32_t const* a, int32_t const* b) { return a[0] == b[0] && a[1] == b[1]; }

// A plain shape (no members) whose anchor `i` is an end of its open path.
bool is_open_end(shape const* s, short i) {
  return s && !s->has_subshapes() && s->is_open_path() && s->point_count > 0 &&
         (i == 0 || i == s->point_count - 1);
}

// Gives the path the default colours of what `fill` and `stroke` ask.
void paint_as(shape* s, bool fill, bool stroke) {
  s->flags &= ~(kCruiserFilled | kCruiserStroked);
  if (fill) s->flags |= kCruiserFilled;
  if (stroke) s->flags |= kCruiserStroked;
  if (shape_defaults) {
    s->fill_color = shape_defaults->fill_color;
    s->stroke_color = shape_defaults->stroke_color;
  }
}

// Makes room before raising the count, so a failed resize leaves the count as it was. Three
// anchors grow to five entries: four anchors and the closing copy. The array may move, so
// references into it taken earlier must not be used afterwards.
bool grow(shape* s) {
  try {
    s->points.resize(size_t(s->point_count) + 2);
  } catch (...) {
    return false;
  }
  ++s->point_count;
  return true;
}

// The drag of one press: live with an event, else one step to `to` (none when it is `from`).
template <typename Step>
void drag(DocEvent const* event, int32_t const* from, int32_t const* to, int32_t* end, Step const& step) {
  // The end starts out at the press, so a played step whose two points are equal runs no step and
  // still reports a valid end.
  set_point(end, from);
  if (event) {
    TrackOptions const options{true, false, true, kPenDragCursor};
    track_point_drag(
        *event, options,
        [&](PointerStep const& at) {
          step(at.fixed);
          show_overlay_now();
        },
        end);
  } else if (!same(from, to)) {
    set_point(end, to);
    step(to);
  }
}

}  // namespace

// Reverses the order of an open path's anchors so that its first becomes its last; each segment
// keeps its wings, exchanged.
void reverse_open_path(shape* s) {
  short const n = s->point_count;
  if (n < 2 || !s->has_points()) return;
  control_point* cp = s->points.data();
  // The copy is needed because records are read from the far end while the near ones are
  // overwritten. With n = 4, new record 0 takes old anchor 3, and its segment is the one old
  // record 2 held, from 2 to 3.
  std::vector<control_point> was(cp, cp + n);
  for (short k = 0; k < n; ++k) {
    control_point& to = cp[k];
    control_point const& from = was[size_t(n - 1 - k)];
    // An anchor's own state travels with it, but the segment kind belongs to the segment and comes
    // from a different record.
    uint32_t const state = from.flags & ~kSegmentKindMask;
    to = from;
    if (k + 1 < n) {
      // The segment from k to k + 1 was the one from n - 2 - k to n - 1 - k.
      control_point const& seg = was[size_t(n - 2 - k)];
      to.flags = state | (seg.flags & kSegmentKindMask);
      // Walked the other way, the wing that arrived at the segment's end is now the one that
      // leaves its start, so the two change places.
      set_point(to.wing1, seg.wing2);
      set_point(to.wing2, seg.wing1);
    } else {
      // The last anchor of an open path starts no segment, so its kind bits are cleared and its
      // wings rest on the anchor.
      to.flags = state;
      set_point(to.wing1, to.anchor);
      set_point(to.wing2, to.anchor);
    }
  }
  rewrite_closing_copy(s);
}

// The one selected anchor when it is an end of an open path.
bool selected_open_end(canvas* doc, shape** s, short* i) {
  SelectedPointCount& count = selected_point_count();
  // The scan reports through a shared record, so the count is cleared before it. The outputs are
  // written only on success, and callers set their own defaults beforehand.
  count.cps_count = 0;
  control_point_scan(doc);
  if (count.cps_count != 1 || !is_open_end(count.cps_shape[0], count.cps_index[0])) return false;
  *s = count.cps_shape[0];
  *i = count.cps_index[0];
  return true;
}

void shapes_pen_down(DocEvent const& event) {
  if (event.modifiers & kDocCommandKey) {
    shapes_pointer_down(event);
    return;
  }
  do_pen_down(&event, nullptr, nullptr);
}

bool do_pen_down(DocEvent const* event, int32_t const* from_in, int32_t const* to_in) {
  TsryEditArea* area = event ? event->area : TsryEditArea::GetCurrent();
  canvas* doc = event ? event->doc : (area ? area->GetCanvas() : nullptr);
  if (!area || !doc) return false;
  // The press as it fell finds the path to continue; the point placed is snapped to the grid or
  // the guides (a played step carries it snapped already).
  int32_t pressed[2] = {0, 0}, from[2] = {0, 0}, to[2] = {0, 0};
  if (event) press_point(*event, pressed), snapped_press_point(*event, from);
  else set_point(from, from_in), set_point(to, to_in), set_point(pressed, from_in);

  // Every return below this line has to resume broadcasting with this saved value first.
  bool const was_suspended = temp_suspend_broadcasting();
  // Which path continues: the one selected end anchor of an open path, made its last.
  shape* path = nullptr;
  short end = 0;
  if (selected_open_end(doc, &path, &end) && end == 0) reverse_open_path(path);
  // A press on an end of another open path continues that one.
  HandleHit hit;
  if (vpi_search(area, doc, pressed, &hit) && hit.code == 1 && hit.owner == hit.holder &&
      is_open_end(hit.owner, hit.index) && hit.owner != path) {
    // A path under the pointer takes precedence over the one whose end was selected.
    path = hit.owner;
    if (hit.index == 0) reverse_open_path(path);
  }

  bool const new_path = path == nullptr;
  uint32_t const flags = shapes_preferences.tool_flags;
  if (new_path) {
    deselect_floater(doc, false);
    path = make_shape(doc, nullptr, kShapeFreePath, 0, -1);
    if (!path) {
      temp_resume_broadcasting(was_suspended);
      return false;
    }
    path->flags |= kShapeOpen;
    paint_as(path, flags & kPenShapesFill, flags & kPenShapesStroke);
    insqueue(doc->members.prev, path);
    init_operations_undo(kOperationPenNewPath);
    add_undo_insert(path, doc);
    host_mask_list_reset();
    host_flo_reset(true);
  }
  bezier_shape = path;
  put_dig_point(from);
  if (!new_path) {
    init_operations_undo(kOperationPenPoint);
    // The shape's data goes to undo before this press clears flags or changes points.
    add_shape_data_swap(path);
    deselect_floater(doc, false);
    clear_all_selected_bits(doc);
    shape_inval_with_wings(path);
  }

  shape& s = *path;
  int32_t last[2];
  short const n = s.point_count;
  // Looks the record up anew on each call, since grow can move the array and leave a held
  // reference dangling.
  auto cp = [&s](short k) -> control_point& { return s.points[size_t(k)]; };

  // Closing takes at least two anchors; a press on the only anchor of a path falls to the next
  // branch.
  if (n >= 2 && shape_pt_in_hotspot(area, from, cp(0).anchor)) {
    // Close the path on its first anchor.
    cp(0).flags |= kPicked;
    cp(short(n - 1)).flags |= kWingsShown;
    s.flags &= ~kShapeOpen;
    cp(short(n - 1)).flags = (cp(short(n - 1)).flags & ~kSegmentKindMask) | kSegmentBezier;
    // The closing segment arrives opposite the first anchor's outgoing wing, which makes the join
    // smooth: an anchor at 100 with wing1 at 130 puts this wing2 at 70.
    mirror(cp(short(n - 1)).wing2, cp(0).anchor, cp(0).wing1);
    rewrite_closing_copy(&s);
    // The first wing keeps this length through the drag and takes only its direction from the
    // pointer. With length 30 and the pointer 3 across and 4 down (reach 5), the wing lies 18
    // across and 24 down from the anchor.
    double const length =
        std::hypot(double(cp(0).wing1[0]) - cp(0).anchor[0], double(cp(0).wing1[1]) - cp(0).anchor[1]);
    drag(event, from, to, last, [&](int32_t const* at) {
      control_point& first = cp(0);
      // On a corner point the two wings are independent, so the arriving one stays where it was.
      if (!(first.flags & kCornerPoint)) mirror(cp(short(n - 1)).wing2, first.anchor, at);
      double const dx = double(at[0]) - first.anchor[0], dy = double(at[1]) - first.anchor[1];
      double const reach = std::hypot(dx, dy);
      // A pointer exactly on the anchor gives no direction and would divide by zero, so the wing
      // folds onto the anchor.
      if (reach > 0) {
        first.wing1[0] = int32_t(std::lround(first.anchor[0] + dx * length / reach));
        first.wing1[1] = int32_t(std::lround(first.anchor[1] + dy * length / reach));
      } else {
        set_point(first.wing1, first.anchor);
      }
      rewrite_closing_copy(&s);
      shape_inval_with_wings(&s);
    });
    rewrite_closing_copy(&s);
    // Once closed, the path takes the closing preferences for fill and stroke instead of those it
    // was drawn with.
    paint_as(&s, flags & kClosingFills, flags & kClosingStrokes);
    orient_shape(&s, 1);
    // A closed path has no end left to extend.
    bezier_shape = nullptr;
  } else if (n >= 1 && shape_pt_in_hotspot(area, from, cp(short(n - 1)).anchor)) {
    // The last anchor again: a cusp (one point alone stays as it is).
    set_point(last, from);
    // The end reported for recording is already the press point, which a lone anchor needs because
    // no drag runs for it.
    if (n > 1) {
      control_point& end_point = cp(short(n - 1));
      end_point.flags = (end_point.flags & ~kSegmentKindMask) | kPicked | kCornerPoint | kSegmentBezier;
      bool moved = false;
      drag(event, from, to, last, [&](int32_t const* at) {
        // Only the leaving wing follows the pointer; the arriving one, kept in the record before,
        // stays put, and that makes the cusp.
        set_point(cp(short(n - 1)).wing1, at);
        moved = true;
        shape_inval_with_wings(&s);
      });
      control_point& e = cp(short(n - 1));
      // Without a drag the leaving wing folds onto the anchor, so the next segment starts with no
      // pull from it.
      if (!moved) set_point(e.wing1, e.anchor);
      e.flags &= ~(kWingsShown | kSegmentKindMask);
      rewrite_closing_copy(&s);
    }
  } else {
    // A new anchor at the press.
    if (n > 0) {
      // Used only before grow, which may move the array this refers into.
      control_point& was_last = cp(short(n - 1));
      was_last.flags =
          (was_last.flags & ~(kAnchorSelected | kSegmentKindMask)) | kWingsShown | kSegmentBezier;
    }
    if (!grow(&s)) {
      temp_resume_broadcasting(was_suspended);
      host_stop_alert(11);
      return false;
    }
    s.flags |= kShapeOpen;
    short const k = short(s.point_count - 1);
    control_point& added = cp(k);
    added = control_point{};
    added.flags = kPicked;
    set_point(added.anchor, from);
    set_point(added.wing1, from);
    set_point(added.wing2, from);
    // The arriving wing starts on the new anchor itself, so a press without a drag ends the
    // segment with no pull.
    if (k > 0) set_point(cp(short(k - 1)).wing2, from);
    rewrite_closing_copy(&s);
    drag(event, from, to, last, [&](int32_t const* at) {
      // The new anchor stays smooth while dragging: with the anchor at 50 and the pointer at 60,
      // the leaving wing is at 60 and the arriving one at 40. The first anchor of a path has no
      // arriving segment, hence the test.
      if (k > 0) mirror(cp(short(k - 1)).wing2, cp(k).anchor, at);
      set_point(cp(k).wing1, at);
      rewrite_closing_copy(&s);
      shape_inval_with_wings(&s);
    });
    // This wing belongs to a segment that does not exist yet; the next press sets it, whether it
    // adds an anchor or closes the path.
    set_point(cp(k).wing2, cp(k).wing1);
    cp(k).flags &= ~kSegmentKindMask;
    rewrite_closing_copy(&s);
    if (k == 0) {
      host_mask_list_reset();
      host_flo_reset(true);
    }
  }
  shape_bounds(&s);
  shape_inval_with_wings(&s);
  doc->changed = true;
  select_floater(doc, &s, false, false, true);
  temp_resume_broadcasting(was_suspended);
  rec_shape_dig(from, last);
  host_menu_update();
  return true;
}

int set_shapes_cursor(DocEvent const& event, bool quick_curve) {
  canvas* doc = event.doc;
  TsryEditArea* area = event.area;
  int cursor = quick_curve ? kQuickCurveCursor : kPenCursor;
  if (doc && area) {
    shape* e = nullptr;
    short end = 0;
    bool const has_end = selected_open_end(doc, &e, &end);
    // The end opposite the selected one, where a press would close the path: with five anchors and
    // the last selected it is 0, with the first selected it is 4.
    short const other = has_end ? (end == 0 ? short(e->point_count - 1) : short(0)) : short(-1);
    int32_t at[2];
    press_point(event, at);
    HandleHit hit;
    if (vpi_search(area, doc, at, &hit) && hit.code == 1 && hit.owner == hit.holder &&
        is_open_end(hit.owner, hit.index)) {
      if (has_end && hit.owner == e)
        cursor = quick_curve          ? kQuickCurveEndCursor
                 : hit.index == other ? kPenCloseCursor
                                      : kPenContinueCursor;
      else cursor = quick_curve ? kQuickCurveCursor : kPenContinueCursor;
    }
  }
  set_cursor(cursor);
  return cursor;
}

bool delete_last_shapes_point(TsryEditArea* area) {
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc) return false;
  shape* s = nullptr;
  short end = 0;
  if (!selected_open_end(doc, &s, &end)) return false;
  // The shape is marked for redrawing here with its old outline and again after the change, so the
  // removed segment's area is covered too.
  shape_inval_with_wings(s);
  // A lone anchor takes the whole shape with it, as a path without points would be left otherwise.
  if (s->point_count == 1) {
    init_operations_undo(kOperationDeleteBack);
    if (doc->current_layer == s) deselect_floater(doc, false);
    add_undo_delete(s, doc);
    // The pen must not keep pointing at a shape that has left the document.
    if (bezier_shape == s) bezier_shape = nullptr;
    host_mask_list_reset();
    host_flo_reset(true);
    doc->changed = true;
    rec_delete_back();
    host_menu_update();
    return true;
  }
  init_operations_undo(kOperationDeleteBack);
  add_shape_data_swap(s);
  bool const took = lock_shape(s);
  // Taking the first anchor shifts the others down by one, while taking the last just lowers the
  // count. The resize below evens this out: four anchors in five entries become three in four
  // either way.
  if (end == 0) {
    s->points.erase(s->points.begin());
    --s->point_count;
    s->points[0].flags |= kPicked;
  } else {
    --s->point_count;
    control_point& now_last = s->points[size_t(s->point_count - 1)];
    // The segment that left this anchor is gone, so its kind bits go as well.
    now_last.flags = (now_last.flags & ~kSegmentKindMask) | kPicked;
  }
  s->points.resize(size_t(s->point_count) + 1);
  rewrite_closing_copy(s);
  unlock_shape(s, took);
  shape_bounds(s);
  shape_inval_with_wings(s);
  doc->changed = true;
  rec_delete_back();
  host_menu_update();
  return true;
}

bool pen_tools_delete(TsryEditArea* area) {
  canvas* doc = area ? area->GetCanvas() : nullptr;
  short const tool = CToolSelector::CurrentTool();
  cruiser const* layer = doc ? doc->current_layer : nullptr;
  // The null test on the layer comes before kind_of, which is therefore reached only with a real
  // layer.
  if ((tool != 9 && tool != 10) || !layer || !(kind_of(layer).shape_item || kind_of(layer).text_item))
    return false;
  delete_last_shapes_point(area);
  return true;
}

void CShapesPenTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if (DropperDownIfOptionKey(event)) return;
  shapes_pen_down(event);
}

void CShapesPenTool::OnTrackCursor(DocEvent const& event) {
  if (event.modifiers & kDocCommandKey) {
    set_cursor(144);
    return;
  }
  // Option has to be alone to show this cursor, whereas Command above wins in any combination, as
  // it does for a press.
  if ((event.modifiers & kKeys) == kDocOptionKey) {
    set_cursor(204);
    return;
  }
  set_shapes_cursor(event, false);
}
