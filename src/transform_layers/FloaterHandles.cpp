/*
 * Places a layer's eight handles, finds the one under a window point, and turns a drag into a new
 * transform. The three drag functions share a pattern: each works from the transform saved at the
 * start, changes a copy, has its backward matrix recomputed, and writes the result only if that
 * succeeds, so a false return leaves the caller's output untouched. The group predicates recurse
 * through two common walkers, and handle placement uses one of them to decide whether a group
 * qualifies.
 */
#include "transform_layers/FloaterHandles.h"

#include <cmath>
#include <cstdlib>

#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/ReferenceLayers.h"

namespace {

// Truncates towards zero, so 3 over 2 gives 98304. The denominator must not be zero; the scale
// drag checks this before calling.
int32_t fixed_ratio(int32_t numerator, int32_t denominator) {
  return int32_t(std::trunc(double(numerator) / double(denominator) * 65536.0));
}

// The product of two 2.30 or 16.16 values scaled down by 2^shift, truncated.
int32_t scaled(int64_t a, int64_t b, int shift) {
  return int32_t(std::trunc(double(a) * double(b) / double(int64_t(1) << shift)));
}

// The members form a ring that ends at the group's own head. A nested group goes to self, the
// public predicate that made this call, so it must pass as a whole; an empty one passes.
template <typename Test>
bool all_members(cruiser const* item, Test const& test, bool (*self)(cruiser const*)) {
  if (!item || !kind_of(item).group) return false;
  auto const* g = static_cast<cruiser_group const*>(item);
  for (queue const* q = g->members.next; q != &g->members; q = q->next) {
    auto const* m = static_cast<cruiser const*>(q);
    if (!(kind_of(m).group ? self(m) : test(m))) return false;
  }
  return true;
}

// The mirror of all_members: the walk stops at the first match, and an empty group, nested or not,
// gives false.
template <typename Test>
bool any_member(cruiser const* item, Test const& test, bool (*self)(cruiser const*)) {
  if (!item || !kind_of(item).group) return false;
  auto const* g = static_cast<cruiser_group const*>(item);
  for (queue const* q = g->members.next; q != &g->members; q = q->next) {
    auto const* m = static_cast<cruiser const*>(q);
    if (kind_of(m).group ? self(m) : test(m)) return true;
  }
  return false;
}

bool is_shape(cruiser const* m) { return kind_of(m).shape_item; }
bool is_real_picture(cruiser const* m) { return kind_of(m).real_picture; }
bool is_plugin(cruiser const* m) { return kind_of(m).plugin_item; }
bool is_locked(cruiser const* m) { return (m->flags & kCruiserLocked) != 0; }

}  // namespace

namespace {

// By number, clockwise from the bottom-left: x index, y index into the three columns and rows.
constexpr short kHandleAt[8][2] = {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}};

void grid_points(int32_t const* xs, int32_t const* ys, int32_t points[8][2]) {
  for (int i = 0; i < 8; ++i) {
    points[i][0] = xs[kHandleAt[i][0]];
    points[i][1] = ys[kHandleAt[i][1]];
  }
}

// A rectangle of whole pixels: its left and top edges, middles, and last column and row.
void pixel_grid(Rect const& b, int32_t points[8][2]) {
  // The sum is taken in 64 bits because two edges times 65536 can exceed 32. Edges 10 and 20 give
  // columns 10, 15 and 19: the middle is that of the edges, not of the first and last pixels.
  int32_t const xs[3] = {b.left * 65536, int32_t((int64_t(b.left) + b.right) * 65536 >> 1),
                         (b.right - 1) * 65536};
  int32_t const ys[3] = {b.top * 65536, int32_t((int64_t(b.top) + b.bottom) * 65536 >> 1),
                         (b.bottom - 1) * 65536};
  grid_points(xs, ys, points);
}

}  // namespace

bool floater_handle_points(cruiser const* item, int32_t points[8][2]) {
  if (!item) return false;
  LayerKind const& kind = kind_of(item);
  if (kind.shape_item) {
    int32_t const* b = static_cast<shape const*>(item)->fixed_bounds;
    int32_t const xs[3] = {b[0], int32_t((int64_t(b[0]) + b[2]) / 2), b[2]};
    int32_t const ys[3] = {b[1], int32_t((int64_t(b[1]) + b[3]) / 2), b[3]};
    grid_points(xs, ys, points);
    return true;
  }
  if (kind.group) {
    // An empty group has no box to hold handles.
    auto const* g = static_cast<cruiser_group const*>(item);
    // The emptiness test has to be separate, since is_group_of_all_shapes accepts an empty group.
    if (emptyqueue(&g->members) || !is_group_of_all_shapes(item)) return false;
    pixel_grid(item->bounds, points);
    return true;
  }
  auto const* l = dynamic_cast<layer const*>(item);
  if (!l || !kind.real_picture || !l->floating || !l->reference_kind) return false;
  Rect b;
  if (!reference_source_bounds(l, &b)) return false;
  pixel_grid(b, points);
  // The points so far are in source coordinates. Mapping each one in place through the layer's
  // transform makes the handles follow its rotation and slant.
  for (int i = 0; i < 8; ++i) reference_to_instance(&l->reference_transform, points[i]);
  return true;
}

