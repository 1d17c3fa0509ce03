#include "raster/FixedConversions.h"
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

// Pixels from (px, py) to the segment (ax, ay)-(bx, by).
double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
  double const dx = bx - ax, dy = by - ay;
  double const len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Pixels from the point to the nearest point of the outline, flattened; the buffer is held.
double outline_pixels(shape const& s, int32_t const* point) {
  double const px = point[0] / 65536.0, py = point[1] / 65536.0;
  int const n = s.point_count;
  int const segments = s.is_open_path() ? n - 1 : n;
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < segments; ++i) {
    control_point const& a = s.points[size_t(i)];
    control_point const& b = s.points[size_t((i + 1) % n)];
    short const m = bezeval(a.anchor, a.wing1, a.wing2, b.anchor, kFlatness);
    for (short k = 0; k + 1 < m; ++k) {
      bez_point const& u = bezarray[k];
      bez_point const& v = bezarray[k + 1];
      best = std::min(best,
                      segment_distance(px, py, u.x / 65536.0, u.y / 65536.0, v.x / 65536.0, v.y / 65536.0));
    }
  }
  // A path of one anchor has no segment: its anchor is the outline.
  if (segments <= 0 && n > 0)
    best = std::hypot(px - s.points[0].anchor[0] / 65536.0, py - s.points[0].anchor[1] / 65536.0);
  return best;
}

}  // namespace

int32_t GetDistance(int32_t const* a, int32_t const* b) {
  double const dx = (double(a[0]) - b[0]) / 65536.0, dy = (double(a[1]) - b[1]) / 65536.0;
  return RoundToFixed(std::sqrt(dx * dx + dy * dy));
}

bool IsShapeInDistance(shape* s, int32_t const* point, int32_t distance, bool flag) {
  auto edit_area_document = layer_command_hooks().edit_area_document;
  canvas* doc = edit_area_document ? edit_area_document() : nullptr;
  if (!doc || !s || !point) return false;
  if ((s->flags & kCruiserHidden) && !flag) return false;
  if (!s->has_points()) return false;
  if (!lock_bez()) return false;  // someone's flattening is in the buffer
  double const pixels = outline_pixels(*s, point);
  unlock_bez();
  double const scale = doc->zoom > 0 ? doc->zoom / 65536.0 : 1.0;
  return RoundToFixed(pixels * scale) <= distance;
}

int32_t shape_outline_distance(shape const& s, int32_t const* point) {
  if (!s.has_points() || !lock_bez()) return std::numeric_limits<int32_t>::max();
  double const pixels = outline_pixels(s, point);
  unlock_bez();
  return RoundToFixed(pixels);
}

cruiser* shape_hit_at(cruiser* item, Point where) {
  if (!item || !kind_of(item).shape_item) return nullptr;
  int32_t const centre[2] = {(int32_t(where.h) << 16) + 0x8000, (int32_t(where.v) << 16) + 0x8000};
  return shape_outline_distance(*static_cast<shape*>(item), centre) <= kShapeHitDistance ? item : nullptr;
}
