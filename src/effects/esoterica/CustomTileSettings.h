// Custom Tile's settings, kept while the program runs and shared by the dialog, its preview, the
// Last Effect and the token: names for the fields of effects::effects_state().tile.
#pragma once

#include <cstdint>

namespace effects {

extern short& ct_using;
extern uint32_t& ct_grout_color;
extern bool& ct_use_grout;
extern int32_t& ct_radius;
extern int32_t& ct_passes;
extern int32_t& ct_thickness;
extern int32_t& ct_brick_width;
extern int32_t& ct_brick_height;
extern int32_t& ct_angle;
extern int32_t& ct_scale;
extern int32_t& ct_threshold;
extern int32_t& custom_tile_mask_threshold;

// A 16.16 setting rounded to a whole number: (value + 0x8000) >> 16.
constexpr int32_t ct_round(int32_t v) { return (v + 0x8000) >> 16; }

}  // namespace effects
