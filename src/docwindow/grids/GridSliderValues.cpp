#include "docwindow/grids/GridSliderValues.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grid_sliders {

namespace {

constexpr double kPiFixed = 205888.0;

// A setting out of the slider's reach (a damaged file) shows at the end of the range.
int32_t Trunc(double v) {
  if (!std::isfinite(v)) return 0;
  return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

// (value × 100 + add) >> 16 with the 32-bit product of the program's sliders (wrapping).
int32_t Hundredths(int32_t value, int32_t add) {
  uint32_t const product = uint32_t(value) * 100u + uint32_t(add);
  return int32_t(product) >> 16;
}

}  // namespace

int32_t size_to_slider(double size) { return Trunc(65536.0 * size / 100.0); }
double slider_to_size(int32_t value) { return double(int32_t(uint32_t(value) * 100u)) / 65536.0; }
int32_t rounded_size_to_slider(double size) { return Trunc(size / 100.0 * 65536.0 + 0.5); }
int32_t angle_to_slider(double angle) { return Trunc(kPiFixed * angle / std::numbers::pi); }
double slider_to_angle(int32_t value) { return value * std::numbers::pi / kPiFixed; }
int32_t opacity_to_slider(uint16_t opacity) { return int32_t(opacity) * 65536 / 100; }
uint16_t slider_to_opacity(int32_t value) { return uint16_t(Hundredths(value, 32768)); }
int32_t count_to_slider(uint16_t count) { return int32_t(uint32_t(count) << 16); }
uint16_t slider_to_count(int32_t value) { return uint16_t(int32_t(uint32_t(value) + 32768u) >> 16); }

}  // namespace grid_sliders
