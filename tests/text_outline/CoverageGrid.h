// Renders through a scan converter into a plain grid of coverage values (1/65536 of a pixel), and
// the exact area of a polygon inside every pixel, for comparing the two.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "text_outline/ScanConverter.h"

struct CoverageGrid {
  long width = 0, height = 0;
  std::vector<int64_t> values;  // row-major
  std::vector<long> rowsReported;
  int64_t At(long x, long y) const { return values[size_t(y * width + x)]; }

  static void Span(void* context, long row, long x, long count, int32_t* coverage) {
    auto* grid = static_cast<CoverageGrid*>(context);
    grid->rowsReported.push_back(row);
    for (long i = 0; i < count; ++i) grid->values[size_t(row * grid->width + x + i)] += coverage[i];
  }
};

struct PointD {
  double x, y;
};

// Renders the closed polygon (pixels) with the given rule; false when Render reports nothing.
inline bool RenderPolygon(CScanConverter& sc, CoverageGrid& grid, std::vector<PointD> const& poly,
                          bool nonZero, long width, long height, double dx = 0) {
  grid.width = width;
  grid.height = height;
  grid.values.assign(size_t(width * height), 0);
  grid.rowsReported.clear();
  if (!sc.StartRender(nonZero, width, height)) return false;
  for (size_t i = 0; i < poly.size(); ++i) {
    PointD a = poly[i], b = poly[(i + 1) % poly.size()];
    sc.AddEdge(int32_t(std::lround((a.x + dx) * 65536)), int32_t(std::lround(a.y * 65536)),
               int32_t(std::lround((b.x + dx) * 65536)), int32_t(std::lround(b.y * 65536)));
  }
  return sc.Render(&grid, &CoverageGrid::Span);
}

// The area of the polygon inside the box, by clipping it against the box's four sides.
inline double AreaInBox(std::vector<PointD> poly, double x0, double y0, double x1, double y1) {
  auto clip = [&poly](auto inside, auto cross) {
    std::vector<PointD> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      PointD a = poly[i], b = poly[(i + 1) % poly.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      if (ia != ib) out.push_back(cross(a, b));
    }
    poly = out;
  };
  auto atX = [](double x) {
    return [x](PointD a, PointD b) { return PointD{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  auto atY = [](double y) {
    return [y](PointD a, PointD b) { return PointD{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  clip([=](PointD p) { return p.x >= x0; }, atX(x0));
  clip([=](PointD p) { return p.x <= x1; }, atX(x1));
  clip([=](PointD p) { return p.y >= y0; }, atY(y0));
  clip([=](PointD p) { return p.y <= y1; }, atY(y1));
  double twice = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    PointD a = poly[i], b = poly[(i + 1) % poly.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}
