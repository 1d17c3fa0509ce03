// The bevel dialog's lit sphere: where a drag in the lighting box puts the light, the light
// direction and height sliders' values for it, and the environment map the box shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace BurnAndTear {

struct LightVector {
  float x = 0, y = 0, z = 1;
};
// The light for a point of the box in (-1, 1) across, y upward: the centre lights from straight
// above, the circle at 0.7071 of the radius from the horizon, the rim from behind.
LightVector light_from_xy(float x, float y);
// A pixel of the box (its top-left corner and size) in those units, clamped to the box.
void box_xy(int column, int row, int left, int top, int width, int height, float& x, float& y);
// Whole degrees of the light direction and height sliders for the light (the trigonometry tables
// must be built).
void light_angles(LightVector const& light, int& direction, int& height);

struct EmapLight {
  LightVector l;
  float brightness = 1, r = 1, g = 1, b = 1;
  int exponent = 4;
};
constexpr int kEmapSide = 65;
constexpr float kOverallExposure = 1.414f;
// Specular, red, green, blue, 4096 = 1.0.
using EmapEntry = std::array<int16_t, 4>;
EmapEntry emap_compute_lighting(EmapLight const& light, float nx, float ny, float nz);
// The 65 × 65 entries of the sphere seen from above, row by row.
void compute_map(EmapLight const& light, std::vector<EmapEntry>& map);
// The map at (nx, ny), each in -4096 to 4096 across the sphere: linear between rows, then between
// columns, in 12-bit fixed point.
EmapEntry get_emap(std::vector<EmapEntry> const& map, int nx, int ny);
// The lit sphere in a box of `width` × `height` pixels (0x00RRGGBB), black outside the disc.
void display_emap_preview(std::vector<EmapEntry> const& map, int width, int height,
                          std::vector<uint32_t>& pixels);
// The light marker's centre in a box (its top-left corner and size): the middle for a light from
// straight above, the rim for one from the horizon.
void marker_position(LightVector const& light, int left, int top, int width, int height, int& column,
                     int& row);

}  // namespace BurnAndTear
