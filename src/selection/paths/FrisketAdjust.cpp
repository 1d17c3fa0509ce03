/*
 * Finds the path or handle under a point and turns a drag into 16.16 scale, skew or rotation
 * values. The walks descend into open groups and treat a closed group as a single item. Handle
 * numbers come from the order of frisket_hotspot_points, and the scale and skew lookups rely on
 * that same order. The functions that compute drag values return false, with their outputs
 * unwritten, when the points give no usable transform.
 */
#include "selection/paths/FrisketAdjust.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"
#include "raster/math/FixedMath.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketPick.h"
#include "selection/paths/FrisketSet.h"

namespace {

constexpr int32_t kOne = 0x10000;

frisket* as_frisket(queue* q) { return static_cast<frisket*>(q); }

bool open_group(frisket const* f) { return f->group && f->open; }

// Where handle boxes overlap, as on a very small path, the lowest handle number wins.
short hotspot_of(frisket* f, int32_t const* p, int32_t one) {
  int32_t spots[8][2];
  frisket_hotspot_points(f->bounds, spots);
  for (short i = 0; i < 8; ++i)
    if (frisket_pt_in_hotspot(one, p, spots[i])) return i;
  return kNoFrisketHotspot;
}

// Tail to head, into open groups: the first plain path holding the point.
frisket* inside_pick(queue* q, int32_t const* point) {
  for (queue* e = q->prev; e && e != q; e = e->prev) {
    frisket* f = as_frisket(e);
    if (open_group(f)) {
      if (frisket* inner = inside_pick(&f->holes, point)) return inner;
      continue;
    }
    // The bounds test spares the outline test for paths nowhere near the point. A closed group is
    // tested here as well, not its members.
    if (point_within_bounds({point[0], point[1]}, f->bounds) && pt_in_frisket(point, f)) return f;
  }
  return nullptr;
}

// Truncates toward zero, so -1/3 gives -21845. The callers make sure den is not zero.
int32_t quotient16(int32_t num, int32_t den) {
  return int32_t(std::trunc(double(num) / double(den) * 65536.0));
}

}  // namespace

void frisket_hotspot_points(Bounds const& b, int32_t out[8][2]) {
  int32_t const l = b.min_a, t = b.min_b, r = b.max_a, bt = b.max_b;
  // The order runs from the top left down the left side and round: even numbers are corners, odd
  // ones edge middles, and the handle opposite i is (i + 4) & 7.
  int32_t const mx = (l + r) / 2, my = (t + bt) / 2;
  int32_t const pts[8][2] = {{l, t}, {l, my}, {l, bt}, {mx, bt}, {r, bt}, {r, my}, {r, t}, {mx, t}};
  for (int i = 0; i < 8; ++i) out[i][0] = pts[i][0], out[i][1] = pts[i][1];
}

bool frisket_pt_in_hotspot(int32_t one, int32_t const* p, int32_t const* s) {
  // The box is lopsided and its ends are excluded: with s at 10 and one as 1, p must lie strictly
  // between 8 and 13.
  return s[0] - 2 * one < p[0] && p[0] < s[0] + 3 * one && s[1] - 2 * one < p[1] && p[1] < s[1] + 3 * one;
}

short frisket_hotspot_at(queue* q, int32_t const* p, int32_t one) {
  for (queue* e = q->prev; e && e != q; e = e->prev) {
    frisket* f = as_frisket(e);
    if (open_group(f)) {
      short const inner = frisket_hotspot_at(&f->holes, p, one);
      if (inner != kNoFrisketHotspot) return inner;
    } else if (f->flags & kFrisketSelected) {
      short const h = hotspot_of(f, p, one);
      if (h != kNoFrisketHotspot) return h;
    }
  }
  return kNoFrisketHotspot;
}

// The next link is read after fn returns, so fn must not unlink or free the path it is given.
void for_each_hotspot_owner(queue* q, void (*fn)(frisket*, void*), void* context) {
  for (queue* e = q->next; e && e != q; e = e->next) {
    frisket* f = as_frisket(e);
    if (open_group(f)) for_each_hotspot_owner(&f->holes, fn, context);
    else if (f->flags & kFrisketSelected) fn(f, context);
  }
}

frisket* rt_pick_frisket(picture* p, int32_t const* point, bool* was_selected) {
  // Cleared before the early return, so the caller gets a defined value on a miss too.
  if (was_selected) *was_selected = false;
  if (!p || emptyqueue(&p->friskets)) return nullptr;
  frisket* f = inside_pick(&p->friskets, point);
  if (f && was_selected) *was_selected = (f->flags & kFrisketSelected) != 0;
  return f;
}

frisket* pick_frisket_at(picture* p, int32_t const* point, int32_t one) {
  if (!p || emptyqueue(&p->friskets)) return nullptr;
  int32_t best = 2 * one;
  frisket* top = nullptr;
  frisket* found = nullptr;
  int16_t at = 0;
  int32_t fraction = 0;
  FrisketPickResult const out{&best, &top, &found, &at, &fraction};
  for (queue* e = p->friskets.next; e != &p->friskets; e = e->next)
    pick_a_frisket(point, as_frisket(e), as_frisket(e), out);
  // The inside test decides only if top is still null after each entry has been offered to
  // pick_a_frisket.
  if (top) return top;
  return rt_pick_frisket(p, point, nullptr);
}

// Sorting the edges keeps min <= max for a rectangle dragged backwards: left 30 and right 10 give
// min_a 10.0 and max_a 30.0.
void convert_rect(Rect const& r, Bounds* out) {
  int32_t const l = int32_t(r.left) << 16, rt = int32_t(r.right) << 16;
  int32_t const t = int32_t(r.top) << 16, b = int32_t(r.bottom) << 16;
  *out = Bounds{std::min(l, rt), std::min(t, b), std::max(l, rt), std::max(t, b)};
}

