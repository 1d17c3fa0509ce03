// Apply Lighting's model: coloured spot lights aimed at points of the picture, each throwing a
// cone, plus an ambient light and an exposure. Every pixel's channels are multiplied by the
// ambient light plus what reaches it from each spot, then by the exposure.
#pragma once

#include <cstdint>
#include <list>

#include "raster/RasterTypes.h"

class picture;

namespace effects {

constexpr short kLightingProgressTitle = 176;

struct lighting_record {
  // Stored: the aimed-at point as fractions of the rectangle, the light's distance from it as a
  // fraction of the width, the unit direction towards the light (y down, z towards the viewer),
  // the cone's half-angle, the intensity and the colour 0x??RRGGBB.
  float x = 0, y = 0, dist = 0;
  float vx = 0, vy = 0, vz = 0;
  float spread = 0, brightness = 0;
  uint32_t color = 0xFFFFFFFF;
  // Derived for one rendering rectangle (update_rectangle_dependents, update_dependents).
  float target_x = 0, target_y = 0, reach = 0;
  float light_x = 0, light_y = 0, light_z = 0;
  float cos_spread = 0, light_z_sq = 0, light_z_vz = 0, norm = 0;
  float red_power = 0, green_power = 0, blue_power = 0;
  // A light that cannot shine on the picture (at or below it, or a cone of no width: its norm
  // would be infinite) adds nothing.
  bool shines = false;
  // Row terms while a row is rendered.
  float scan_dx = 0, scan_dy = 0, scan_dyz2 = 0, scan_neg_dot = 0;
};

struct LightingState {
  std::list<lighting_record> lights;  // list order; new lights go to the front
  float exposure = 1.0f;
  float red_ambient = 0.3f, green_ambient = 0.3f, blue_ambient = 0.3f;
};
LightingState& lighting_state();
inline std::list<lighting_record>& lights() { return lighting_state().lights; }

// The defaults and an empty list; once at start-up.
void init_lights();
// A light at the front of the list, its direction normalised (a zero direction kept as it is).
lighting_record* create_light(float x, float y, float dist, float vx, float vy, float vz, float spread,
                              float brightness, uint32_t color);
void term_lights();

void update_rectangle_dependents(lighting_record* light, const Rect* rect);
void update_dependents(lighting_record* light);

// One pixel's new value from its old one and the channel totals (ambient plus every light).
uint32_t lit_pixel(uint32_t pixel, float red, float green, float blue, float exposure);

// Lights the colour pixels of `rect` of `pic` row by row, with progress; the undo frame must be
// open. False when stopped (the frame is taken back) or short of memory.
bool compute_lighting(picture* pic, const Rect* rect, bool use_mask);
// Lights a buffer of rows x columns 32-bit pixels into another of the same size; the lights keep
// their places relative to the buffer's size. The lighting dialog has no effect pane, so the
// selection is not brought back into the buffer (`use_mask` only travels along).
void compute_subsamples(const uint32_t* source, uint32_t* destination, short rows, short columns,
                        bool use_mask);

}  // namespace effects
