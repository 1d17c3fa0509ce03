#include "shapes/ShapeHitTesting.h"

#include <algorithm>

#include "picture/model/Shape.h"
#include "shapes/ShapeDistance.h"
#include "shapes/ShapeProcs.h"

namespace {

// The crossing count of one outline walk; walks do not nest.
struct crossing_walk {
  int64_t x = 0, y = 0;  // the point tested
  int64_t prev[2] = {0, 0};
  int64_t first[2] = {0, 0};
  int winding = 0;
  bool even_odd = false;
};
crossing_walk crossing;

// A horizontal ray to the right of the point crosses the edge from prev to q: up counts +1, down
// -1 (a point on a row boundary belongs to the row below it).
void cross(int64_t const* q) {
  int64_t const* a = crossing.prev;
  if ((a[1] <= crossing.y) != (q[1] <= crossing.y)) {
    double const t = double(crossing.y - a[1]) / double(q[1] - a[1]);
    double const x_at = double(a[0]) + t * double(q[0] - a[0]);
    if (double(crossing.x) < x_at) crossing.winding += q[1] > a[1] ? 1 : -1;
  }
  crossing.prev[0] = q[0];
  crossing.prev[1] = q[1];
}

short first_point(int32_t* p, control_point*) {
  crossing.first[0] = crossing.prev[0] = p[0];
  crossing.first[1] = crossing.prev[1] = p[1];
  crossing.winding = 0;
  return 0;
}

short next_point(int32_t* p, control_point*) {
  int64_t const q[2] = {p[0], p[1]};
  cross(q);
  return 0;
}

// The outline is closed for filling (an open path too); inside answers 1.
short inside(shape*) {
  cross(crossing.first);
  bool const in = crossing.even_odd ? (crossing.winding & 1) != 0 : crossing.winding != 0;
  return in ? 1 : 0;
}

int32_t outline_distance_with_subshapes(shape* s, int32_t const* point) {
  int32_t best = GetDistanceBezier(s, point, 0x10000);
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next)
    best = std::min(best, outline_distance_with_subshapes(static_cast<shape*>(q), point));
  return best;
}

}  // namespace

bool shape_contains_point(const int32_t* point, shape* s) {
  if (!point || !s || !s->has_points()) return false;
  crossing = crossing_walk{};
  crossing.x = point[0];
  crossing.y = point[1];
  crossing.even_odd = s->even_odd();
  shape_procs procs;
  std_shape_procs(&procs, kProcsStopOnResult | kProcsOutlinePoints | kProcsDocumentPoints);
  procs.fp = first_point;
  procs.np = next_point;
  procs.last = inside;
  return process_shape_select(s, &procs) != 0;
}

bool shape_outline_contains_point(const int32_t* point, shape* s) {
  if (!point || !s || s->stroke_width <= 0 || !s->has_points()) return false;
  int32_t const half = std::max<int32_t>(s->stroke_width / 2, 1);
  return outline_distance_with_subshapes(s, point) <= half;
}
