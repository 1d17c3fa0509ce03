// Changing the current colours: every change goes through here and is spread to the brush state,
// text layers, shape controls, the gradient ramp, the palette controls, the "current-color" data
// source and the script recorder.
#pragma once

#include <cstdint>

#include "colour/Separation.h"  // printable_color_check

// Which brush-state colour a change goes to.
enum e_color_selector : short { kEditedColour = 0, kForegroundColour = 1, kBackgroundColour = 2 };

// Start-up: the edited pair defaults to the foreground; the edited colour becomes black and the
// brush state black over white.
void preinit_color_picker();
void init_color_picker();
// At quit: the colours the preferences keep.
void update_color_prefs(uint32_t& foreground, uint32_t& background);

bool get_color_info_hsv();
short get_report_rgb();

// The edited colour, as packed RGB or packed HLS; applied and recorded.
void set_color_rgb(uint32_t rgb, bool redraw);
void set_color_hsv(uint32_t hsv, bool redraw);
// After a caller stored a new edited RGB value: spreads it without recording.
void total_rgb_change(e_color_selector selector);

bool swap_colors();
bool cur_color_hit();
bool bkg_color_hit();
// A double press on a swatch opens the colour chooser on its colour: false on Cancel, true
// otherwise; a new colour becomes the edited one (no colour-change token).
bool cur_color_dblclick();
bool bkg_color_dblclick();

// The sliders: their 16.16 values, bound to the categories "Color Red", "Color Green", "Color Blue".
void unpack_rgb_fixed();
void set_red_fixed(long value);
void set_green_fixed(long value);
void set_blue_fixed(long value);
void rgb_respond();
void toggle_color_info_hsv(bool hsv);
void color_text_update(bool redraw);
void color_squares_update(bool foreground, bool redraw);

// The edited colour from the "current-color" source's form (HLS when `is_hls`), then the source
// takes the edited HLS value.
void UpdateCurrentColorDataSource(uint32_t value, bool is_hls);

// The steps every applied change runs, in order; `sliders` adds the slider refreshes of set_color_rgb.
void apply_color_change(bool redraw, bool sliders);
