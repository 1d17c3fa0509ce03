/*
 * Maps the points of the selected shapes through a scale, a rotation or a skew, for live drags and
 * for script playback. The setup and step functions turn a box and pointer positions into a
 * transform state, and a point function applies that state to one point. Work on the document runs
 * in three stages: begin opens the undo frame and copies the shapes, apply rewrites the live
 * shapes from those copies and may be repeated with new states, and end frees the copies and
 * updates the group rectangles. Playback fills the state from recorded values and runs the three
 * stages once.
 */
#include "shapes/ShapeHandles.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "raster/math/FixedMath.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeCopy.h"

namespace {

// a × b scaled down by 2^shift, truncated toward zero.
int32_t product(int64_t a, int64_t b, int shift) { return int32_t((a * b) / (int64_t(1) << shift)); }

// a / b as 16.16, truncated toward zero; b is not 0.
int32_t ratio(int64_t a, int64_t b) { return int32_t(a * 65536 / b); }

// The sum is formed in 64 bits, since two large 16.16 coordinates can overflow 32. The half is
// truncated toward zero.
int32_t middle(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }

// The wings are absolute positions like the anchor, not offsets from it, so all three go through
// the same mapping.
void map_record(control_point& c, shape_point_proc proc, ShapeTransformState const& state) {
  proc(state, c.anchor);
  proc(state, c.wing1);
  proc(state, c.wing2);
}

// Points are rewritten only when shape and copy still have matching counts and record arrays;
// otherwise they stay as they are, though the sub-shapes are still visited.
void rewrite(shape* s, shape const* copy, shape_point_proc proc, ShapeTransformState const& state) {
  if (copy->has_points() && s->point_count == copy->point_count && s->points.size() == copy->points.size()) {
    bool const took = lock_shape(s);
    size_t const n = size_t(s->point_count);
    for (size_t i = 0; i < n; ++i) {
      s->points[i] = copy->points[i];
      map_record(s->points[i], proc, state);
    }
    // The record after the last: a closed outline's closing copy; an open one keeps its own.
    s->points[n] = s->is_open_path() ? copy->points[n] : s->points[0];
    unlock_shape(s, took);
  }
  queue const* cq = copy->subshapes.next;
  // Sub-shapes are paired by their place in the queue, so their order must not change while the
  // copy is held. The walk stops at the end of the shorter queue.
  for (queue* q = s->subshapes.next; q != &s->subshapes && cq != &copy->subshapes; q = q->next, cq = cq->next)
    rewrite(static_cast<shape*>(q), static_cast<shape const*>(cq), proc, state);
}

// The first box is copied rather than united, because the initial zeros would pull the result to
// the origin: (10, 10, 20, 20) would become (0, 0, 20, 20). Boxes without width or height count
// here, so a straight horizontal line still extends the selection's box.
void unite(int32_t* box, int32_t const* b, bool* has) {
  if (!*has) {
    std::copy(b, b + 4, box);
    *has = true;
    return;
  }
  box[0] = std::min(box[0], b[0]);
  box[1] = std::min(box[1], b[1]);
  box[2] = std::max(box[2], b[2]);
  box[3] = std::max(box[3], b[3]);
}

// Unlike the 16.16 version, this one skips empty rectangles, which cover no pixels and would only
// stretch the area.
void unite(Rect* r, Rect const& b, bool* has) {
  if (b.left >= b.right || b.top >= b.bottom) return;
  if (!*has) {
    *r = b;
    *has = true;
    return;
  }
  r->left = std::min(r->left, b.left);
  r->top = std::min(r->top, b.top);
  r->right = std::max(r->right, b.right);
  r->bottom = std::max(r->bottom, b.bottom);
}

// Calls `f` on every selected item of the tree (a selected group once, not its members).
template <typename F>
void each_selected(cruiser_group* group, F const& f) {
  // The next link is read after `f` returns, so `f` must not unlink or free the item.
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (item->selected) f(item);
    else if (kind_of(item).group) each_selected(as_group(item), f);
  }
}

