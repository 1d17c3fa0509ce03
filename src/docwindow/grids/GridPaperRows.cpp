#include "docwindow/grids/GridPaperRows.h"

#include <algorithm>
#include <cmath>

#include "picture/records/GridDefinition.h"

#include <cstring>
#include <vector>

namespace {

// The line thickness in whole pixels: rounded, a half up (1.5 draws 2), at least one.
int WholeThickness(float thickness) {
  if (!std::isfinite(thickness) || thickness < 1) return 1;
  auto t = int(std::min(thickness, 65535.0f));
  if (t <= thickness - 0.5f) ++t;
  return std::max(t, 1);
}

// The first band start at or before the rectangle's edge `edge`, relative to it: the line
// position at or before the edge less half the thickness.
double FirstBand(float offset, float spacing, float thickness, int edge) {
  double const n = std::floor((edge - offset) / double(spacing));
  return offset + n * spacing - thickness / 2.0 - edge;
}

// Calls `band(from, to)` for every band of lines [from, to) clipped to [0, limit).
template <typename Band>
void EachBand(double start, float spacing, int thick, int limit, Band band) {
  for (double c = start; std::floor(c) < limit; c += spacing) {
    int const from = int(std::floor(c));
    int const a = std::max(from, 0), b = std::min(from + thick, limit);
    if (a < b) band(a, b);
  }
}

}  // namespace

namespace {

// The grid paper's rows between its horizontal lines are all alike: the last such row, kept for
// the next one of the same grid and columns.
struct ColumnRow {
  grid_def def;
  short left = 0, width = -1;
  std::vector<uint32_t> pixels;
};

bool SameGrid(grid_def const& a, grid_def const& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void render_grid_def(grid_def const& def, uint32_t* buffer, Rect const& rect) {
  int const width = rect.right - rect.left;
  if (rect.bottom - rect.top == 1 && width > 0 && buffer && !def.transparent &&
      (def.kind == kGridLines || def.kind == kGridVertical) && grid_spacing_usable(def)) {
    static ColumnRow kept;
    if (kept.width != width || kept.left != rect.left || !SameGrid(kept.def, def)) {
      grid_def columns = def;
      columns.kind = kGridVertical;
      kept.pixels.resize(size_t(width));
      kept.width = -1;  // not kept while it is made
      render_grid_def_rows(columns, kept.pixels.data(), Rect{0, rect.left, 1, rect.right});
      kept.def = def, kept.left = rect.left, kept.width = short(width);
    }
    std::memcpy(buffer, kept.pixels.data(), size_t(width) * sizeof(uint32_t));
    if (def.kind == kGridLines) {
      // The row lies in a horizontal line's band or between them.
      int const thick = WholeThickness(def.thickness);
      double const r = FirstBand(def.offsetY, def.spacingY, def.thickness, rect.top);
      for (double c = r; std::floor(c) < 1; c += def.spacingY)
        if (std::floor(c) + thick > 0) {
          std::fill(buffer, buffer + width, def.lineColor);
          break;
        }
    }
    return;
  }
  render_grid_def_rows(def, buffer, rect);
}

void render_grid_def_rows(grid_def const& def, uint32_t* buffer, Rect const& rect) {
  int const width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (!buffer || width <= 0 || height <= 0) return;
  if (!def.transparent) std::fill(buffer, buffer + long(width) * height, def.paperColor);
  if (!grid_spacing_usable(def)) return;
  int const thick = WholeThickness(def.thickness);
  uint32_t const line = def.lineColor;
  double const c0 = FirstBand(def.offsetX, def.spacingX, def.thickness, rect.left);
  double const r0 = FirstBand(def.offsetY, def.spacingY, def.thickness, rect.top);
  auto const columns = [&](int row_from, int row_to) {
    EachBand(c0, def.spacingX, thick, width, [&](int a, int b) {
      for (int y = row_from; y < row_to; ++y)
        std::fill(buffer + long(y) * width + a, buffer + long(y) * width + b, line);
    });
  };
  switch (def.kind) {
    case kGridLines:
    case kGridVertical:
      columns(0, height);
      if (def.kind == kGridVertical) break;
      [[fallthrough]];
    case kGridHorizontal:
      EachBand(r0, def.spacingY, thick, height,
               [&](int a, int b) { std::fill(buffer + long(a) * width, buffer + long(b) * width, line); });
      break;
    case kGridDots:
      EachBand(r0, def.spacingY, thick, height, columns);
      break;
    default:
      break;
  }
}

void get_grid(short row, short left, short width, uint32_t* buffer) {
  render_grid_def(grid_paper_definition, buffer, Rect{row, left, short(row + 1), short(left + width)});
}
