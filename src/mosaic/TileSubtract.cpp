// Subtraction of one outline from another by walking their intersections, and the cut of a new
// tile against an existing tile's outset.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "mosaic/TileGeometry.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/RIP.h"

namespace {

constexpr unsigned long long kWorkingBytes = 60000;

// One crossing as seen from one outline. A crossing makes two of these, one on each outline,
// linked through twin so that a walk can change outlines there.
struct tb_irec {
  tile_point pt;
  int32_t t;  // 16.16 along the edge
  int edge;
  int poly;  // 0 the outline cut, 1 the one cut away
  // Says whether the result may run on along this outline from here: 0 yes, 1 no, 2 both outlines
  // run on together the same way, 3 they lie along each other in opposite directions. trace leaves
  // only along 0 and 2.
  int kind;
  bool used = false;
  tb_irec* twin = nullptr;
  std::size_t at = 0;  // position in its polygon's list
};

struct subtraction {
  tile_boundary* poly[2];
  std::vector<std::unique_ptr<tb_irec>> owned;
  std::vector<tb_irec*> list[2];
};

struct dpt {
  double x, y;
};
dpt pix(tile_point p) { return {p.x / 65536.0, p.y / 65536.0}; }
dpt sub(dpt a, dpt b) { return {a.x - b.x, a.y - b.y}; }
double cross(dpt u, dpt v) { return u.x * v.y - u.y * v.x; }

int32_t t16(double t) { return int32_t(std::trunc(t * 65536.0 + 0.5)); }

// The kind of an intersection on its own polygon's edge o0-o1 against the other's q0-q1.
int gzinta(dpt o0, dpt o1, dpt q0, dpt q1, int32_t t_own, int32_t t_other, double d0, double d1, dpt qp) {
  if (t_own == 0 && t_other != 0) return d1 < 0 ? 0 : 1;
  // Two vertices coincide, so o1 is tested against the corner qp-q0-q1. With s2 above 0 both s1
  // and s3 must be positive, otherwise one is enough. Taken from q0, qp (1,0), q1 (0,1) and o1
  // (1,1) make all three 1, which gives 0.
  if (t_own == 0 && t_other == 0) {
    dpt a = sub(o1, q0), b = sub(q1, q0), c = sub(qp, q0);
    double s1 = cross(a, b), s2 = cross(c, b), s3 = cross(c, a);
    if (s2 > 0) return s3 <= 0 ? 1 : s1 > 0 ? 0 : 1;
    if (s3 > 0 || s1 > 0) return 0;
    return s3 == 0 ? 3 : 1;
  }
  if (t_other != 0) return d0 > 0 ? 0 : 1;
  // The other outline has a vertex part-way along this edge. u places qp along the edge and counts
  // only when s is 0: qp ahead of the crossing (u > t) means the other outline came back along
  // this edge, kind 3.
  double s = cross(sub(qp, q0), sub(o0, q0)), w = cross(sub(q1, q0), sub(qp, q0));
  double u = o1.x != o0.x ? (qp.x - o0.x) / (o1.x - o0.x) : (qp.y - o0.y) / (o1.y - o0.y);
  double t = t_own / 65536.0;
  if (d0 > 0) {
    if (s > 0) return w > 0 ? 0 : 1;
    if (s < 0) return 0;
    return u > t ? 3 : 0;
  }
  if (s < 0) return w > 0 ? 0 : 1;
  if (s > 0) return 1;
  return t > u ? 1 : 3;
}

// The list stays in walking order, by edge and then by t, as tile_followarc needs; equal keys keep
// their order of arrival.
void insert_sorted(std::vector<tb_irec*>& list, tb_irec* r) {
  auto at = std::upper_bound(list.begin(), list.end(), r, [](tb_irec const* a, tb_irec const* b) {
    return a->edge != b->edge ? a->edge < b->edge : a->t < b->t;
  });
  list.insert(at, r);
}

bool add_pair(subtraction& s, tile_point pt, int ea, double ta, int eb, double tb, int kind_a, int kind_b) {
  auto a = std::unique_ptr<tb_irec>(new (std::nothrow) tb_irec);
  auto b = std::unique_ptr<tb_irec>(new (std::nothrow) tb_irec);
  if (!a || !b) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  *a = {pt, t16(ta), ea, 0, kind_a};
  *b = {pt, t16(tb), eb, 1, kind_b};
  a->twin = b.get();
  b->twin = a.get();
  insert_sorted(s.list[0], a.get());
  insert_sorted(s.list[1], b.get());
  s.owned.push_back(std::move(a));
  s.owned.push_back(std::move(b));
  return true;
}

tile_point to_fixed(dpt p) {
  return {int32_t(std::trunc(p.x * 65536.0 + 0.5)), int32_t(std::trunc(p.y * 65536.0 + 0.5))};
}

bool tile_add_int(subtraction& s, int i, int j) {
  tile_point const* pa = s.poly[0]->pts();
  tile_point const* pb = s.poly[1]->pts();
  int na = s.poly[0]->n, nb = s.poly[1]->n;
  dpt a0 = pix(pa[i]), a1 = pix(pa[i + 1]), ap = pix(pa[i == 0 ? na - 1 : i - 1]);
  dpt b0 = pix(pb[j]), b1 = pix(pb[j + 1]), bp = pix(pb[j == 0 ? nb - 1 : j - 1]);
  double sA0 = cross(sub(b1, b0), sub(a0, b0)), sA1 = cross(sub(b1, b0), sub(a1, b0));
  double sB0 = cross(sub(a1, a0), sub(b0, a0)), sB1 = cross(sub(a1, a0), sub(b1, a0));
  // An edge that only ends on the other's line is passed over, one that starts on it is kept, so a
  // crossing at a vertex is counted once, on the edge leaving it.
  if ((sA0 < 0 && sA1 <= 0) || (sA0 > 0 && sA1 >= 0)) return true;
  if ((sB0 < 0 && sB1 <= 0) || (sB0 > 0 && sB1 >= 0)) return true;
  if (!RIP_memory_prep(kWorkingBytes)) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  if (!(sA0 == 0 && sA1 == 0)) {
    // Signed distances from the line give the fraction: -2 at the start and 6 at the end make -2 /
    // -8 = 0.25.
    double ta = sA0 / (sA0 - sA1), tb = sB0 / (sB0 - sB1);
    tile_point pt = to_fixed({a0.x + ta * (a1.x - a0.x), a0.y + ta * (a1.y - a0.y)});
    int32_t ta16 = t16(ta), tb16 = t16(tb);
    int ka = gzinta(a0, a1, b0, b1, ta16, tb16, sA0, sA1, bp);
    int kb = gzinta(b0, b1, a0, a1, tb16, ta16, sB0, sB1, ap);
    return add_pair(s, pt, i, ta, j, tb, ka, kb);
  }
  auto along = [&](dpt p) {
    return a1.x != a0.x ? (p.x - a0.x) / (a1.x - a0.x) : (p.y - a0.y) / (a1.y - a0.y);
  };
  // The edges lie on one line, and u0 and u1 place b's ends along a, 0 at its start and 1 at its
  // end. Only the start points of edges are recorded: b from 2 to -1 gives one pair at a's start,
  // 2/3 along b.
  double u0 = along(b0), u1 = along(b1);
  double cA = cross(sub(a1, a0), sub(ap, a0)), cB = cross(sub(b1, b0), sub(bp, b0));
  tile_point at_a0 = pa[i], at_b0 = pb[j];
  if (u0 >= 1) {
    if (u1 >= 0) return true;
    return add_pair(s, at_a0, i, 0, j, u0 / (u0 - u1), 3, cA > 0 ? 0 : 1);
  }
  if (u0 >= 0) {
    if (u1 > u0) return add_pair(s, at_b0, i, u0, j, 0, 2, 2);
    if (u1 < 0 && !add_pair(s, at_a0, i, 0, j, u0 / (u0 - u1), 3, cA > 0 ? 0 : 1)) return false;
    return add_pair(s, at_b0, i, u0, j, 0, cB > 0 ? 0 : 1, 3);
  }
  if (u1 <= 0) return true;
  return add_pair(s, at_a0, i, 0, j, u0 / (u0 - u1), 2, 2);
}

fixed_bounds edge_box(tile_point a, tile_point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool tile_findints(subtraction& s) {
  tile_boundary* a = s.poly[0];
  tile_boundary* b = s.poly[1];
  if (!bounds_overlap(a->bounds, b->bounds)) return true;
  for (int i = 0; i < a->n; ++i) {
    fixed_bounds ei = edge_box(a->pts()[i], a->pts()[i + 1]);
    if (!bounds_overlap(ei, b->bounds)) continue;
    for (int j = 0; j < b->n; ++j)
      if (bounds_overlap(ei, edge_box(b->pts()[j], b->pts()[j + 1])) && !tile_add_int(s, i, j)) return false;
  }
  return true;
}

tile_boundary* outline_from(std::vector<tile_point> const& pts) {
  tile_boundary* b = alloc_tile_boundary(int(pts.size()));
  if (!b) return nullptr;
  std::copy(pts.begin(), pts.end(), b->pts());
  b->pts()[pts.size()] = pts[0];
  tile_boundary_bounds(b);
  return b;
}

// Frees from the tail back to last_kept, which stays; passing the queue itself as last_kept
// empties it.
void free_outlines(queue* out, queue* last_kept) {
  while (out->prev != last_kept) {
    auto* b = static_cast<tile_boundary*>(out->prev);
    remqueue(b);
    free_tile_boundary(b);
  }
}

// The vertices between s and the next record of its list.
void tile_followarc(subtraction const& s, tb_irec const* r, std::vector<tile_point>& out) {
  auto const& list = s.list[r->poly];
  tb_irec const* nx = list[(r->at + 1) % list.size()];
  tile_boundary const* b = s.poly[r->poly];
  tile_point const* p = b->pts();
  int e1 = r->edge, e2 = nx->edge;
  if (e1 == e2 && r->t < nx->t) return;
  // A record at t 0 sits on vertex e2, and trace adds that record's own point, so the vertex is
  // left out here to avoid a duplicate.
  int last = nx->t == 0 ? e2 - 1 : e2;
  if (e2 > e1 || (e1 == e2 && r->t == nx->t)) {
    for (int k = e1 + 1; k <= last; ++k) out.push_back(p[k]);
    return;
  }
  // The arc passes the outline's start: with 4 vertices, going from edge 2 to part-way along edge
  // 1 adds vertices 3, 0 and 1.
  for (int k = e1 + 1; k < b->n; ++k) out.push_back(p[k]);
  for (int k = 0; k <= last; ++k) out.push_back(p[k]);
}

bool trace(subtraction& s, queue* out) {
  for (int k = 0; k < 2; ++k)
    for (std::size_t i = 0; i < s.list[k].size(); ++i) s.list[k][i]->at = i;
  for (auto& r : s.owned)
    if (r->kind == 1 || r->kind == 3) r->used = true;
  for (;;) {
    tb_irec* r = nullptr;
    for (int k = 0; k < 2 && !r; ++k)
      for (tb_irec* c : s.list[k])
        if (!c->used) {
          r = c;
          break;
        }
    if (!r) return true;
    if (!RIP_memory_prep(kWorkingBytes)) {
      host_stop_alert(kAlertOutOfMemory);
      return false;
    }
    std::vector<tile_point> pts;
    for (std::size_t guard = 0; guard <= s.owned.size() * 2; ++guard) {
      tb_irec* t = r->twin;
      // The walk changes to the twin's outline where it may, else stays on its own; with both used
      // the outline is closed. Each step uses up a record, so the loop ends.
      if (t->used) {
        if (r->used) break;
        t = r;
      }
      if (!t->used) pts.push_back(t->pt);
      t->used = true;
      // Both outlines go the same way here, so one passage serves for both records.
      if (t->kind == 2) t->twin->used = true;
      tile_followarc(s, t, pts);
      auto const& list = s.list[t->poly];
      r = list[(t->at + 1) % list.size()];
    }
    if (pts.size() > 2) {
      tile_boundary* piece = outline_from(pts);
      if (!piece) {
        host_stop_alert(kAlertOutOfMemory);
        return false;
      }
      orient_tile_boundary(piece, 0);
      insqueue(out->prev, piece);
    }
  }
}

}  // namespace

// Appends new outlines to out and consumes neither input. The walk follows a forwards and b
// backwards, so b is reversed for the work and turned back on every path. On failure the pieces
// added are freed and earlier entries stay.
bool tile_subtract(tile_boundary* a, tile_boundary* b, queue* out, bool* found) {
  queue* last_kept = out->prev;
  subtraction s{{a, b}, {}, {}};
  reverse_tile_boundary(b);
  bool ok = tile_findints(s);
  if (ok && s.owned.empty()) {
    *found = false;
    // Without crossings one point stands for the whole outline: a survives unless it lies within
    // b, and b is added as a second outline when it lies within a.
    if (!pt_in_tile_boundary(a->pts()[0], b)) {
      tile_boundary* c = copy_tile_boundary(a);
      if (c) insqueue(out->prev, c);
      ok = c != nullptr;
    }
    if (ok && pt_in_tile_boundary(b->pts()[0], a)) {
      tile_boundary* c = copy_tile_boundary(b);
      if (c) insqueue(out->prev, c);
      ok = c != nullptr;
    }
  } else if (ok) {
    *found = true;
    ok = trace(s, out);
  }
  reverse_tile_boundary(b);
  if (!ok) free_outlines(out, last_kept);
  return ok;
}

// Keeps the piece with the largest bounding box. When nothing remains, fresh->outline becomes
// null, which the caller must test; when the subtraction fails, the outline keeps its shape.
void chop_tile(mosaic_tile* fresh, mosaic_tile const* existing) {
  if (!fresh->outline || !existing->outset) return;
  orient_tile_boundary(fresh->outline, 1);
  orient_tile_boundary(existing->outset, 1);
  queue pieces;
  initqueue(&pieces);
  bool found = false;
  if (!tile_subtract(fresh->outline, existing->outset, &pieces, &found)) return;
  tile_boundary* best = nullptr;
  int32_t best_area = 0;
  for (queue* q = pieces.next; q != &pieces; q = q->next) {
    auto* b = static_cast<tile_boundary*>(q);
    int32_t area = fixed_mul(b->bounds.right - b->bounds.left, b->bounds.bottom - b->bounds.top);
    if (!best || area > best_area) {
      best = b;
      best_area = area;
    }
  }
  if (best) remqueue(best);
  free_outlines(&pieces, &pieces);
  free_tile_boundary(fresh->outline);
  fresh->outline = best;
}
