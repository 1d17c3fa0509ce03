/*
 * Binds each setting name to a field of the one tile record in effects_state(), so a change
 * through either is seen by both; the binding runs during static initialisation, so
 * effects_state() must already work before main.
 */
#include "effects/esoterica/CustomTileSettings.h"

#include "effects/core/EffectsState.h"

namespace effects {

short& ct_using = effects_state().tile.using_source;
uint32_t& ct_grout_color = effects_state().tile.grout_color;
bool& ct_use_grout = effects_state().tile.use_grout;
int32_t& ct_radius = effects_state().tile.radius;
int32_t& ct_passes = effects_state().tile.passes;
int32_t& ct_thickness = effects_state().tile.thickness;
int32_t& ct_brick_width = effects_state().tile.brick_width;
int32_t& ct_brick_height = effects_state().tile.brick_height;
int32_t& ct_angle = effects_state().tile.angle;
int32_t& ct_scale = effects_state().tile.scale;
int32_t& ct_threshold = effects_state().tile.threshold;
int32_t& custom_tile_mask_threshold = effects_state().tile.mask_threshold;

}  // namespace effects
