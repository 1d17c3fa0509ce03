// The current colours that brushes paint with, and the current colour set.
#pragma once

#include <cstdint>

// A colour as hue, saturation and value, each 0 to 65535.
struct HSVColor {
  uint16_t hue = 0;
  uint16_t saturation = 0;
  uint16_t value = 0;
};

// One entry of a colour set; its colour is the second word, 0x00RRGGBB.
struct ColorSetEntry {
  uint32_t flags = 0;
  uint32_t rgb = 0;
};

extern HSVColor fore_hsv_color;
extern uint32_t fore_rgb_color;  // 0xAARRGGBB
extern uint32_t back_rgb_color;

// The current colour set: n_colors_in_set entries, none while no set is open.
extern ColorSetEntry** color_set_handle;
extern short n_colors_in_set;

// Makes `foreground` and `background` (0x00RRGGBB) the current colours; the foreground's hue form
// follows it. The colours stay opaque whatever their top bytes hold.
void set_fg_bg_colors(uint32_t foreground, uint32_t background);
