#include "picture/records/GridDefinition.h"

#include <cmath>
#include <cstring>

GridState::GridState() {
  // Only the paper's first 37 bytes are read.
  std::memset(reinterpret_cast<uint8_t*>(&paper) + 38, 0, kGridDefBytes - 38);
}

GridState& grid_state() {
  static GridState state;
  return state;
}

grid_def& global_grid_definition = grid_state().shown;
grid_def& grid_paper_definition = grid_state().paper;
bool& grid_tracing = grid_state().tracing;
bool& grid_snapping = grid_state().snapping;

namespace {
// Beyond any picture; single-precision steps from a larger offset would stop advancing.
constexpr float kGridOffsetLimit = 1e6f;
}  // namespace

bool grid_spacing_usable(grid_def const& def) {
  return std::isfinite(def.spacingX) && std::isfinite(def.spacingY) && def.spacingX >= 1 &&
         def.spacingY >= 1 && std::fabs(def.offsetX) <= kGridOffsetLimit &&
         std::fabs(def.offsetY) <= kGridOffsetLimit;
}

namespace {

// The nearest line to `at` (16.16) of lines `offset` + n `spacing`; an exact half toward zero.
int32_t SnapAxis(int32_t at, float offset, float spacing) {
  double const f = (at / 65536.0 - offset) / spacing;
  double n = std::trunc(f);
  if (n < f - 0.5) n += 1;
  else if (n > f + 0.5) n -= 1;
  return int32_t((offset + n * spacing) * 65536.0 + 0.5);
}

}  // namespace

void snap_point_to_grid(int32_t* point) {
  grid_def const& g = global_grid_definition;
  if (!point || !grid_tracing || !grid_snapping || !grid_spacing_usable(g)) return;
  if (g.kind == kGridLines || g.kind == kGridVertical || g.kind == kGridDots)
    point[0] = SnapAxis(point[0], g.offsetX, g.spacingX);
  if (g.kind == kGridLines || g.kind == kGridHorizontal || g.kind == kGridDots)
    point[1] = SnapAxis(point[1], g.offsetY, g.spacingY);
}

void grid_def_packer(grid_def const& def, uint8_t* out) { std::memcpy(out, &def, kGridDefBytes); }

void grid_def_unpacker(uint8_t const* in, grid_def& def) { std::memcpy(&def, in, kGridDefBytes); }