void invalidate_selected(canvas* doc) {
  each_selected(doc, [](cruiser* item) { host_floater_inval(item); });
}

// Runs a recorded step on the current selection. The answer of begin_shape_handles is not used:
// with no shape selected the undo frame is still opened and the result is true.
bool play(short operation, shape_point_proc proc, ShapeTransformState const& state) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  // Done while the layers still have their old rectangles; end_shape_handles invalidates again
  // with the new ones.
  invalidate_selected(doc);
  ShapeRefList list;
  begin_shape_handles(doc, operation, &list);
  apply_shape_handles(list, proc, state, nullptr);
  end_shape_handles(doc, list);
  doc->changed = true;
  return true;
}

}  // namespace

// Scales the distance from the fixed point on each axis that applies. With the anchor at 100, a
// point at 300 and a factor of 1.5, x becomes 100 + 200 × 1.5 = 400.
void adjust_proc(ShapeTransformState const& s, int32_t* p) {
  if (s.float_x_apply)
    p[0] = s.float_anchor[0] + product(int64_t(p[0]) - s.float_anchor[0], s.float_x_factor, 16);
  if (s.float_y_apply)
    p[1] = s.float_anchor[1] + product(int64_t(p[1]) - s.float_anchor[1], s.float_y_factor, 16);
}

// Both differences are taken before p is written, because the new y also needs the old x. Each
// product is truncated on its own before the sum; truncating the sum instead could shift points by
// a unit and make replays of recorded tokens differ.
void rot_proc(ShapeTransformState const& s, int32_t* p) {
  int64_t const dx = int64_t(p[0]) - s.float_anchor[0], dy = int64_t(p[1]) - s.float_anchor[1];
  int32_t const* m = s.rot_matrix;
  p[0] = s.float_anchor[0] + product(m[0], dx, 30) + product(m[2], dy, 30);
  p[1] = s.float_anchor[1] + product(m[1], dx, 30) + product(m[3], dy, 30);
}

// Reads the matrix by rows, where rot_proc reads it by columns. The anchor is subtracted before
// the matrix and skew_offset added after it, so the fixed corner stays in place only when the two
// are equal, as both places that prepare a skew make them.
void skew_proc(ShapeTransformState const& s, int32_t* p) {
  int64_t const dx = int64_t(p[0]) - s.float_anchor[0], dy = int64_t(p[1]) - s.float_anchor[1];
  int32_t const* m = s.rot_matrix;
  p[0] = product(m[0], dx, 16) + product(m[1], dy, 16) + s.skew_offset[0];
  p[1] = product(m[2], dx, 16) + product(m[3], dy, 16) + s.skew_offset[1];
}

void shape_scale_setup(short handle, int32_t const* b, ShapeTransformState* s) {
  int32_t const l = b[0], t = b[1], r = b[2], bottom = b[3];
  int32_t const mx = middle(l, r), my = middle(t, bottom);
  // By handle: the fixed point (the opposite handle) and the axes it scales.
  struct Row {
    int32_t x, y;
    bool ax, ay;
  };
  Row const rows[8] = {{r, t, true, true},        {r, my, true, false},    {r, bottom, true, true},
                       {mx, bottom, false, true}, {l, bottom, true, true}, {l, my, true, false},
                       {l, t, true, true},        {mx, t, false, true}};
  // The mask keeps the index within the eight rows. Handle 0, bottom-left, gets the top-right
  // corner as its fixed point and scales both axes; handle 1, left middle, fixes the right side
  // and scales x alone.
  Row const& row = rows[handle & 7];
  s->float_anchor[0] = row.x;
  s->float_anchor[1] = row.y;
  s->float_x_apply = row.ax;
  s->float_y_apply = row.ay;
  s->float_x_factor = s->float_y_factor = 65536;
}

