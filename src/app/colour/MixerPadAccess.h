// The mixer pad and its swatches as the mixer's files and commands reach them.
#pragma once

#include <cstdint>

#include "colour/MixerFiles.h"
#include "colour/MixerFlags.h"

namespace mixer_pad {

std::uint32_t swatch(int n);
void set_swatch_colour(int n, std::uint32_t colour);
// The swatch controls draw themselves again.
void refresh_swatches();
// Whether the pad's pixels exist.
bool has_pixels();
// Makes the pixels (when missing) bare, the scale 1; redraws the view when `redraw`.
void clear(bool redraw);
// Scale, pan, background, width and height as they are now.
MixerPadHeader settings();
// The pixels, null while there are none.
std::uint32_t* pixels(long* width, long* height, long* row_words);
// Applies scale, pan and background; redraws the view when `redraw`.
void set_params(float scale, float pan_x, float pan_y, std::uint32_t background, bool redraw);

// Swatches.
void reset_swatches();
long current_swatch();  // −1 for none
void set_current_swatch(int n);

// Tools and view.
long selected_tool();
void select_tool(long n);
void set_brush_size(float pixels);
void toggle_mixing_mode();
bool is_subtractive();
void zoom_in();
void zoom_out();
void reset_scale();
std::uint32_t canvas_color();
void set_canvas_color(std::uint32_t colour);
// The cursor of the selected tool; `command` picks zoom out for the zoom tool.
short tool_cursor(bool command);

// A new colour set from the pad's colours.
void make_color_set();

// Loading the brush from the pad.
bool brush_loading();
void set_brush_loading(bool on);

}  // namespace mixer_pad
