// The colour and mask mixing that the brush objects' drawing code uses, and the gradient, pattern
// and colour-variability lookups.
#pragma once

#include <cstdint>

#include "brushengine/ColourJitter.h"  // GetRandomColor
#include "raster/Pixel.h"

// The host's gradient sample ramp: colours from t = 0 to 1.0 in 4096 steps.
struct gradient_ramp {
  uint32_t colors[4097];
};

// Mixes source into destination by amount (16.16, 0..65536), by the brush state's mix mode;
// depths while a depth line is drawn, transparency words on a layer that keeps them.
CPixel NewBrushMix(CPixel source, CPixel destination, long amount);
// The mix mode under which NewBrushMix is the plain colour mix now; 0 for depths and
// transparency words.
int PlainMixMode();
uint8_t NewBrushMaskMix(uint8_t source, uint8_t destination, long amount);

// The current gradient's colour at t (0..1); 0 without a ramp.
CPixel GradientLookup(float t);
// The clone source's colour at the fractions (fx, fy) of its size; the brush colour when no source
// is chosen. level: the source's sampler level, when it has one.
CPixel PatternLookup(float fy, float fx);
CPixel PatternLookup(float fy, float fx, float level);
