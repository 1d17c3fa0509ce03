/*
 * Widens, contracts or borders the selected paths by offsetting their outlines along the normals.
 * do_widen asks for the amount and saves undo, and widen_queue then works on a copy of each picked
 * path, so a failure leaves the original in place. For each copy, widen_tree drops near-duplicate
 * points, offsets the outline, does the same for the holes and cuts away self-crossings. Results
 * pass upward as 0 for done, -1 for failure and -2 for nothing left. Outlines hold npoints points
 * plus a closing copy of the first, and each step must restore that copy.
 */
#include "selection/paths/FrisketWiden.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "selection/SelectionQueries.h"
#include "selection/hooks/SelectionShapeHooks.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"

WidenState& widen_state_value() {
  static WidenState state;
  return state;
}

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int64_t kOne30 = int64_t(1) << 30;
constexpr int32_t kFarthest = 0x3FFFFFFF;

frisket* as_frisket(queue* q) { return static_cast<frisket*>(q); }

// The product is formed in 64 bits, and the division truncates toward zero, where a right shift
// would round negative values down.
int32_t fix_mul(int64_t a, int64_t b) { return int32_t((a * b) / kOne); }

struct Vec {
  int32_t x, y;
};

// The unit vector from a to b in 16.16, truncated; (0, 0) for equal points.
Vec unit(int32_t const* a, int32_t const* b) {
  // The subtraction is done in double because the difference of two 16.16 coordinates can exceed
  // 32 bits.
  double const dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
  double const len = std::hypot(dx, dy);
  if (len == 0) return {0, 0};
  return {int32_t(dx / len * kOne), int32_t(dy / len * kOne)};
}

// Segment i runs from point i to point i + 1, so the last one relies on the closing copy.
double seg_length(int32_t const* p, int i) {
  return std::hypot(double(p[2 * i + 2]) - p[2 * i], double(p[2 * i + 3]) - p[2 * i + 1]);
}

// The crossing of the line through s, e with the line through f, g: its positions on s..e (0 at s)
// and on g..f (0 at g), 2.30.
void line_crossing(int32_t const* s, int32_t const* e, int32_t const* f, int32_t const* g, Vec* x, double* t1,
                   double* t2) {
  double const d1x = double(e[0]) - s[0], d1y = double(e[1]) - s[1];
  // This direction runs backwards, from g to f, so a negative t2 means the crossing lies beyond g,
  // and a negative t1 that it lies before s.
  double const d2x = double(f[0]) - g[0], d2y = double(f[1]) - g[1];
  double den = d1x * d2y - d1y * d2x;
  if (den == 0) den = 1.0;  // parallel: divided by 1 instead
  double const wx = double(g[0]) - s[0], wy = double(g[1]) - s[1];
  *t1 = (wx * d2y - wy * d2x) / den;
  *t2 = (wx * d1y - wy * d1x) / den;
  // Nearly parallel lines can meet far outside the 32-bit range, and converting such a double to
  // int32_t is undefined, hence the clamp.
  x->x = int32_t(std::clamp(s[0] + *t1 * d1x, -2147483647.0, 2147483647.0));
  x->y = int32_t(std::clamp(s[1] + *t1 * d1y, -2147483647.0, 2147483647.0));
}

// `pts` must include the closing copy: 10 values are 5 points and give npoints 4. The old buffer
// is freed after the new one is filled, so a failed allocation changes nothing, but pointers into
// the old points are invalid after success.
bool set_points(frisket* f, std::vector<int32_t> const& pts) {
  auto* store = static_cast<int32_t*>(std::malloc(pts.size() * sizeof(int32_t)));
  if (!store) return false;
  std::copy(pts.begin(), pts.end(), store);
  std::free(f->points);
  f->points = store;
  f->npoints = int16_t(pts.size() / 2 - 1);
  return true;
}

