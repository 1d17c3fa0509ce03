// The refraction of the glass distortion layer: a height map from one of four sources, its
// gradient as a displacement field scaled by the map's average gradient, and every pixel of the
// layer moved by the negative gradient, averaged over several samples along the displacement.
// Both variants work in place on the layer's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "builtins/frame/BuiltinFrame.h"

namespace GlassDistortion {

// The refraction's parameters, from the layer's record.
struct Refraction {
  float amount = 1.5f;
  short samples = 2;
  float average = 0;  // 0: measured at each render
  bool invert = false;
  int32_t soften = 0;  // 16.16 pixels; above 0 selects the softened variant
  short source = 1;    // 1 paper, 2 the canvas pixels' top byte, 3 image luminance, 4 clone luminance
};

// The sum of the gradient magnitudes of one map row against the previous one.
float gl_account_line(const uint16_t* current, const uint16_t* previous, int count);
// The scale of the displacements for an average gradient (0: the amount squared alone).
int32_t refraction_scale(float amount, float average);
// The running box mean of `w` values: positions w / 2 to length - w / 2 - 1 are written.
void soften_1d(const int32_t* source, int32_t* destination, int length, int w);
// Softens a field of height x width values by passes of box means along rows and columns.
void soften_long(std::vector<int32_t>& field, int height, int width, int32_t radius);

// Refracts the layer; answers the average gradient used (0 when nothing was done).
float apply_glass_distortion(builtin::FrameState const& state, void* layer, Refraction const& r);
float apply_glass_distortion_soften(builtin::FrameState const& state, void* layer, Refraction const& r);

}  // namespace GlassDistortion
