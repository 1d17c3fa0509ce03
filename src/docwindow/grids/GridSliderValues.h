// The composition palettes' slider values (16.16) and the settings they stand for, both ways.
#pragma once

#include <cstdint>

namespace grid_sliders {

// A percentage size: shown as 65536 × size / 100 truncated, stored as (value × 100) / 65536 with
// the product in 32 bits.
int32_t size_to_slider(double size);
double slider_to_size(int32_t value);
// The layout sizes show rounded to the nearest: size / 100 × 65536 + 0.5, truncated.
int32_t rounded_size_to_slider(double size);
// Radians: 205888 (π in 16.16) × angle / π truncated; back as value × π / 205888, not yet wrapped.
int32_t angle_to_slider(double angle);
double slider_to_angle(int32_t value);
// A percentage opacity: (opacity × 65536) / 100; back rounded to the nearest percent.
int32_t opacity_to_slider(uint16_t opacity);
uint16_t slider_to_opacity(int32_t value);
// A whole count (levels, divisions): count × 65536; back rounded to the nearest whole.
int32_t count_to_slider(uint16_t count);
uint16_t slider_to_count(int32_t value);

}  // namespace grid_sliders
