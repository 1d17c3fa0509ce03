// Moving the selected anchors with their wings, and the bookkeeping around it: which segments
// change, their undo records, bounds and redraw.
#include <algorithm>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeMemory.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

void move_point(int32_t* p, int32_t const* d) {
  p[0] += d[0];
  p[1] += d[1];
}

// A segment's flag lives in the record it starts from, and the segment is affected when either of
// its ends is selected. In a run of records 0 to 3 with only 2 selected, records 1 and 2 are
// flagged, since segments 1-2 and 2-3 both change. Where next_anchor gives a negative value no
// segment starts, and the flag is cleared.
void set_affected_outline(shape& s) {
  if (!s.has_points()) return;
  for (short i = 0; i < s.point_count; ++i) {
    control_point& cp = s.points[size_t(i)];
    short const next = next_anchor(s, i);
    bool const affected =
        next >= 0 && ((cp.flags & kAnchorSelected) || (s.points[size_t(next)].flags & kAnchorSelected));
    cp.flags = affected ? cp.flags | kSegmentAffected : cp.flags & ~kSegmentAffected;
  }
  rewrite_closing_copy(&s);
}

// Joins the shape's bounds and the rectangle of its wings into box, ordered left, top, right,
// bottom. While *first is true the old contents of box are ignored and overwritten; a shape
// without points or without a wing rectangle changes neither.
bool add_box(shape* s, int32_t* box, bool* first) {
  int32_t wings[4];
  if (!s->has_points() || !shape_wing_rect(s, wings)) return false;
  int32_t const b[4] = {std::min(s->fixed_bounds[0], wings[0]), std::min(s->fixed_bounds[1], wings[1]),
                        std::max(s->fixed_bounds[2], wings[2]), std::max(s->fixed_bounds[3], wings[3])};
  if (*first) {
    std::copy(b, b + 4, box);
    *first = false;
  } else {
    box[0] = std::min(box[0], b[0]);
    box[1] = std::min(box[1], b[1]);
    box[2] = std::max(box[2], b[2]);
    box[3] = std::max(box[3], b[3]);
  }
  return true;
}

// New rectangles for the groups that hold a shape with affected segments, inner ones first.
void update_groups(cruiser_group* g) {
  for (queue* q = g->members.next; q && q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (!is_group_item(item)) continue;
    auto* group = static_cast<cruiser_group*>(item);
    bool holds = false;
    each_shape_in_list(group, [&](shape* s) { holds = holds || shape_contains_affected_curves(s); });
    if (!holds) continue;
    // Nested groups come before this one's own rectangle, so the outer one is computed after its
    // inner ones are up to date.
    update_groups(group);
    compute_group_rect(group);
  }
}

}  // namespace

// The functions below that ask for affected curves read the flags written here, so after a change
// of selection this pass has to run before them.
void set_affected_curves(cruiser_group* g) {
  each_shape_in_list(g, [](shape* s) {
    bool const took = lock_shape(s);
    each_outline(s, set_affected_outline);
    unlock_shape(s, took);
  });
}

void move_shape_selected_points(shape* s, int32_t const* delta) {
  each_outline(s, [&](shape& one) {
    if (!one.has_points()) return;
    for (short i = 0; i < one.point_count; ++i) {
      control_point& cp = one.points[size_t(i)];
      if (cp.flags & kAnchorSelected) {
        move_point(cp.anchor, delta);
        move_point(cp.wing1, delta);
      }
      short const next = next_anchor(one, i);
      // In record i, wing2 is the handle at the far end of the segment, so it travels with the
      // next anchor and not with this one. With only record 1 selected, the anchor and wing1 of
      // record 1 move and so does wing2 of record 0, while wing2 of record 1 stays.
      if (next >= 0 && (one.points[size_t(next)].flags & kAnchorSelected)) move_point(cp.wing2, delta);
    }
    rewrite_closing_copy(&one);
  });
}

void move_selected_control_points(cruiser_group* g, int32_t const* delta) {
  each_shape_in_list(g, [&](shape* s) {
    if (!shape_contains_selected_curves(s)) return;
    bool const took = lock_shape(s);
    move_shape_selected_points(s, delta);
    unlock_shape(s, took);
  });
}

void update_cp_bounds(cruiser_group* g) {
  each_shape_in_list(g, [](shape* s) {
    if (shape_contains_affected_curves(s)) shape_bounds(s);
  });
  if (g) update_groups(g);
}

bool compute_affected_shape_inval(cruiser_group* g, int32_t* box) {
  bool first = true;
  each_shape_in_list(g, [&](shape* s) {
    if (shape_contains_affected_curves(s)) add_box(s, box, &first);
  });
  // Still true when no affected shape gave a rectangle; box is then untouched and the result is
  // false.
  return !first;
}

void add_affected_shape_data_swaps(cruiser_group* g) {
  each_shape_in_list(g, [](shape* s) {
    if (shape_contains_affected_curves(s)) add_shape_data_swap(s);
  });
}

void pick_inval(canvas* doc) {
  each_shape_in_list(doc, [&](shape* s) {
    if (!shape_contains_affected_curves(s)) return;
    int32_t box[4];
    bool first = true;
    if (!add_box(s, box, &first)) return;
    // From 16.16 to whole pixels, vertical values first: low edges round down, high edges round
    // up, and four pixels are added on each side. A span from 2.5 to 9.5 becomes -2 to 14. The
    // clamp keeps the values inside a short.
    Rect r{short(std::clamp((box[1] >> 16) - 4, -32000, 32000)),
           short(std::clamp((box[0] >> 16) - 4, -32000, 32000)),
           short(std::clamp(int((int64_t(box[3]) + 0xffff) >> 16) + 4, -32000, 32000)),
           short(std::clamp(int((int64_t(box[2]) + 0xffff) >> 16) + 4, -32000, 32000))};
    inval_picture_rect(doc, &r);
  });
}

void move_control_points(canvas* doc, int32_t const* delta) {
  if (!doc) return;
  set_affected_curves(doc);
  // Redraw is asked for twice, here for the old place and after the move for the new one.
  each_shape_in_list(doc, [](shape* s) {
    if (shape_contains_affected_curves(s)) shape_inval_with_wings(s);
  });
  move_selected_control_points(doc, delta);
  update_cp_bounds(doc);
  each_shape_in_list(doc, [](shape* s) {
    if (shape_contains_affected_curves(s)) shape_inval_with_wings(s);
  });
  doc->changed = true;
  host_menu_update();
}

void for_all_selected_cpts(cruiser_group* g, void (*point_fn)(shape*, short),
                           void (*shape_fn)(shape*, bool)) {
  each_shape_in_list(g, [&](shape* top) {
    each_outline(top, [&](shape& s) {
      if (!shape_contains_selected_curves(&s) || !s.has_points()) return;
      // A member's own points only: its members come by the walk.
      bool any = false;
      for (short i = 0; i < s.point_count && !any; ++i)
        any = (s.points[size_t(i)].flags & kAnchorSelected) != 0;
      if (!any) return;
      // Brackets the calls for one outline, true before its first point and false after its last.
      // It may be null; point_fn may not.
      if (shape_fn) shape_fn(&s, true);
      for (short i = 0; i < s.point_count; ++i)
        if (s.points[size_t(i)].flags & kAnchorSelected) point_fn(&s, i);
      if (shape_fn) shape_fn(&s, false);
    });
  });
}
