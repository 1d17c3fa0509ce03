// The golden-ratio grid's card (card 44): the controls brought in line with the current
// document's guide, the setters its controls' commands run (slider values in 16.16) and the
// slider bindings. Every setter works on get_active_golden_grid() under a guard: switching the
// guide marks the document changed; any other change also sets the preset pop-up to no choice.
#pragma once

#include <cstdint>

struct slider;

namespace golden_grid_categories {
constexpr short kEnable = 450, kPresets = 451, kAddPreset = 452, kDeletePreset = 453, kOrientation = 454,
                kSize = 455, kAngle = 456, kGridColor = 457, kGridShown = 458, kSpiralColor = 459,
                kSpiralShown = 460, kAxisColor = 461, kAxisShown = 462, kOpacity = 463, kLevels = 464;
}

void update_golden_grid_controls(bool clearPreset);

void set_enable_golden_grid(bool on);
void toggle_enable_golden_grid();
void set_golden_grid_orientation(short orientation);
void set_golden_grid_size(long value);
void set_golden_grid_angle(long value);
void set_golden_grid_opacity(long value);
void set_golden_grid_levels(long value);
void set_enable_golden_grid_color(bool on);
void set_enable_golden_spiral_color(bool on);
void set_enable_golden_axis_color(bool on);
// The colour controls store their colour themselves: these change nothing.
void set_golden_grid_color(short);
void set_golden_spiral_color(short);
void set_golden_axis_color(short);

// The sliders' variables as the card shows them (16.16 in the sliders' own width).
struct GoldenGridSliders {
  long size = 0, angle = 0, opacity = 0, levels = 0;
};
GoldenGridSliders& golden_grid_sliders();

void golden_grid_size_stuffingproc(slider* s);
void golden_grid_size_changeproc();
void golden_grid_angle_stuffingproc(slider* s);
void golden_grid_angle_changeproc();
void golden_grid_opacity_stuffingproc(slider* s);
void golden_grid_opacity_changeproc();
void golden_grid_levels_stuffingproc(slider* s);
void golden_grid_levels_changeproc();
