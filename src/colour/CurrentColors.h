// The current colours that brushes paint with, and the current colour set.
#pragma once

#include <cstdint>

// A colour as hue, saturation and value, each 0 to 65535: the brush engine's view of the
// foreground, kept in step with the packed form below.
struct HSVColor {
  uint16_t hue = 0;
  uint16_t saturation = 0;
  uint16_t value = 0;
};

// One entry of a colour set (ColorSets.h); its colour is the second word, 0x00RRGGBB.
struct set_color;

// The colour subsystem's shared state. Colours are packed RGB (0x00RRGGBB) and packed hue,
// saturation and lightness (hue << 24 | saturation << 16 | lightness << 8), each pair held both
// ways; the edited pair is the one the picker, dropper, colour sets and mixer change.
struct ColourState {
  uint32_t fore_rgb_color = 0x00000000;  // black
  uint32_t fore_hsv_color = 0x00000000;
  uint32_t back_rgb_color = 0x00FFFFFF;  // white
  uint32_t back_hsv_color = 0x0000FF00;
  // Both at the foreground pair or both at the background pair; null until the picker starts.
  uint32_t* cur_rgb_color = nullptr;
  uint32_t* cur_hsv_color = nullptr;
  // The brush engine reads the foreground's hue form here (its host record points at it).
  HSVColor fore_hsv_view;

  bool bColorInfoHSV = false;  // the sliders show hue, saturation, lightness (else red, green, blue)
  // The sliders' values, component << 16; the colour card's sliders move them in place.
  long red_fixed = 0, green_fixed = 0, blue_fixed = 0;
  short report_rgb = 0;        // the square's text: 0 HLS percent, 1 RGB decimal, 2 RGB hexadecimal
  bool picking_color = false;  // a drag in the hue bar, ring or triangle with the foreground edited
  uint32_t last_picked_color = 0;
  bool printable_colors = false;  // printable-colours-only mode

  // The current colour set: n_colors_in_set entries, none while no set is open.
  set_color** color_set_handle = nullptr;
  short n_colors_in_set = 0;
};

extern ColourState colour_state;

inline uint32_t& fore_rgb_color = colour_state.fore_rgb_color;
inline uint32_t& fore_hsv_color = colour_state.fore_hsv_color;
inline uint32_t& back_rgb_color = colour_state.back_rgb_color;
inline uint32_t& back_hsv_color = colour_state.back_hsv_color;
inline set_color**& color_set_handle = colour_state.color_set_handle;
inline short& n_colors_in_set = colour_state.n_colors_in_set;

// True when the foreground pair is the edited one (also before the picker starts).
bool foreground_edited();
// Recomputes the brush engine's hue view from fore_hsv_color.
void sync_fore_hsv_view();

// Makes `foreground` and `background` (0x00RRGGBB) the current colours, each applied and
// recorded as the picker's own changes; the edited colour stays the one it was. The colours stay
// opaque whatever their top bytes hold.
void set_fg_bg_colors(uint32_t foreground, uint32_t background);