// Mends the runs of reversed segments of the closed list q (n points and the closing copy):
// the good segments around each run are met at their crossing, and the first point of every
// reversed segment goes.
std::vector<int32_t> repair_reversed(std::vector<int32_t> q, std::vector<bool> const& reversed) {
  // At least one segment must be good. offset_outline ensures this by answering -2 when all are
  // reversed; otherwise no run would have a start and `kept` would be empty.
  int const n = int(reversed.size());
  auto pt = [&](int i) { return &q[2 * (((i % n) + n) % n)]; };
  auto is_rev = [&](int i) { return bool(reversed[((i % n) + n) % n]); };
  for (int start = 0; start < n; ++start) {
    // Enters once per run, at its first segment. The wrapping index also finds a run that crosses
    // the end of the list.
    if (!is_rev(start) || is_rev(start - 1)) continue;
    int end = start;
    while (is_rev(end + 1) && end + 1 < start + n) ++end;
    // If just segment 2 is reversed, early is 1 and late is 3: their lines are crossed, point 3
    // takes the crossing, and point 2 is dropped below.
    int early = start - 1, late = end + 1;
    bool wrapped = false;
    Vec x;
    double t1, t2;
    line_crossing(pt(early), pt(early + 1), pt(late), pt(late + 1), &x, &t1, &t2);
    // A crossing before the start of the early segment, or past the end of the late one, would lie
    // outside the outline, so the search moves on to the neighbouring segment on that side. The
    // guard bounds it to n steps.
    for (int guard = 0; guard < n && (t1 < 0 || t2 < 0); ++guard) {
      if (t1 < 0) --early;
      if (t2 < 0) {
        ++late;
        if (late % n == 0) wrapped = true;
      }
      line_crossing(pt(early), pt(early + 1), pt(late), pt(late + 1), &x, &t1, &t2);
    }
    int32_t* f = pt(late);
    f[0] = x.x;
    f[1] = x.y;
    // pt() wraps index n to 0 and cannot reach the closing copy, so it is updated by hand.
    if (late % n == 0) {
      q[2 * n] = x.x;
      q[2 * n + 1] = x.y;
    }
    if (wrapped) break;
  }
  std::vector<int32_t> kept;
  for (int i = 0; i < n; ++i)
    if (!reversed[i]) kept.insert(kept.end(), {q[2 * i], q[2 * i + 1]});
  kept.insert(kept.end(), {kept[0], kept[1]});
  return kept;
}

