// The burn's and tear's looks: each contour split into jagged pieces whose thickness wanders, forks
// grown off it in the wind's direction, a kernel stamped at every point into a per-pixel height,
// and the heights blended into the pixels. Random: no two renderings give the same edge.
#pragma once

#include <cstdint>
#include <vector>

#include "builtins/edges/EdgeGeometry.h"

namespace BurnAndTear {

struct ShaveParams {
  int32_t kind = 0;
  float imargin = 0, omargin = 0, jaggedness = 0, wind_weakness = 1, intensity = 0;
  int direction = 0;
  float wind = 0;
  float edger_core = 1, inv_edger_radius = 1, minimum_radius = 0;
  int edger_radius = 1;
  bool outer_margin = false, tear_color_on = false, use_paper = false;
  bool show_edger = false;     // the kernel alone, at the layer's centre, in place of the edge
  float color[3] = {0, 0, 0};  // 0 to 1
};
ShaveParams shave_params(const char* record);

// The kernel: -1 in the removed core, else a height falling to 0 at the margin's end.
std::vector<float> edger_core_only(ShaveParams const& p);
std::vector<float> edger_ski_slope(ShaveParams const& p, float slope_part);

// The heights of one rendering, a float per pixel: 0 untouched, -1 removed.
struct ShaveWork {
  ShaveParams p;
  EdgeGrid* grid = nullptr;
  std::vector<float> z;
  std::vector<float> edger;
  int span = 0;
};
// Stamps the kernel scaled to radius r about (x, y); removal is final.
void shave_vertex(ShaveWork& w, int x, int y, int r);
float jagged_radiusMid(ShaveParams const& p, float length, float t, float r1, float r2);

// Shaves the grid's contours, then blends; `paper` holds a grain byte per pixel (none: smooth).
void render_burn_tear(ShaveParams const& p, EdgeGrid& g, bool all_contours, const uint8_t* paper);

}  // namespace BurnAndTear