// Each factor is the pointer's distance from the fixed point over the press's distance: anchor
// 100, press 300 and pointer 400 give 300 / 200 = 1.5, stored as 98304. A pointer beyond the fixed
// point gives a negative factor, which mirrors the shape. On false the state keeps the factors of
// the last accepted step.
bool shape_scale_step(ShapeTransformState* s, int32_t const* b, int32_t const* q, int32_t const* p,
                      bool proportional) {
  int32_t const* a = s->float_anchor;
  // A pointer exactly on the fixed point would make both factors 0 and collapse the shapes to a
  // point.
  if (p[0] == a[0] && p[1] == a[1]) return false;
  if (q[0] == a[0] && q[1] == a[1]) return false;
  // An axis whose press lies on the fixed point (a box without width or height) keeps its size.
  int32_t fx = q[0] != a[0] ? ratio(int64_t(p[0]) - a[0], int64_t(q[0]) - a[0]) : 65536;
  int32_t fy = q[1] != a[1] ? ratio(int64_t(p[1]) - a[1], int64_t(q[1]) - a[1]) : 65536;
  // The longer side decides. In a box 100 wide and 200 high, factors of 1.2 and 1.5 both become
  // 1.5. Only the size is taken over, each axis keeping its own sign, so mirroring still follows
  // the pointer. Edge handles scale one axis and are not affected.
  if (proportional && s->float_x_apply && s->float_y_apply) {
    int64_t const width = int64_t(b[2]) - b[0], height = int64_t(b[3]) - b[1];
    if (width <= height) fx = fx < 0 ? -std::abs(fy) : std::abs(fy);
    else fy = fy < 0 ? -std::abs(fx) : std::abs(fx);
  }
  s->float_x_factor = fx;
  s->float_y_factor = fy;
  return true;
}

// Starts from the identity matrix, 1 << 30 being 1.0 in 2.30, so applying the state before the
// first step leaves the points where they are.
void shape_rotate_setup(int32_t const* b, ShapeTransformState* s) {
  s->float_anchor[0] = middle(b[0], b[2]);
  s->float_anchor[1] = middle(b[1], b[3]);
  s->rot_matrix[0] = s->rot_matrix[3] = 1 << 30;
  s->rot_matrix[1] = s->rot_matrix[2] = 0;
}

bool shape_rotate_step(ShapeTransformState* s, int32_t const* q, int32_t const* p) {
  int32_t const* a = s->float_anchor;
  // On the centre itself the pointer has no direction, so the previous angle is kept.
  if (p[0] == a[0] && p[1] == a[1]) return false;
  // The angle is the whole turn since the press, not since the last step, which fits shapes being
  // rewritten from their copies each time. The difference may exceed half a turn; sine and cosine
  // repeat, so it needs no wrapping.
  int32_t const angle = FixATan2(p[0] - a[0], p[1] - a[1]) - FixATan2(q[0] - a[0], q[1] - a[1]);
  int32_t const co = FracCos(angle), si = FracSin(angle);
  s->rot_matrix[0] = co;
  s->rot_matrix[1] = si;
  s->rot_matrix[2] = -si;
  s->rot_matrix[3] = co;
  return true;
}