void text_handle_points(float left, float top, float right, float bottom, int32_t points[8][2]) {
  auto fixed = [](float v) { return int32_t(double(v) * 65536.0 + 0.5); };
  float const xs[3] = {left, (left + right) / 2, right};
  float const ys[3] = {top, (top + bottom) / 2, bottom};
  for (int i = 0; i < 8; ++i) {
    points[i][0] = fixed(xs[kHandleAt[i][0]]);
    points[i][1] = fixed(ys[kHandleAt[i][1]]);
  }
}

short floater_handle_hit(Point const window[8], Point p) {
  // On a small layer the squares overlap and the order decides: with handle 2 at (10, 10) and 3 at
  // (13, 10), the point (12, 10) gives 2.
  for (short n : kHandleSearchOrder) {
    int const dx = p.h - window[n].h, dy = p.v - window[n].v;
    if (dx >= -3 && dx <= 3 && dy >= -3 && dy <= 3) return n;
  }
  return kNoHandle;
}

bool skew_floater_transform(ref_trans const& old, short handle, int width, int height, int32_t dx, int32_t dy,
                            ref_trans* out) {
  // Odd numbers are the edge handles. The sizes are divisors below, so they must be positive.
  if (!(handle & 1) || width <= 0 || height <= 0) return false;
  ref_trans t = old;
  switch (handle) {
    case 1:
      // The origin moves with the pointer while the column loses the same offset spread over the
      // width, so the opposite edge stays put but for truncation. With dx 655360 (10 pixels) and
      // width 100 the column loses 6553, which over 100 pixels takes back 655300.
      t.dest_x = old.dest_x + dx;
      t.dest_y = old.dest_y + dy;
      t.forwards_xx = old.forwards_xx - dx / width;
      t.forwards_yx = old.forwards_yx - dy / width;
      break;
    case 3:
      t.dest_x = old.dest_x + dx;
      t.dest_y = old.dest_y + dy;
      t.forwards_xy = old.forwards_xy - dx / height;
      t.forwards_yy = old.forwards_yy - dy / height;
      break;
    case 5:
      // On the far edges the origin stays where it is and only the column takes up the offset.
      t.forwards_xx = old.forwards_xx + dx / width;
      t.forwards_yx = old.forwards_yx + dy / width;
      break;
    default:
      t.forwards_xy = old.forwards_xy + dx / height;
      t.forwards_yy = old.forwards_yy + dy / height;
      break;
  }
  if (!recompute_backwards(&t)) return false;
  *out = t;
  return true;
}

