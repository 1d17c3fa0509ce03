/*
 * Works on closed 16.16 outlines: sums over the edges give orientation and area, and counted ray
 * crossings give the point test. The loops read the closing copy at index n as the end of the last
 * edge, so whatever changes vertex 0 has to renew it. Picking and area rely on the stored bounds,
 * which must therefore match the vertices.
 */
#include "mosaic/TileGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "picture/model/Picture.h"

// fixed_mul(-1, 1) is 0, where a right shift would give -1. Nothing clamps the product, so it must
// fit 16.16.
int32_t fixed_mul(int32_t a, int32_t b) { return int32_t(std::trunc(double(a) * double(b) / 65536.0)); }

int32_t fixed_div(int32_t a, int32_t b) {
  // A zero divisor saturates by the sign of a; 0 / 0 gives the positive limit.
  if (b == 0) return a < 0 ? int32_t(0x80000001) : 0x7FFFFFFF;
  double q = std::trunc(double(a) * 65536.0 / double(b));
  if (q > 2147483647.0) return 0x7FFFFFFF;
  if (q < -2147483647.0) return int32_t(0x80000001);
  return int32_t(q);
}

// The unit square (0,0), (1,0), (1,1), (0,1) sums to -2 and gives 0; reversed it gives 1.
int tile_boundary_ort(tile_boundary const* b) {
  tile_point const* p = b->pts();
  double y0 = p[0].y / 65536.0, s = 0;
  for (int i = 0; i < b->n; ++i)
    s += (p[i + 1].x - double(p[i].x)) / 65536.0 * ((p[i + 1].y / 65536.0 - y0) + (p[i].y / 65536.0 - y0));
  return s >= 0 ? 1 : 0;
}

// Vertex 0 stays in place, so the closing copy stays valid; with n = 4 only 1 and 3 change places.
void reverse_tile_boundary(tile_boundary* b) {
  tile_point* p = b->pts();
  for (int k = 1; k < (b->n + 1) / 2; ++k) std::swap(p[k], p[b->n - k]);
}

bool orient_tile_boundary(tile_boundary* b, int wanted) {
  if (tile_boundary_ort(b) != wanted) reverse_tile_boundary(b);
  return true;
}

int32_t tile_boundary_area(tile_boundary const* b) {
  tile_point const* p = b->pts();
  int32_t y0 = p[0].y;
  // Outlines up to 128.0 wide and high use the 32-bit sum. A 10 by 10 square gives 200.0.
  if (int64_t(b->bounds.right) - b->bounds.left < 0x800001 &&
      int64_t(b->bounds.bottom) - b->bounds.top < 0x800001) {
    uint32_t sum = 0;  // wraps like the 32-bit sum it stands for
    for (int i = 0; i < b->n; ++i)
      sum += uint32_t(fixed_mul(p[i + 1].x - p[i].x, (p[i + 1].y - y0) + (p[i].y - y0)));
    int32_t s = int32_t(sum);
    return s < 0 ? -s : s;
  }
  double s = 0, py0 = y0 / 65536.0;
  for (int i = 0; i < b->n; ++i)
    s += (p[i + 1].x - double(p[i].x)) / 65536.0 * ((p[i + 1].y / 65536.0 - py0) + (p[i].y / 65536.0 - py0));
  if (s > 32767.0 || s < -32767.0) return 0x7FFF0000;
  return int32_t(std::fabs(s) * 65536.0 + 0.5);
}

int findcrossing(tile_point p, tile_point a, tile_point b) {
  if (a.y == b.y) return 0;
  tile_point lo = a, up = b;
  int sign = -1;
  if (a.y < b.y) {
    up = a;
    lo = b;
    sign = 1;
  }
  if (lo.x < p.x && up.x < p.x) return 0;
  // An edge counts for up.y < p.y <= lo.y, so a vertex level with p where two edges follow on
  // downward is counted once.
  if (up.y > p.y || lo.y < p.y || up.y == p.y) return 0;
  if (lo.x > p.x && up.x > p.x) return sign;
  int32_t c1 = fixed_mul(p.y - lo.y, up.x - lo.x);
  int32_t c2 = fixed_mul(p.x - lo.x, up.y - lo.y);
  // With lo (0,10), up (10,0) and p (2,5), c1 is -50 and c2 is -20: the edge passes right of p and
  // counts.
  return int64_t(c2) - c1 >= 1 ? sign : 0;
}

int pt_in_tile_boundary(tile_point p, tile_boundary const* b) {
  tile_point const* q = b->pts();
  int count = 0;
  for (int i = 0; i < b->n; ++i)
    if (findcrossing(p, q[i + 1], q[i]) != 0) ++count;
  return count & 1;
}

bool pt_in_bounds(tile_point p, fixed_bounds const& r) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

bool bounds_overlap(fixed_bounds const& a, fixed_bounds const& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

void tile_boundary_bounds(tile_boundary* b) {
  fixed_bounds r = kEmptyFixedBounds;
  tile_point const* p = b->pts();
  for (int i = 0; i < b->n; ++i) {
    r.left = std::min(r.left, p[i].x);
    r.top = std::min(r.top, p[i].y);
    r.right = std::max(r.right, p[i].x);
    r.bottom = std::max(r.bottom, p[i].y);
  }
  b->bounds = r;
}

// Drops a vertex within 1/256 of its successor on both axes, so a run of close points keeps its
// last. If all would go, the outline stays unchanged.
tile_boundary* compress_degenerates(tile_boundary* b) {
  tile_point* p = b->pts();
  int kept = 0;
  for (int i = 0; i < b->n; ++i) {
    bool near =
        std::abs(int64_t(p[i + 1].x) - p[i].x) <= 256 && std::abs(int64_t(p[i + 1].y) - p[i].y) <= 256;
    if (!near) p[kept++] = p[i];
  }
  if (kept == b->n || kept == 0) return b;
  b->n = int16_t(kept);
  p[kept] = p[0];
  return b;
}

void scale_tile_boundary(tile_boundary* b, int32_t sx, int32_t sy) {
  tile_point* p = b->pts();
  for (int i = 0; i <= b->n; ++i) p[i] = {fixed_mul(p[i].x, sx), fixed_mul(p[i].y, sy)};
  // Scaled rather than recomputed, so the factors must not be negative: left and right would
  // change places.
  b->bounds = {fixed_mul(b->bounds.left, sx), fixed_mul(b->bounds.top, sy), fixed_mul(b->bounds.right, sx),
               fixed_mul(b->bounds.bottom, sy)};
}

void translate_tile_boundary(tile_boundary* b, int32_t dx, int32_t dy) {
  tile_point* p = b->pts();
  for (int i = 0; i <= b->n; ++i) p[i] = {p[i].x + dx, p[i].y + dy};
  b->bounds = {b->bounds.left + dx, b->bounds.top + dy, b->bounds.right + dx, b->bounds.bottom + dy};
}

mosaic_tile* pick_tile(canvas* doc, tile_point p) {
  queue* head = tile_list(doc);
  for (queue* q = head->next; q != head; q = q->next) {
    auto* t = static_cast<mosaic_tile*>(q);
    if (t->outline && pt_in_bounds(p, t->outline->bounds) && pt_in_tile_boundary(p, t->outline)) return t;
  }
  return nullptr;
}
