// Selection paths for tests: outlines from whole or fractional points, holes and groups.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "picture/records/Frisket.h"

namespace frisket_test {

constexpr int32_t Fx(double v) { return int32_t(v * 65536); }

// A closed outline through the points (x, y); the store repeats the first point at the end.
inline frisket* Outline(std::initializer_list<std::pair<double, double>> pts,
                        uint32_t flags = kFrisketRendered) {
  auto* f = new frisket;
  f->flags = flags;
  int const n = int(pts.size());
  f->npoints = int16_t(n);
  f->points = static_cast<int32_t*>(std::malloc(8 * std::size_t(n + 1)));
  int i = 0;
  for (auto const& p : pts) {
    f->points[2 * i] = Fx(p.first);
    f->points[2 * i + 1] = Fx(p.second);
    ++i;
  }
  f->points[2 * n] = f->points[0];
  f->points[2 * n + 1] = f->points[1];
  return f;
}

inline frisket* Group(std::initializer_list<frisket*> members, uint32_t flags = 0) {
  auto* g = new frisket;
  g->group = true;
  g->flags = flags;
  for (frisket* m : members) insqueue(g->holes.prev, m);
  return g;
}

inline frisket* WithHole(frisket* outline, frisket* hole) {
  insqueue(outline->holes.prev, hole);
  return outline;
}

}  // namespace frisket_test
