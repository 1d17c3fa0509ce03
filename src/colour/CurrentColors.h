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

// The colour subsystem's shared state, which brushes read and the paint well writes through the
// brush engine's host context.
struct ColourState {
  HSVColor fore_hsv_color;
  uint32_t fore_rgb_color = 0x00000000;  // 0xAARRGGBB; black
  uint32_t back_rgb_color = 0x00FFFFFF;  // white

  // The current colour set: n_colors_in_set entries, none while no set is open.
  ColorSetEntry** color_set_handle = nullptr;
  short n_colors_in_set = 0;
};

extern ColourState colour_state;

inline HSVColor& fore_hsv_color = colour_state.fore_hsv_color;
inline uint32_t& fore_rgb_color = colour_state.fore_rgb_color;
inline uint32_t& back_rgb_color = colour_state.back_rgb_color;
inline ColorSetEntry**& color_set_handle = colour_state.color_set_handle;
inline short& n_colors_in_set = colour_state.n_colors_in_set;

// Makes `foreground` and `background` (0x00RRGGBB) the current colours; the foreground's hue form
// follows it. The colours stay opaque whatever their top bytes hold.
void set_fg_bg_colors(uint32_t foreground, uint32_t background);
