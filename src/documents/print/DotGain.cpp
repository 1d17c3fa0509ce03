/*
 * Inverts the dot-gain curve in closed form and samples that inverse over a gamma ramp of 256
 * steps.
 */
#include "documents/print/DotGain.h"

#include <cmath>

#include "documents/print/Screens.h"

double invert_dot_gain(double value) {
  double const d = print_screen_state().dotgain / 100.0;
  if (d < 0.001) return value;
  double const a = 4 * d + 1;
  // The smaller root of the quadratic: gain 20 and value 0.7 give 0.5.
  return (a - std::sqrt(a * a - 16 * d * value)) / (8 * d);
}

void build_translate_table() {
  PrintScreenState& state = print_screen_state();
  double const gamma = state.mygamma;
  double x = 0;
  for (int i = 0; i < 256; ++i) {
    double const g = invert_dot_gain(1 - std::pow(x, gamma));
    int entry = int((1 - g) * 255 + 0.5);
    entry = entry < 0 ? 0 : entry > 255 ? 255 : entry;
    state.translate_table[i] = static_cast<unsigned char>(entry);
    x += 1.0 / 255;
  }
}
