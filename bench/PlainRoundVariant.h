// The plain round brush the stroke benchmarks compare with other painting engines: one round dab
// of `profile`, pen type 2, half opacity, a dab every quarter radius, nothing varying.
#pragma once

#include <cstdint>

#include "brushlibrary/BrushDefinition.h"

inline BrushDefinition plain_round_variant(double radius, int profile) {
  BrushDefinition d{};
  d.dab_type = 0;
  d.pen_type = 2;
  d.radius = float(radius);
  d.min_radius_fraction = 1;
  d.radius_log = 1.01f;
  d.thinness = 1;
  d.max_x_squeeze = d.max_y_squeeze = d.min_x_squeeze = d.min_y_squeeze = 1;
  d.profile = int16_t(profile);
  d.opacity = 0.5f;
  d.grain = 1;
  d.max_grain = 1;
  d.resat = 1;
  d.advance = 0.25f;
  d.min_advance = 1.0f;
  return d;
}
