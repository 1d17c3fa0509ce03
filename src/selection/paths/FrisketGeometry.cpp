/*
 * Answers orientation, containment and extent questions for a path and, by recursion, its
 * children. The `holes` queue holds the holes of a plain path but the members of a group, so the
 * same links are subtracted in one case and united in the other. Outlines store npoints + 1
 * points, the last repeating the first, which lets loops read point i + 1 without wrapping. The
 * point list is locked while the orientation and crossing loops read it.
 */
#include "selection/paths/FrisketGeometry.h"

#include <cmath>
#include <utility>

#include "picture/records/Frisket.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/hooks/SelectionShapeHooks.h"

namespace {

frisket* as_frisket(queue* q) { return static_cast<frisket*>(q); }

bool has_points(frisket const* f) { return f->npoints > 0 && f->points; }

}  // namespace

bool pts_ort(frisket* f) {
  if (!f || !has_points(f)) return true;
  bool const locked = temp_lock_frisket(f);
  int32_t const* p = f->points;
  double const y0 = p[1] / 65536.0;
  double s = 0;
  for (int i = 0; i < f->npoints; ++i) {
    double const x = p[2 * i] / 65536.0, y = p[2 * i + 1] / 65536.0;
    double const nx = p[2 * i + 2] / 65536.0, ny = p[2 * i + 3] / 65536.0;
    // Sums twice the signed area. The unit square (0,0), (1,0), (1,1), (0,1) runs clockwise on
    // screen and gives -2, hence false; zero area gives true. Measuring y from the first point
    // leaves a closed outline's sum unchanged but keeps the products small.
    s += (nx - x) * (ny + y - 2 * y0);
  }
  temp_unlock_frisket(f, locked);
  return !(s < 0);
}

void rev_pts(frisket* f) {
  if (!f || !has_points(f)) return;
  int const n = f->npoints;
  // Swaps across all n + 1 stored points: for n = 4, 0 with 4 and 1 with 3, while 2 stays. The
  // closing point takes part, so the start point remains the same.
  for (int i = 0; i < (n + 1) / 2; ++i) {
    std::swap(f->points[2 * i], f->points[2 * (n - i)]);
    std::swap(f->points[2 * i + 1], f->points[2 * (n - i) + 1]);
  }
}

bool orient_frisket(frisket* f, bool want) {
  if (!f) return true;
  if (pts_ort(f) != want) rev_pts(f);
  for (queue* q = f->holes.next; q != &f->holes; q = q->next) orient_frisket(as_frisket(q), !want);
  return true;
}

bool findcrossing(int32_t const* point, int32_t const* a, int32_t const* b) {
  if (a[1] == b[1]) return false;
  int32_t const* lo = a[1] > b[1] ? a : b;  // the end with the greater y
  int32_t const* hi = lo == a ? b : a;
  double const x1 = lo[0], y1 = lo[1], x2 = hi[0], y2 = hi[1];
  double const px = point[0], py = point[1];
  if ((x1 < px && x2 < px) || py < y2 || py > y1) return false;
  // The whole edge lies to the right, so the ray meets it. Leaving out the lower y end makes a
  // vertex shared by two edges that continue in the same y direction count once, not twice.
  if (x1 > px && x2 > px) return py != y2;
  double const d1 = std::trunc((py - y1) * (x2 - x1) / 65536.0);
  double const d2 = std::trunc((px - x1) * (y2 - y1) / 65536.0);
  // Compares the two halves of a cross product. For the edge (0,10) to (10,0), point (2,2) gives
  // -80 and -20, a crossing to its right; (9,9) gives -10 and -90, none. Equal values put the
  // point on the edge.
  if (d1 == d2) return false;
  return d2 - d1 >= 1 && py != y2;
}

bool pt_in_frisket(int32_t const* point, frisket* f) {
  if (!f || (f->flags & kFrisketExcluded)) return false;
  if (f->group) {
    for (queue* q = f->holes.next; q != &f->holes; q = q->next)
      if (pt_in_frisket(point, as_frisket(q))) return true;
    return false;
  }
  bool inside;
  if (f->nbez > 0 && f->bez && (f->flags & kFrisketControlPoints)) {
    inside = selection_point_inside_bezier(f, point);
  } else {
    if (!has_points(f) || (f->flags & kFrisketControlPoints)) return false;
    bool const locked = temp_lock_frisket(f);
    int crossings = 0;
    for (int i = 0; i < f->npoints; ++i)
      if (findcrossing(point, f->points + 2 * (i + 1), f->points + 2 * i)) ++crossings;
    temp_unlock_frisket(f, locked);
    inside = (crossings & 1) != 0;
  }
  if (!inside) return false;
  // Each hole applies its own holes first, so a point on an island inside a hole is not in the
  // hole and still counts as inside this path. An excluded hole cuts nothing out.
  for (queue* q = f->holes.next; q != &f->holes; q = q->next)
    if (pt_in_frisket(point, as_frisket(q))) return false;
  return true;
}

frisket* pt_in_frisket_queue(int32_t const* point, queue* q) {
  if (!q || !q->next) return nullptr;
  for (queue* e = q->next; e != q; e = e->next) {
    frisket* f = as_frisket(e);
    // A group's own rendered flag is not looked at; the result is the member hit, not the group.
    if (f->group) {
      if (frisket* hit = pt_in_frisket_queue(point, &f->holes)) return hit;
    } else if ((f->flags & kFrisketRendered) && pt_in_frisket(point, f)) {
      return f;
    }
  }
  return nullptr;
}

bool frisket_bounds(frisket* f) {
  if (!f) return true;
  null_bounds(&f->bounds);
  bool empty = true;
  if (!f->group && has_points(f)) {
    for (int i = 0; i < f->npoints; ++i)
      add_point_to_bounds({f->points[2 * i], f->points[2 * i + 1]}, &f->bounds);
    empty = false;
  }
  if (!f->group && f->nbez > 0 && f->bez) {
    Bounds b;
    selection_bezier_frisket_bounds(f, &b);
    add_bounds_to_bounds(b, &f->bounds);
    empty = false;
  }
  for (queue* q = f->holes.next; q != &f->holes; q = q->next) {
    frisket* child = as_frisket(q);
    // False means the child contributed something. The call also refreshes the child's own bounds,
    // so one call updates the whole subtree.
    if (!frisket_bounds(child)) {
      add_bounds_to_bounds(child->bounds, &f->bounds);
      empty = false;
    }
  }
  return empty;
}

void frisket_bounds_queue(queue* q, bool groups_only) {
  if (!q || !q->next) return;
  for (queue* e = q->next; e != q; e = e->next)
    if (!groups_only || as_frisket(e)->group) frisket_bounds(as_frisket(e));
}