// The offset of the outline alone; -1 or -2 leave it as it was.
int offset_outline(frisket* f, int32_t d) {
  int const n = f->npoints;
  int32_t const* p = f->points;
  std::vector<int32_t> q;
  q.reserve(2 * std::size_t(n + 1));
  for (int i = 0; i < n; ++i) {
    // Point n repeats point 0, so the neighbour before point 0 is n - 1; taking n would give a
    // segment without length.
    int32_t const* prev = p + 2 * (i == 0 ? n - 1 : i - 1);
    int32_t const* cur = p + 2 * i;
    int32_t const* next = p + 2 * (i + 1);
    Vec const u = unit(prev, cur), v = unit(cur, next);
    Vec const a{fix_mul(u.x, d), fix_mul(u.y, d)}, b{fix_mul(v.x, d), fix_mul(v.y, d)};
    int64_t nx, ny;
    // Straight on or exactly back: the two offset lines have no single crossing, so the point
    // moves along the normal of the next segment. This test also keeps s, the difference of the
    // same products, from being zero in the division below.
    if (fix_mul(u.x, v.y) == fix_mul(u.y, v.x)) {
      nx = int64_t(cur[0]) + b.y;
      ny = int64_t(cur[1]) - b.x;
    } else {
      int64_t const s = int64_t(fix_mul(v.y, u.x)) - fix_mul(v.x, u.y);
      int64_t const c = int64_t(fix_mul(u.x, v.x)) + fix_mul(u.y, v.y);
      // m is minus the tangent of half the turning angle, which puts the corner where the two
      // offset lines meet. Going (1, 0) then (0, 1) with d = 2 gives s = 1, c = 0, m = -1, and the
      // corner moves by (+2, -2).
      int64_t const m = ((c - kOne) * kOne) / s;
      nx = cur[0] - (int64_t(fix_mul(a.x, m)) - a.y);
      ny = cur[1] - (int64_t(a.x) + fix_mul(m, a.y));
    }
    // A very sharp corner throws its point far out. The limit keeps the difference of any two
    // offset coordinates within 32 bits.
    if (nx < -kFarthest || nx > kFarthest || ny < -kFarthest || ny > kFarthest) return -1;
    q.insert(q.end(), {int32_t(nx), int32_t(ny)});
  }
  q.insert(q.end(), {q[0], q[1]});
  // A segment that no longer runs the way its original ran, or has no length, folded over.
  std::vector<bool> reversed(std::size_t(n), false);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    double const ox = double(p[2 * i + 2]) - p[2 * i], oy = double(p[2 * i + 3]) - p[2 * i + 1];
    double const nx = double(q[2 * i + 2]) - q[2 * i], ny = double(q[2 * i + 3]) - q[2 * i + 1];
    double const len = std::hypot(nx, ny);
    // The original segment is projected on the new direction; less than one 16.16 unit counts as
    // folded, which takes in right angles as well.
    bool const back = len == 0 || (nx / len * ox + ny / len * oy) < 1.0;
    reversed[std::size_t(i)] = back;
    count += back;
  }
  // The shape has shrunk away: a 10-pixel square contracted by 6 would have sides of 10 - 12 = -2,
  // all reversed.
  if (count == n) return -2;
  if (count > 0) q = repair_reversed(std::move(q), reversed);
  if (!set_points(f, q)) {
    host_stop_alert(kAlertOutOfMemory);
    return -1;
  }
  return 0;
}

// The first crossing of two segments of the outline, with its positions (2.30) on each.
bool find_crossing(int32_t const* p, int n, int* ci, int* cj, Vec* cx, int64_t* ct, int64_t* cs) {
  for (int i = 0; i < n; ++i) {
    int32_t const* a = p + 2 * i;
    int32_t const* b = a + 2;
    int32_t const lx = std::min(a[0], b[0]), hx = std::max(a[0], b[0]);
    int32_t const ly = std::min(a[1], b[1]), hy = std::max(a[1], b[1]);
    for (int j = i + 1; j < n; ++j) {
      int32_t const* c = p + 2 * j;
      int32_t const* e = c + 2;
      // The comparisons are strict, so segments whose boxes merely touch are still examined.
      if ((c[0] < lx && e[0] < lx) || (c[0] > hx && e[0] > hx) || (c[1] < ly && e[1] < ly) ||
          (c[1] > hy && e[1] > hy))
        continue;
      double const rx = double(b[0]) - a[0], ry = double(b[1]) - a[1];
      double const sx = double(e[0]) - c[0], sy = double(e[1]) - c[1];
      double const den = rx * sy - ry * sx;
      if (den == 0) continue;
      double const wx = double(c[0]) - a[0], wy = double(c[1]) - a[1];
      int64_t t = int64_t((wx * sy - wy * sx) / den * double(kOne30));
      int64_t s = int64_t((wx * ry - wy * rx) / den * double(kOne30));
      Vec x{int32_t(c[0] + int64_t(sx * double(s) / double(kOne30))),
            int32_t(c[1] + int64_t(sy * double(s) / double(kOne30)))};
      // Rounded crossings that coincide with an end point are snapped to it. Positions count from
      // just after the start up to and including the end, so the corner shared by neighbouring
      // segments is not reported as a crossing.
      if (x.x == e[0] && x.y == e[1]) s = kOne30;
      else if (x.x == c[0] && x.y == c[1]) s = 0;
      if (x.x == b[0] && x.y == b[1]) t = kOne30;
      else if (x.x == a[0] && x.y == a[1]) continue;
      else if (t <= 0 || t > kOne30) continue;
      if (s <= 0 || s > kOne30) continue;
      *ci = i;
      *cj = j;
      *cx = x;
      *ct = t;
      *cs = s;
      return true;
    }
  }
  return false;
}

}  // namespace

