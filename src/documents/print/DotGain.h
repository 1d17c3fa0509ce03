// The dot-gain compensation of printing: the tint to print so that a wanted tint results once the
// ink has spread, and a 256-entry transfer table built over a gamma ramp at start-up. No print
// step applies the table yet.
#pragma once

// The tint to print for `value` to result after a dot gain of print_screen_state().dotgain per
// cent at the midtone (printed = t + 4 d t (1 - t)).
double invert_dot_gain(double value);

// Fills print_screen_state().translate_table.
void build_translate_table();
