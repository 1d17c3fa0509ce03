// The glass distortion worker: the map row by row (softened first when asked), the mean slope
// that normalizes the strength, the sampler over every row into a result store, and the copy-back
// of that store in one sweep (so finished rows are never read back as sources). For the dialog's
// preview the rows go to the preview pane instead and nothing changes.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

struct GlassRun {
  picture* target = nullptr;      // the layer or the canvas picture that changes
  picture* canvas_pic = nullptr;  // sampled with `behind`
  Rect rect{0, 0, 0, 0};          // the target's coordinates
  float amount = 1.0f;
  short using_source = 1;
  int32_t soften = 0;  // 16.16; the softening variant only
  bool inverted = false;
  bool mask = false;  // a shaped selection keeps what it protects, row by row
  short nsamples = 1;
  short map = 1;
  bool preview = false;
  const float* normalizer = nullptr;  // a non-zero mean slope to use instead of measuring
  int32_t direction = 0;              // 16.16 radians
  short quality = 2;
  bool behind = false;
};

// The effective scale (16.16) of an amount and mean slope: amount² / slope, or amount² for slope 0.
int32_t glass_scale(float amount, float mean_slope);

// Both return the mean slope used; 0 after a failure or a stop (`aborted` set, target untouched).
float apply_glass_distortion(const GlassRun& run);
float apply_glass_distortion_soften(const GlassRun& run);