// Drops a point when the next one is within 256 units, 1/256 pixel, on both axes; such short
// segments give unreliable directions for the offset. Points are packed in place, which works
// because the write index never passes the read index. If none remain, npoints becomes 0 and the
// buffer stays.
void compress_degenerates(frisket* f) {
  if (!f || f->npoints <= 0 || !f->points) return;
  int32_t* p = f->points;
  int const n = f->npoints;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (std::abs(int64_t(p[2 * i]) - p[2 * i + 2]) > 256 ||
        std::abs(int64_t(p[2 * i + 1]) - p[2 * i + 3]) > 256) {
      p[2 * kept] = p[2 * i];
      p[2 * kept + 1] = p[2 * i + 1];
      ++kept;
    }
  }
  if (kept == n) return;
  if (kept > 0) {
    p[2 * kept] = p[0];
    p[2 * kept + 1] = p[1];
  }
  f->npoints = int16_t(kept);
}

// Each pass splits the outline at one crossing and keeps the longer of the two loops, so small
// folds disappear. Out of memory leaves the outline as the last completed pass made it.
void trim_self_intersections(frisket* f) {
  if (!f || !f->points) return;
  for (int guard = 0; guard < 4 * 32768 && f->npoints > 2; ++guard) {
    int const n = f->npoints;
    int32_t const* p = f->points;
    int i, j;
    Vec x;
    int64_t t, s;
    if (!find_crossing(p, n, &i, &j, &x, &t, &s)) return;
    double total = 0;
    for (int k = 0; k < n; ++k) total += seg_length(p, k);
    // The loop's length is the rest of segment i after the crossing, the whole segments between,
    // and segment j up to the crossing.
    double loop = double(kOne30 - t) / double(kOne30) * seg_length(p, i) +
                  double(s) / double(kOne30) * seg_length(p, j);
    for (int k = i + 1; k < j; ++k) loop += seg_length(p, k);
    std::vector<int32_t> out;
    // With n = 6, i = 1 and j = 4, the loop is x, 2, 3, 4, x and the remainder 0, 1, x, 5, 6; both
    // end in a closing copy.
    if (loop >= total - loop) {
      out.insert(out.end(), {x.x, x.y});
      for (int k = i + 1; k <= j; ++k) out.insert(out.end(), {p[2 * k], p[2 * k + 1]});
      out.insert(out.end(), {x.x, x.y});
    } else {
      out.assign(p, p + 2 * (i + 1));
      out.insert(out.end(), {x.x, x.y});
      out.insert(out.end(), p + 2 * (j + 1), p + 2 * (n + 1));
    }
    if (!set_points(f, out)) return;
  }
}

namespace {

// The offset of the path and its children, without fitting their bezier forms again.
int widen_tree(frisket* f, int32_t distance) {
  if (!f) return 0;
  if (f->npoints <= 0 || !f->points) {
    // A path that has just its bezier form is flattened first, since the offset needs outline
    // points.
    if (!(f->nbez > 0 && f->bez)) return 0;
    if (!selection_bezier_to_frisket(f)) return -1;
    frisket_bounds(f);
    f->flags = uint16_t((f->flags & ~kFrisketControlPoints) | kFrisketRendered);
  }
  int result = 0;
  if (!f->group && f->npoints > 0 && f->points) {
    compress_degenerates(f);
    if (f->npoints <= 0) return -2;
    // The outline is replaced before the holes are tried, so a later -1 leaves this path half
    // changed. Callers that need the original must pass a copy.
    int const r = offset_outline(f, distance);
    if (r < 0) return r;
  }
  for (queue* q = f->holes.next; q != &f->holes;) {
    // Taken before the recursion, because a hole that vanishes is unlinked and freed below. Its
    // loss does not fail the parent.
    queue* next = q->next;
    int const r = widen_tree(as_frisket(q), distance);
    if (r == -1) {
      result = -1;
      break;
    }
    if (r == -2) {
      remqueue(q);
      freefrisket(as_frisket(q));
    }
    q = next;
  }
  trim_self_intersections(f);
  if (f->npoints <= 0 && !(f->nbez > 0 && f->bez)) return -2;
  return result;
}

}  // namespace