// Builds the matrix so that the dragged side moves by (dx, dy) while the opposite side stays. For
// handle 5 on a box 200 wide, dx = 50 gives xx = 1.25, so a point 200 from the left side lands at
// 250; dy tilts the box through yx. Corner handles are refused, as is a box with no extent across
// the dragged side.
bool shape_skew_step(ShapeTransformState* s, short handle, int32_t const* b, int32_t dx, int32_t dy) {
  int64_t const width = int64_t(b[2]) - b[0], height = int64_t(b[3]) - b[1];
  int32_t m[4] = {65536, 0, 0, 65536};
  // The top-left corner lies on the side that stays for handles 5 and 7; handles 1 and 3 replace
  // one coordinate to reach their own fixed side.
  int32_t corner[2] = {b[0], b[1]};
  switch (handle) {
    case 1:  // the left side moves: the right one stays
      if (width <= 0) return false;
      m[0] = 65536 - ratio(dx, width);
      m[2] = -ratio(dy, width);
      corner[0] = b[2];
      break;
    case 3:  // the top moves: the bottom stays
      if (height <= 0) return false;
      m[1] = -ratio(dx, height);
      m[3] = 65536 - ratio(dy, height);
      corner[1] = b[3];
      break;
    case 5:
      if (width <= 0) return false;
      m[0] = 65536 + ratio(dx, width);
      m[2] = ratio(dy, width);
      break;
    case 7:
      if (height <= 0) return false;
      m[1] = ratio(dx, height);
      m[3] = 65536 + ratio(dy, height);
      break;
    default:
      return false;
  }
  // Equal products mean a zero determinant, which would flatten the shapes to a line, as when
  // handle 5 is dragged left by the full width and xx becomes 0. The matrix is built in a local
  // array, so a refused step leaves the state at the last usable one.
  if (product(m[0], m[3], 16) == product(m[1], m[2], 16)) return false;
  std::copy(m, m + 4, s->rot_matrix);
  s->float_anchor[0] = s->skew_offset[0] = corner[0];
  s->float_anchor[1] = s->skew_offset[1] = corner[1];
  return true;
}

void shape_box_handle_points(int32_t const* b, shape_point_proc proc, ShapeTransformState const* state,
                             int32_t out[8][2]) {
  int32_t const xs[3] = {b[0], middle(b[0], b[2]), b[2]};
  int32_t const ys[3] = {b[1], middle(b[1], b[3]), b[3]};
  // Column and row of each handle in xs and ys: handle 0 is {0, 2}, left and bottom, and handle 3
  // is {1, 0}, middle and top. The order must match the rows in shape_scale_setup.
  static constexpr short kAt[8][2] = {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}};
  for (int i = 0; i < 8; ++i) {
    out[i][0] = xs[kAt[i][0]];
    out[i][1] = ys[kAt[i][1]];
    if (proc && state) proc(*state, out[i]);
  }
}

// Frees the copies of a drag that never reached end_shape_handles, which otherwise empties the
// list itself.
ShapeRefList::~ShapeRefList() {
  for (ShapeRef& r : ref_list) delete r.copy;
}

void add_ref_list(cruiser* item, ShapeRefList* list) {
  LayerKind const& kind = kind_of(item);
  if (kind.group) {
    cruiser_group* group = as_group(item);
    // Goes into the undo frame, so the frame must be open before the list is built.
    add_undo_group_bounds(group);
    try {
      // A group is listed before its members are visited, so holders precede the groups inside
      // them; end_shape_handles depends on this order.
      list->grp_list.push_back(group);
    } catch (std::bad_alloc const&) {
      // Its rectangle is then not recomputed at the end; its members are still transformed.
    }
    for (queue* q = group->members.next; q != &group->members; q = q->next)
      add_ref_list(static_cast<cruiser*>(q), list);
    return;
  }
  if (!kind.shape_item) return;
  auto* s = static_cast<shape*>(item);
  shape* copy = copyshape(s);
  if (!copy) return;
  try {
    list->ref_list.push_back({s, copy});
  } catch (std::bad_alloc const&) {
    // The list did not take the copy, so it is freed here and the shape is left out of the
    // transform.
    delete copy;
    return;
  }
  unite(list->ref_bounds, s->fixed_bounds, &list->has_bounds);
}

// Descends into every member of a selected group, whether or not the member is itself selected, to
// reach the same shapes as add_ref_list.
void shape_data_swap_proc(cruiser* item) {
  LayerKind const& kind = kind_of(item);
  if (kind.group) {
    cruiser_group* group = as_group(item);
    for (queue* q = group->members.next; q != &group->members; q = q->next)
      shape_data_swap_proc(static_cast<cruiser*>(q));
  } else if (kind.shape_item) {
    add_shape_data_swap(static_cast<shape*>(item));
  }
}

