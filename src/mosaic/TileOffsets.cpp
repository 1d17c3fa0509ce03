// The outward offset of an outline and the cutting of the loops it can make.
#include <algorithm>
#include <cmath>
#include <vector>

#include "mosaic/TileGeometry.h"

namespace {

struct unit {
  int32_t x, y;
};

// The direction in 16.16; coincident points give {0, 0}, which makes the callers' cross product
// zero.
unit unit_of(tile_point from, tile_point to) {
  double dx = double(to.x) - from.x, dy = double(to.y) - from.y, len = std::hypot(dx, dy);
  if (len == 0) return {0, 0};
  return {int32_t(std::trunc(dx / len * 65536.0)), int32_t(std::trunc(dy / len * 65536.0))};
}

// Adds the closing copy and the bounds; pts must not be empty, since its first point is read.
tile_boundary* outline_of(std::vector<tile_point> const& pts) {
  tile_boundary* b = alloc_tile_boundary(int(pts.size()));
  if (!b) return nullptr;
  tile_point* p = b->pts();
  for (std::size_t i = 0; i < pts.size(); ++i) p[i] = pts[i];
  p[pts.size()] = pts[0];
  tile_boundary_bounds(b);
  return b;
}

bool inside(fixed_bounds const& inner, fixed_bounds const& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

void take_in(fixed_bounds& r, tile_point p) {
  r.left = std::min(r.left, p.x);
  r.top = std::min(r.top, p.y);
  r.right = std::max(r.right, p.x);
  r.bottom = std::max(r.bottom, p.y);
}

double edge_length(tile_point a, tile_point b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

fixed_bounds edge_box(tile_point a, tile_point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The first accepted crossing of a later edge with an earlier one: i, j and X; false without.
bool find_loop(tile_boundary const* b, int& ri, int& rj, tile_point& rx, double& ru, double& rw) {
  tile_point const* p = b->pts();
  int n = b->n;
  for (int i = 0; i < n; ++i) {
    fixed_bounds bi = edge_box(p[i], p[i + 1]);
    double ilen = edge_length(p[i], p[i + 1]);
    if (ilen == 0) continue;
    double uix = (double(p[i + 1].x) - p[i].x) / ilen, uiy = (double(p[i + 1].y) - p[i].y) / ilen;
    for (int j = i + 1; j < n; ++j) {
      // Neighbouring edges share a vertex, which is no crossing however the sums round.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      tile_point q = p[j], q1 = p[j + 1];
      if (!bounds_overlap(bi, edge_box(q, q1))) continue;
      double jlen = edge_length(q, q1);
      if (jlen == 0) continue;
      double ujx = (double(q1.x) - q.x) / jlen, ujy = (double(q1.y) - q.y) / jlen;
      auto dist_j = [&](tile_point a) { return ujx * (double(a.y) - q.y) - ujy * (double(a.x) - q.x); };
      auto dist_i = [&](tile_point a) { return uix * (double(a.y) - p[i].y) - uiy * (double(a.x) - p[i].x); };
      // Signed distances of each edge's ends from the other edge's line; their ratio places the
      // crossing. For (0,0)-(10,0) and (5,5)-(5,-5), d0 = -5 and d1 = 5 give u = 0.5, and w is 0.5
      // too. Equal distances mean parallel edges and would divide by zero.
      double d0 = dist_j(p[i]), d1 = dist_j(p[i + 1]), e0 = dist_i(q), e1 = dist_i(q1);
      if (d0 == d1 || e0 == e1) continue;
      double u = d0 / (d0 - d1), w = e0 / (e0 - e1);
      tile_point x{int32_t(std::trunc(q.x + w * (double(q1.x) - q.x))),
                   int32_t(std::trunc(q.y + w * (double(q1.y) - q.y)))};
      // X is truncated to 16.16, so when it lands on an edge's end the fraction is set to match;
      // rounding could otherwise leave it just outside the range tested below.
      if (x.x == q1.x && x.y == q1.y) w = 1;
      else if (x.x == q.x && x.y == q.y) w = 0;
      if (x.x == p[i + 1].x && x.y == p[i + 1].y) u = 1;
      else if (x.x == p[i].x && x.y == p[i].y) continue;
      // An edge's start is excluded and its end included, so a crossing at a vertex is credited to
      // the edge that ends there.
      if (!(u > 0 && u <= 1) || !(w > 0 && w <= 1)) continue;
      ri = i;
      rj = j;
      rx = x;
      ru = u;
      rw = w;
      return true;
    }
  }
  return false;
}

}  // namespace

// Cuts the outline at the first crossing X into two closed loops, keeps one and searches that
// again from the start. b is freed at each cut, so callers must go on with the pointer returned.
// Without memory for a cut, the outline reached so far comes back with its remaining loops.
tile_boundary* trim_self_intersections(tile_boundary* b, fixed_bounds const& reference) {
  // Every cut leaves fewer points; the bound only guards against a loop that never closes.
  for (int cuts = b ? b->n : 0; cuts >= 0; --cuts) {
    int i = 0, j = 0;
    tile_point x{};
    double u = 0, w = 0;
    if (!b || !find_loop(b, i, j, x, u, w)) return b;
    tile_point const* p = b->pts();
    int n = b->n;
    // With n = 6, i = 1 and j = 4, loop A is X, 2, 3, 4 and loop B is 0, 1, X, 5.
    std::vector<tile_point> loop_a{x}, loop_b;
    fixed_bounds box_a = kEmptyFixedBounds, box_b = kEmptyFixedBounds;
    take_in(box_a, x);
    for (int k = i + 1; k <= j; ++k) {
      loop_a.push_back(p[k]);
      take_in(box_a, p[k]);
    }
    for (int k = 0; k <= i; ++k) loop_b.push_back(p[k]);
    take_in(box_b, p[0]);
    for (int k = 1; k < i; ++k) take_in(box_b, p[k]);
    loop_b.push_back(x);
    take_in(box_b, x);
    for (int k = j + 1; k < n; ++k) {
      loop_b.push_back(p[k]);
      take_in(box_b, p[k]);
    }
    double total = 0;
    for (int k = 0; k < n; ++k) total += edge_length(p[k], p[k + 1]);
    // Loop A owns the part of edge i after X and the part of edge j before it.
    double len_a = edge_length(p[i], p[i + 1]) * (1 - u) + edge_length(p[j], p[j + 1]) * w;
    for (int k = i + 1; k < j; ++k) len_a += edge_length(p[k], p[k + 1]);
    double len_b = total - len_a;
    // A is kept when its box holds the reference, unless B's does too and B is longer; when
    // neither holds it, B stays.
    bool keep_a = inside(reference, box_a) && !(inside(reference, box_b) && len_a < len_b);
    tile_boundary* kept = outline_of(keep_a ? loop_a : loop_b);
    if (!kept) return b;
    free_tile_boundary(b);
    b = kept;
  }
  return b;
}

// In orientation 0 the outward normal of a direction u is (u.y, -u.x), and each corner is rebuilt
// from the normals of its two edges. b may lose vertices to the compression but stays the
// caller's.
tile_boundary* widen_tile_boundary(tile_boundary* b, int32_t d) {
  compress_degenerates(b);
  int n = b->n;
  if (n < 2) return nullptr;
  tile_point const* p = b->pts();
  std::vector<tile_point> out;
  out.reserve(std::size_t(n) * 2);
  for (int i = 0; i < n; ++i) {
    tile_point pv = p[i == 0 ? n - 1 : i - 1], pc = p[i], pn = p[i + 1];
    unit u0 = unit_of(pv, pc), u1 = unit_of(pc, pn);
    // Sine and cosine of the turn at pc; c > 0 is a corner pointing outward.
    int64_t c = int64_t(fixed_mul(u0.x, u1.y)) - fixed_mul(u0.y, u1.x);
    int64_t k = int64_t(fixed_mul(u0.x, u1.x)) + fixed_mul(u0.y, u1.y);
    if (c > 0 && k < 0) {
      // Sharper than a right angle: a square end on each offset edge.
      out.push_back(
          {pc.x + fixed_mul(d, u0.x) + fixed_mul(d, u0.y), pc.y + fixed_mul(d, u0.y) - fixed_mul(d, u0.x)});
      out.push_back(
          {pc.x - fixed_mul(d, u1.x) + fixed_mul(d, u1.y), pc.y - fixed_mul(d, u1.y) - fixed_mul(d, u1.x)});
    } else if (c == 0) {
      // Straight on, or an edge without length: there is no c to divide by, and the next edge's
      // normal is enough.
      out.push_back({pc.x + fixed_mul(d, u1.y), pc.y - fixed_mul(d, u1.x)});
    } else {
      // m is minus the tangent of half the turn. At a right angle c = 1 and k = 0 give m = -1, so
      // the corner (10,0) between an edge going right and one going down moves to (12,-2) for d =
      // 2.
      int32_t m = fixed_div(int32_t(k - 65536), int32_t(c));
      int32_t md = fixed_mul(m, d);
      out.push_back(
          {pc.x + fixed_mul(d, u0.y) - fixed_mul(md, u0.x), pc.y - fixed_mul(d, u0.x) - fixed_mul(md, u0.y)});
    }
  }
  tile_boundary* w = outline_of(out);
  if (!w) return nullptr;
  // The outset has to surround b, so b's bounds decide which loop to keep.
  return trim_self_intersections(w, b->bounds);
}

namespace {

// The mitre (or straight-on) point of vertex i offset by d, as the outward offset makes it.
tile_point mitre_point(tile_point const* p, int n, int i, int32_t d) {
  tile_point pv = p[i == 0 ? n - 1 : i - 1], pc = p[i], pn = p[i + 1];
  unit u0 = unit_of(pv, pc), u1 = unit_of(pc, pn);
  int64_t c = int64_t(fixed_mul(u0.x, u1.y)) - fixed_mul(u0.y, u1.x);
  int64_t k = int64_t(fixed_mul(u0.x, u1.x)) + fixed_mul(u0.y, u1.y);
  if (c == 0) return {pc.x + fixed_mul(d, u1.y), pc.y - fixed_mul(d, u1.x)};
  int32_t m = fixed_div(int32_t(k - 65536), int32_t(c));
  int32_t md = fixed_mul(m, d);
  return {pc.x + fixed_mul(d, u0.y) - fixed_mul(md, u0.x), pc.y - fixed_mul(d, u0.x) - fixed_mul(md, u0.y)};
}

// Where the lines through edges a0-a1 and b0-b1 meet; false when they are parallel.
bool line_meet(tile_point a0, tile_point a1, tile_point b0, tile_point b1, tile_point& at) {
  double ax = double(a1.x) - a0.x, ay = double(a1.y) - a0.y, bx = double(b1.x) - b0.x,
         by = double(b1.y) - b0.y;
  double den = ax * by - ay * bx;
  if (den == 0) return false;
  double t = ((double(b0.x) - a0.x) * by - (double(b0.y) - a0.y) * bx) / den;
  at = {int32_t(std::trunc(a0.x + t * ax)), int32_t(std::trunc(a0.y + t * ay))};
  return true;
}

}  // namespace

// Shifts the edges inward by d, drops those that shrank away and joins their neighbours. b is
// compressed in place and stays the caller's.
tile_boundary* inset_tile_boundary(tile_boundary* b, int32_t d) {
  compress_degenerates(b);
  int const n = b->n;
  if (n < 3) return nullptr;
  tile_point const* p = b->pts();
  std::vector<tile_point> q(std::size_t(n) + 1);
  for (int i = 0; i < n; ++i) q[std::size_t(i)] = mitre_point(p, n, i, -d);
  q[std::size_t(n)] = q[0];
  // An offset edge that turned round against the edge it came from is marked.
  std::vector<bool> marked(std::size_t(n), false);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    unit u = unit_of(q[std::size_t(i)], q[std::size_t(i + 1)]);
    // In a 10 by 10 square inset by 6, the top edge runs from x = 6 to x = 4, against its old
    // direction, so the projection is negative.
    double proj = ((double(p[i + 1].x) - p[i].x) * u.x + (double(p[i + 1].y) - p[i].y) * u.y) / 65536.0;
    if (proj < 1 || (u.x == 0 && u.y == 0)) {
      marked[std::size_t(i)] = true;
      ++count;
    }
  }
  // Two edges or fewer enclose nothing. The test also guarantees the unmarked edge that ends the
  // while loop below.
  if (count >= n - 2) return nullptr;
  if (count > 0) {
    for (int i = 0; i < n; ++i) {
      if (!marked[std::size_t(i)] || marked[std::size_t((i + n - 1) % n)]) continue;
      // The edges on both sides of a marked run are extended until they meet, and that point
      // becomes the start of the later one; the run's own points are dropped below. Parallel edges
      // leave the start where it was.
      int before = (i + n - 1) % n, after = i;
      while (marked[std::size_t(after)]) after = (after + 1) % n;
      tile_point meet{};
      if (line_meet(q[std::size_t(before)], q[std::size_t(before + 1)], q[std::size_t(after)],
                    q[std::size_t(after + 1)], meet))
        q[std::size_t(after)] = meet;
    }
    std::vector<tile_point> kept;
    for (int i = 0; i < n; ++i)
      if (!marked[std::size_t(i)]) kept.push_back(q[std::size_t(i)]);
    q = kept;
    q.push_back(q[0]);
  }
  // outline_of adds its own closing copy.
  q.pop_back();
  tile_boundary* out = outline_of(q);
  if (!out) return nullptr;
  // A copy, since the trim frees out at the first cut and still reads the reference afterwards.
  fixed_bounds const own = out->bounds;
  return trim_self_intersections(out, own);
}
