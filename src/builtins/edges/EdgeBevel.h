// The bevel's look: a height field from the exact distance to the edge through a profile of cliff
// and rim, smoothed, lit by one coloured light with a specular term. Repeatable: it draws no
// random numbers.
#pragma once

#include "builtins/edges/EdgeGeometry.h"

namespace BurnAndTear {

// The profile's working values, derived from a native record.
struct BevelParams {
  float imargin = 0, inv_imargin = 0, overhang = 0, overhang_d = 0;
  float height = 0, transition = 0;
  float cliff_r1 = 0, cliff_r2 = 0, cliff_r3 = 0, rim_r0 = 0, rim_r2 = 0;
  int smooth_radius = 0;
  float intensity = 0, scatter = 0, scatter10 = 0, shine = 0;
  float light_x = 0, light_y = 0, light_z = 0, light_r = 1, light_g = 1, light_b = 1;
  float reflection = 0;
  bool show_edger = false;     // the distance from the centre corner alone, in place of the edge's
  float color[3] = {0, 0, 0};  // the outer band's, 0 to 1
};
// The current pattern, mirrored in the surface by the reflection.
struct BevelPattern {
  const uint32_t* pixels = nullptr;
  int rows = 0, cols = 0;
};
// The pattern's colour at (x, y), bilinear, wrapping on every side; channels 0 to 1.
void pattern_pixel(BevelPattern const& pattern, float x, float y, float rgb[3]);
// The trigonometry tables must be built.
BevelParams bevel_params(const char* record);
// Height as a fraction of the bevel's width at r, the distance from its outer edge likewise.
float bevel_heightOfR(BevelParams const& p, float r);
// A centred tent filter of radius r over a line, its ends repeated.
void smooth_convolve(float* line, int n, int r);
// The smoothing of a line: two tent passes of 71 % of a radius above 1, else one of the radius.
void smooth_array(float* line, int n, int radius);
// Lights the grid's pixels from its edge; `all_contours` treats the edges of holes too.
void render_bevel(BevelParams const& p, EdgeGrid& g, bool all_contours, BevelPattern const& pattern = {});

}  // namespace BurnAndTear