void transform_shape_from_original(shape* s, shape const* copy, shape_point_proc proc,
                                   ShapeTransformState const& state) {
  if (!s || !copy || !proc) return;
  rewrite(s, copy, proc, state);
  recompute_shape_bounds(s);
}

// The order matters: the frame is opened first because both passes add to it, and both finish
// before any point is rewritten. Entries are appended without clearing, so the list should arrive
// empty.
bool begin_shape_handles(canvas* doc, short operation, ShapeRefList* list) {
  init_operations_undo(operation);
  list->has_bounds = false;
  each_selected(doc, [list](cruiser* item) { add_ref_list(item, list); });
  each_selected(doc, [](cruiser* item) { shape_data_swap_proc(item); });
  return !list->ref_list.empty();
}

void apply_shape_handles(ShapeRefList& list, shape_point_proc proc, ShapeTransformState const& state,
                         Rect* changed) {
  Rect area{0, 0, 0, 0};
  bool has = false;
  for (ShapeRef& r : list.ref_list) {
    // The rectangle before the rewrite is what the previous step left, so the union covers both
    // what must be erased and what must be drawn.
    unite(&area, r.live->bounds, &has);
    transform_shape_from_original(r.live, r.copy, proc, state);
    unite(&area, r.live->bounds, &has);
  }
  if (changed) *changed = area;
}

void end_shape_handles(canvas* doc, ShapeRefList& list) {
  // The entries are cleared right after the copies are freed, so the list's destructor does not
  // free them a second time.
  for (ShapeRef& r : list.ref_list) delete r.copy;
  list.ref_list.clear();
  // Nested groups were met after the groups that hold them.
  for (auto g = list.grp_list.rbegin(); g != list.grp_list.rend(); ++g) compute_group_rect(*g);
  list.grp_list.clear();
  // Comes after the group rectangles are recomputed, so a selected group is invalidated with its
  // new extent.
  if (doc) invalidate_selected(doc);
}

bool do_adjust_handles_shapes(short x_apply, short y_apply, int32_t x_factor, int32_t y_factor,
                              int32_t anchor_x, int32_t anchor_y) {
  ShapeTransformState s;
  s.float_x_apply = x_apply != 0;
  s.float_y_apply = y_apply != 0;
  s.float_x_factor = x_factor;
  s.float_y_factor = y_factor;
  s.float_anchor[0] = anchor_x;
  s.float_anchor[1] = anchor_y;
  return play(kOperationScaleShapes, adjust_proc, s);
}

bool do_shape_rots(int32_t xx, int32_t xy, int32_t yx, int32_t yy, int32_t anchor_x, int32_t anchor_y) {
  ShapeTransformState s;
  s.rot_matrix[0] = xx, s.rot_matrix[1] = xy, s.rot_matrix[2] = yx, s.rot_matrix[3] = yy;
  s.float_anchor[0] = anchor_x;
  s.float_anchor[1] = anchor_y;
  return play(kOperationRotateShapes, rot_proc, s);
}

// The token carries one corner, which serves both as the point subtracted before the matrix and as
// the offset added after it, just as shape_skew_step sets them.
bool do_shape_skews(int32_t xx, int32_t xy, int32_t yx, int32_t yy, int32_t anchor_x, int32_t anchor_y) {
  ShapeTransformState s;
  s.rot_matrix[0] = xx, s.rot_matrix[1] = xy, s.rot_matrix[2] = yx, s.rot_matrix[3] = yy;
  s.float_anchor[0] = s.skew_offset[0] = anchor_x;
  s.float_anchor[1] = s.skew_offset[1] = anchor_y;
  return play(kOperationSkewShapes, skew_proc, s);
}
