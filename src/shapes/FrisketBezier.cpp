#include "shapes/FrisketBezier.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture/records/Frisket.h"

namespace {

constexpr int kSteps = 16;

struct FixedPoint {
  double x, y;
};

FixedPoint read_point(uint8_t const* record, std::size_t at) {
  int32_t v[2];
  std::memcpy(v, record + at, sizeof v);
  return {double(v[0]), double(v[1])};
}

// The closed outline, kSteps points a segment.
std::vector<FixedPoint> flatten(frisket const* f) {
  std::vector<FixedPoint> out;
  int const n = f->nbez;
  if (n <= 0 || !f->bez) return out;
  out.reserve(std::size_t(n) * kSteps + 1);
  for (int i = 0; i < n; ++i) {
    uint8_t const* a = f->bez + kBezierRecordBytes * std::size_t(i);
    uint8_t const* b = f->bez + kBezierRecordBytes * std::size_t((i + 1) % n);
    FixedPoint const p0 = read_point(a, kBezierAnchorAt), p1 = read_point(a, kBezierSecondControlAt),
                     p2 = read_point(b, kBezierFirstControlAt), p3 = read_point(b, kBezierAnchorAt);
    for (int s = 0; s < kSteps; ++s) {
      double const t = double(s) / kSteps, u = 1 - t;
      double const w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
      out.push_back(
          {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
    }
  }
  out.push_back(out.front());
  return out;
}

}  // namespace

bool point_inside_bezier(frisket* f, int32_t const* point) {
  if (!f || !point) return false;
  std::vector<FixedPoint> const outline = flatten(f);
  double const px = point[0], py = point[1];
  bool inside = false;
  for (std::size_t i = 1; i < outline.size(); ++i) {
    FixedPoint const a = outline[i - 1], b = outline[i];
    if ((a.y > py) == (b.y > py)) continue;
    double const x = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x > px) inside = !inside;
  }
  return inside;
}

void bezier_frisket_bounds(frisket* f, Bounds* bounds) {
  if (!bounds) return;
  null_bounds(bounds);
  if (!f) return;
  for (FixedPoint const& p : flatten(f)) add_point_to_bounds({int32_t(p.x), int32_t(p.y)}, bounds);
}

bool bezier_to_frisket(frisket* f) {
  if (!f || f->group || f->nbez <= 0 || !f->bez) return true;
  f->flags |= kFrisketBusy;
  std::vector<FixedPoint> const outline = flatten(f);
  // The point count is a 16-bit field.
  auto* points = outline.size() <= 32768 ? static_cast<int32_t*>(std::malloc(8 * outline.size())) : nullptr;
  if (!points) {
    f->flags &= uint16_t(~kFrisketBusy);
    return false;
  }
  for (std::size_t i = 0; i < outline.size(); ++i) {
    points[2 * i] = int32_t(outline[i].x);
    points[2 * i + 1] = int32_t(outline[i].y);
  }
  std::free(f->points);
  f->points = points;
  f->npoints = int16_t(outline.size() - 1);
  f->flags &= uint16_t(~(kFrisketBusy | kFrisketControlPoints | kFrisketRepresentative));
  return true;
}