// Selection goes by bounds, not by the outline itself, and nothing already selected is deselected
// here.
void pick_friskets_within(queue* q, Bounds const& b) {
  for (queue* e = q->next; e && e != q; e = e->next) {
    frisket* f = as_frisket(e);
    if (open_group(f)) pick_friskets_within(&f->holes, b);
    else if (!bounds_outside_bounds(f->bounds, b)) selfrisket(f);
  }
}

FrisketScaleHandle frisket_scale_handle(Bounds const& b, short handle) {
  // Per handle: which bound gives the fixed point on each axis (0 min, 1 middle, 2 max), the
  // scaling axes and the cursor.
  struct Row {
    int8_t x, y;
    bool xs, ys;
    short cursor;
  };
  // Each anchor is the opposite handle's point: handle 0, the top left, holds the bottom right
  // still, and handle 1, the left middle, holds the right middle and scales x only.
  static constexpr Row kRows[8] = {
      {2, 2, true, true, 117}, {2, 1, true, false, 118}, {2, 0, true, true, 120}, {1, 0, false, true, 119},
      {0, 0, true, true, 121}, {0, 1, true, false, 118}, {0, 2, true, true, 116}, {1, 2, false, true, 119}};
  // The mask keeps the index inside the table but does not reject a miss; a number outside 0 to 7
  // wraps to some row.
  Row const& row = kRows[handle & 7];
  auto pick = [](int8_t which, int32_t lo, int32_t hi) {
    return which == 0 ? lo : which == 2 ? hi : (lo + hi) / 2;
  };
  return {{pick(row.x, b.min_a, b.max_a), pick(row.y, b.min_b, b.max_b)}, row.xs, row.ys, row.cursor};
}

bool frisket_scale_factors(FrisketScaleHandle const& h, int32_t const* press, int32_t const* p,
                           bool proportional, Bounds const& b, int32_t* xf, int32_t* yf) {
  if (p[0] == h.anchor[0] && p[1] == h.anchor[1]) return false;
  // A factor is the pointer's distance from the anchor over the press's: anchor 100, press 20 and
  // pointer 60 give -40 / -80, or 32768 (0.5). Crossing the anchor makes it negative. An axis the
  // handle does not scale still gets a computed factor, so x_scales and y_scales must be consulted
  // as well.
  int32_t const dx = press[0] - h.anchor[0], dy = press[1] - h.anchor[1];
  if (dx == 0 && dy == 0) return false;
  // A press on the fixed point's line cannot scale that axis: it stays at 1.0.
  *xf = dx != 0 ? quotient16(p[0] - h.anchor[0], dx) : kOne;
  *yf = dy != 0 ? quotient16(p[1] - h.anchor[1], dy) : kOne;
  if (proportional && h.x_scales && h.y_scales) {
    // The longer side leads and the other axis takes its size but keeps its own sign, so a flip
    // survives: on a 200 by 100 box, 0.5 and -0.8 become 0.5 and -0.5. A square follows y.
    if (b.max_a - b.min_a > b.max_b - b.min_b) *yf = *yf < 0 ? -std::abs(*xf) : std::abs(*xf);
    else *xf = *xf < 0 ? -std::abs(*yf) : std::abs(*yf);
  }
  return true;
}

FrisketSkewHandle frisket_skew_handle(Bounds const& b, short handle) {
  int32_t const mx = (b.min_a + b.max_a) / 2, my = (b.min_b + b.max_b) / 2;
  switch (handle) {
    case 1:
      return {{b.max_a, my}, true, 123};
    case 5:
      return {{b.min_a, my}, true, 123};
    case 3:
      return {{mx, b.min_b}, false, 122};
    // Corner handles land here with handle 7 and skew as the top middle does.
    default:
      return {{mx, b.max_b}, false, 122};
  }
}

bool frisket_skew_factors(FrisketSkewHandle const& h, int32_t const* s, int32_t const* p, int32_t* xf,
                          int32_t* yf) {
  if (p[0] == s[0] && p[1] == s[1]) return false;
  int const axis = h.x_apply ? 0 : 1;
  // The first test keeps the divisor d from being zero; the second refuses a pointer on the
  // anchor's line.
  if (s[axis] == h.anchor[axis] || p[axis] == h.anchor[axis]) return false;
  // Both factors divide by the press's distance along the handle's axis: pressed 100 from the
  // anchor and dragged 25 down, a right-middle handle gives yf 16384 (0.25).
  int32_t const d = s[axis] - h.anchor[axis];
  *xf = quotient16(p[0] - s[0], d);
  *yf = quotient16(p[1] - s[1], d);
  return true;
}

bool frisket_rotation_matrix(int32_t const* anchor, int32_t const* s, int32_t const* p, int32_t* m) {
  if (p[0] == anchor[0] && p[1] == anchor[1]) return false;
  auto angle = [anchor](int32_t const* v) { return FixATan2(v[1] - anchor[1], v[0] - anchor[0]); };
  int32_t const theta = angle(p) - angle(s);
  // The shift by 14 takes 2.30 fractions to 16.16: 1.0 is 1 << 30 and becomes 65536. With no turn
  // the matrix is the identity.
  int32_t const c = FracCos(theta) >> 14, sn = FracSin(theta) >> 14;
  m[0] = c;
  m[1] = sn;
  m[2] = -sn;
  m[3] = c;
  return true;
}