int widen_frisket(frisket* f, int32_t distance) {
  int const r = widen_tree(f, distance);
  // The form is fitted to the trimmed outline, so that flattening it does not bring folds back.
  if (r == 0 && f && !f->group && f->npoints > 0) selection_frisket_to_bezier(f, canvas::main_buffer);
  return r;
}

void widen_queue(queue* q, bool all, short kind) {
  if (!q || !q->next) return;
  for (queue* e = q->next; e != q;) {
    // Read ahead because f may be freed in this pass.
    queue* const next = e->next;
    frisket* f = as_frisket(e);
    bool const picked = all || (f->flags & kFrisketSelected);
    if (picked && f->group) {
      widen_queue(&f->holes, true, kind);
    } else if (picked) {
      if (frisket* copy = copyfrisket(f)) {
        inval_frisket(f);
        // The side the offset goes to depends on the direction the outline runs, so the copy is
        // oriented before it is widened.
        orient_frisket(copy, false);
        int32_t const d = kind == kWiden      ? widen_state.widen_amount
                          : kind == kContract ? -widen_state.contract_amount
                                              : widen_state.border_amount;
        int const r = widen_frisket(copy, d);
        if (r == -1) widen_state.memory_failed = true;
        // The copy is dropped and f stays in the queue as it was, also when the result would have
        // been empty.
        if (r < 0) {
          freefrisket(copy);
        } else {
          if (copy->nbez > 0 && copy->bez) selection_bezier_to_frisket(copy);
          frisket_bounds(copy);
          copy->flags |= kFrisketSelected;
          // A border needs both outlines, so f is kept and one of the two is marked inverted;
          // widening and contracting put the copy in f's place.
          if (kind == kBorder) {
            if (widen_state.border_amount >= kOne) {
              f->flags |= kFrisketInverted;
              insqueue(q, copy);
            } else {
              copy->flags |= kFrisketInverted;
              insqueue(f, copy);
            }
          } else {
            insqueue(f, copy);
            remqueue(f);
            freefrisket(f);
          }
          inval_frisket(copy);
        }
      } else {
        widen_state.memory_failed = true;
      }
    } else if (f->group && f->open) {
      // The group itself is not selected, so `all` is false and members are judged by their own
      // flags.
      widen_queue(&f->holes, false, kind);
    }
    e = next;
  }
}

// True means the amount was accepted and the set processed, even if some paths ran out of memory;
// `report` decides just whether an alert tells so. Cancelling the question returns before the undo
// step and leaves the stored amount alone.
bool do_widen(short kind, bool report) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !are_selected_friskets(doc)) return false;
  if (kind < kWiden || kind > kBorder) return false;
  int32_t* amount = kind == kWiden      ? &widen_state.widen_amount
                    : kind == kContract ? &widen_state.contract_amount
                                        : &widen_state.border_amount;
  auto ask = selection_view_hooks().ask_widen_amount;
  if (!ask) return false;
  host_set_cursor(-1);
  long value = *amount >> 16;
  // The limit is the shorter side of the document: at 800 by 600, an answer of 700 is stored as
  // 600.0.
  long const most = std::max<long>(1, std::min<long>(doc->width, doc->height));
  if (!ask(kind, &value, most)) return false;
  *amount = int32_t(std::clamp(value, 1L, most) << 16);
  short const text = kind == kWiden      ? kWidenUndoText
                     : kind == kContract ? kContractUndoText
                                         : kBorderUndoText;
  save_frisket_only_undo(doc, text);
  widen_state.memory_failed = false;
  widen_queue(&doc->friskets, false, kind);
  if (widen_state.memory_failed && report) host_stop_alert(kAlertOutOfMemory);
  return true;
}
