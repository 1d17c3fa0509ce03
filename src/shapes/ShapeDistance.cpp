/*
 * Measures how far a point lies from a shape's outline and answers hit tests with it. Each bezier
 * segment is flattened into the shared bezarray, and the smallest distance to its pieces counts.
 * The GetDistanceBezier functions take the buffer with lock_bez and release it; the helpers above
 * them rely on it being held. Coordinates and distances are 16.16, and sub-shapes are not
 * measured.
 */
#include "raster/math/FixedConversions.h"
#include "shapes/ShapeDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/Shape.h"
#include "shapes/BezierBuffer.h"

namespace {

constexpr int32_t kFlatness = 0x10000;
// The largest int32_t, so it serves both as "nothing measured" and as the starting value of a
// search for the minimum.
constexpr int32_t kNoDistance = 0x7fffffff;
// Consecutive flattened points closer than this count as one point.
constexpr int32_t kFixedOneStep = 0x10000;

int32_t smaller(int32_t a, int32_t b) { return a < b ? a : b; }

// The smallest distance from p to the flattened segment in bezarray (the buffer is held).
int32_t flattened_distance(int32_t const* p, int32_t step) {
  int32_t best = kNoDistance;
  for (short k = 0; k + 1 < bezcount; ++k) {
    int32_t const u[2] = {bezarray[k].x, bezarray[k].y}, v[2] = {bezarray[k + 1].x, bezarray[k + 1].y};
    // A piece no longer than `step` is measured at its first point only. With a step of 1 pixel, a
    // piece half a pixel long costs one point distance.
    best = smaller(best, GetDistance(u, v) > step ? GetDistanceSegment(u, v, p) : GetDistance(u, p));
  }
  // The loop may have skipped the end of a short last piece, so the final point is measured on its
  // own; this also covers a buffer with a single point.
  if (bezcount > 0) {
    int32_t const last[2] = {bezarray[bezcount - 1].x, bezarray[bezcount - 1].y};
    best = smaller(best, GetDistance(last, p));
  }
  return best;
}

int32_t segment_distance(control_point const& a, control_point const& b, int32_t const* p, int32_t step) {
  // bezeval replaces what bezarray and bezcount held, so each segment must be measured before the
  // next is flattened.
  bezeval(a.anchor, a.wing1, a.wing2, b.anchor, kFlatness);
  return flattened_distance(p, step);
}

int32_t outline_distance(shape const& s, int32_t const* p, int32_t step) {
  int const n = s.point_count;
  // A closed shape of 4 points has 4 segments, the last ending on record 4, the closing copy; an
  // open one has 3.
  int const segments = s.is_open_path() ? n - 1 : n;
  int32_t best = kNoDistance;
  for (int i = 0; i < segments; ++i)
    best = smaller(best, segment_distance(s.points[size_t(i)], s.points[size_t(i + 1)], p, step));
  return best;
}

}  // namespace

int32_t GetDistance(int32_t const* a, int32_t const* b) {
  // The subtraction is done in double, as the difference of two far-apart coordinates can overflow
  // an int32_t. Offsets of 3 and 4 pixels give 5 pixels, 327680.
  double const dx = (double(a[0]) - b[0]) / 65536.0, dy = (double(a[1]) - b[1]) / 65536.0;
  return RoundToFixed(std::sqrt(dx * dx + dy * dy));
}

int32_t GetDistanceSegment(int32_t const* a, int32_t const* b, int32_t const* p) {
  double const ax = a[0] / 65536.0, ay = a[1] / 65536.0, bx = b[0] / 65536.0, by = b[1] / 65536.0;
  double const px = p[0] / 65536.0, py = p[1] / 65536.0;
  double const A = by - ay, B = ax - bx, C = -(ax * A + ay * B);
  double x, y;
  if (A == 0) {  // horizontal (or a point): the nearest x within the segment
    y = ay;
    x = std::clamp(px, std::min(ax, bx), std::max(ax, bx));
  } else {
    // The foot of the perpendicular on the line Ax + By + C = 0, with y clamped to the segment and
    // x taken from the line; A is not 0 here, so the division holds. For a segment from (0, 0) to
    // (0, 10) and p = (3, 14), y is clamped from 14 to 10, x is 0 and the distance is 5.
    y = py - B * (A * px + B * py + C) / (A * A + B * B);
    y = std::clamp(y, std::min(ay, by), std::max(ay, by));
    x = -(B * y + C) / A;
  }
  double const dx = px - x, dy = py - y;
  return RoundToFixed(std::sqrt(dx * dx + dy * dy));
}

int32_t GetDistanceBezier(control_point const* a, control_point const* b, int32_t const* p, int32_t step) {
  // lock_bez is tried last, so no early return leaves the buffer held.
  if (!a || !b || !p || !lock_bez()) return kNoDistance;
  int32_t const d = segment_distance(*a, *b, p, step);
  unlock_bez();
  return d;
}

int32_t GetDistanceBezier(shape const* s, int32_t const* p, int32_t step) {
  if (!s || !p || !s->has_points() || !lock_bez()) return kNoDistance;
  int32_t const d = outline_distance(*s, p, step);
  unlock_bez();
  return d;
}

bool IsShapeInDistance(shape* s, int32_t const* point, int32_t distance, bool include_hidden) {
  auto edit_area_document = layer_command_hooks().edit_area_document;
  canvas* doc = edit_area_document ? edit_area_document() : nullptr;
  if (!doc || !s || !point) return false;
  if ((s->flags & kCruiserHidden) && !include_hidden) return false;
  if (!s->has_points()) return false;
  int32_t const d = GetDistanceBezier(s, point, kFixedOneStep);
  if (d == kNoDistance) return false;  // nothing to measure, or someone's flattening is in the buffer
  // A zoom of 0 or less counts as 1.0.
  int32_t const scale = doc->zoom > 0 ? doc->zoom : 0x10000;
  // The distance is compared as seen on screen: 2 pixels at a zoom of 2.0 count as 4, and a
  // distance equal to the limit is outside.
  return std::trunc(double(d) * double(scale) / 65536.0) < double(distance);
}

int32_t shape_outline_distance(shape const& s, int32_t const* point) {
  int32_t const d = GetDistanceBezier(&s, point, kFixedOneStep);
  return d == kNoDistance ? std::numeric_limits<int32_t>::max() : d;
}

cruiser* shape_hit_at(cruiser* item, Point where) {
  if (!item || !kind_of(item).shape_item) return nullptr;
  // Adding 0x8000 aims at the middle of the pixel: h = 10 becomes 10.5, stored as 688128. Zoom
  // plays no part here, and a distance equal to the limit still hits.
  int32_t const centre[2] = {(int32_t(where.h) << 16) + 0x8000, (int32_t(where.v) << 16) + 0x8000};
  return shape_outline_distance(*static_cast<shape*>(item), centre) <= kShapeHitDistance ? item : nullptr;
}