bool scale_floater_transform(ref_trans const& saved, short handle, Rect const& source, bool proportional,
                             int32_t const* q, int32_t const* p, ref_trans* out) {
  if (handle < 0 || handle > 7) return false;
  FloaterHandle const& h = kFloaterHandles[handle];
  int32_t const xs[3] = {source.left * 65536, int32_t((int64_t(source.left) + source.right) * 65536 >> 1),
                         source.right * 65536};
  int32_t const ys[3] = {source.top * 65536, int32_t((int64_t(source.top) + source.bottom) * 65536 >> 1),
                         source.bottom * 65536};
  // The anchor uses the source's true right and bottom edges, not the last pixels on which
  // pixel_grid puts the handles.
  int32_t const a[2] = {xs[h.anchor_x], ys[h.anchor_y]};
  if (p[0] == a[0] && p[1] == a[1]) return false;
  if (q[0] == a[0] && q[1] == a[1]) return false;
  // An axis on which the drag started level with the anchor has no distance to divide by, so its
  // ratio stays 1 and it is not scaled.
  bool const x_divisor = q[0] != a[0], y_divisor = q[1] != a[1];
  // With the anchor at 0, a drag from 100 to 150 pixels gives 98304, or 1.5. Crossing the anchor
  // makes the ratio negative, which mirrors the layer.
  int32_t sx = x_divisor ? fixed_ratio(p[0] - a[0], q[0] - a[0]) : 65536;
  int32_t sy = y_divisor ? fixed_ratio(p[1] - a[1], q[1] - a[1]) : 65536;
  if (proportional && !(handle & 1)) {
    // The axis of the shorter side sets the size of both factors, and each keeps its own sign so
    // that a mirrored axis stays mirrored. For a 40 x 80 source, factors of -0.5 and 2 become -2
    // and 2.
    int const width = source.right - source.left, height = source.bottom - source.top;
    if (width <= height) sx = sx < 0 ? -std::abs(sy) : std::abs(sy);
    else sy = sy < 0 ? -std::abs(sx) : std::abs(sx);
  }
  // A factor of zero would flatten a matrix column and leave no inverse.
  if ((h.scales_x && x_divisor && sx == 0) || (h.scales_y && y_divisor && sy == 0)) return false;
  bool const apply_x = h.scales_x && x_divisor, apply_y = h.scales_y && y_divisor;
  int32_t origin[2] = {saved.source_x, saved.source_y};
  // Scaling the source origin about the anchor and mapping it through the saved matrix gives the
  // destination that holds the anchor still. With the origin at 0, the anchor at 100 pixels and a
  // factor of 1.5, the origin goes to -50 before mapping.
  if (apply_x) origin[0] = a[0] + scaled(int64_t(saved.source_x) - a[0], sx, 16);
  if (apply_y) origin[1] = a[1] + scaled(int64_t(saved.source_y) - a[1], sy, 16);
  reference_to_instance(&saved, origin);
  ref_trans t = saved;
  t.dest_x = origin[0];
  t.dest_y = origin[1];
  if (apply_x) {
    t.forwards_xx = scaled(saved.forwards_xx, sx, 16);
    t.forwards_yx = scaled(saved.forwards_yx, sx, 16);
  }
  if (apply_y) {
    t.forwards_xy = scaled(saved.forwards_xy, sy, 16);
    t.forwards_yy = scaled(saved.forwards_yy, sy, 16);
  }
  if (!recompute_backwards(&t)) return false;
  *out = t;
  return true;
}

int32_t fix_atan2(int32_t y, int32_t x) {
  if (x == 0 && y == 0) return 0;
  return int32_t(std::lround(std::atan2(double(y), double(x)) * 65536.0));
}
int32_t frac_sin(int32_t angle) { return int32_t(std::lround(std::sin(angle / 65536.0) * 1073741824.0)); }
int32_t frac_cos(int32_t angle) { return int32_t(std::lround(std::cos(angle / 65536.0) * 1073741824.0)); }

bool rotate_floater_transform(ref_trans const& saved, int32_t const* a, int32_t const* q, int32_t const* p,
                              ref_trans* out) {
  if (p[0] == a[0] && p[1] == a[1]) return false;
  // The difference may pass half a turn either way, but only its sine and cosine are used, so it
  // needs no wrapping.
  int32_t const theta = fix_atan2(p[1] - a[1], p[0] - a[0]) - fix_atan2(q[1] - a[1], q[0] - a[0]);
  int64_t const co = frac_cos(theta), si = frac_sin(theta);
  auto rotate = [&](int64_t x, int64_t y, int32_t* rx, int32_t* ry) {
    *rx = scaled(co, x, 30) + scaled(-si, y, 30);
    *ry = scaled(si, x, 30) + scaled(co, y, 30);
  };
  ref_trans t = saved;
  int32_t dx, dy;
  // The destination is a point and turns about the anchor; the matrix columns below are directions
  // and turn without an offset.
  rotate(int64_t(saved.dest_x) - a[0], int64_t(saved.dest_y) - a[1], &dx, &dy);
  t.dest_x = a[0] + dx;
  t.dest_y = a[1] + dy;
  rotate(saved.forwards_xx, saved.forwards_yx, &t.forwards_xx, &t.forwards_yx);
  rotate(saved.forwards_xy, saved.forwards_yy, &t.forwards_xy, &t.forwards_yy);
  if (!recompute_backwards(&t)) return false;
  *out = t;
  return true;
}

bool is_group_of_all_shapes(cruiser const* item) {
  return all_members(item, is_shape, is_group_of_all_shapes);
}
bool is_group_of_all_real_pictures(cruiser const* item) {
  return all_members(item, is_real_picture, is_group_of_all_real_pictures);
}
bool is_group_of_all_pfloaters(cruiser const* item) {
  return all_members(item, is_plugin, is_group_of_all_pfloaters);
}
bool group_has_real_pictures(cruiser const* item) {
  return any_member(item, is_real_picture, group_has_real_pictures);
}
bool group_has_shapes(cruiser const* item) { return any_member(item, is_shape, group_has_shapes); }
bool group_has_pfloaters(cruiser const* item) { return any_member(item, is_plugin, group_has_pfloaters); }
bool group_has_lock(cruiser const* item) { return any_member(item, is_locked, group_has_lock); }
