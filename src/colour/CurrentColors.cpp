/*
 * Holds the shared colour state, tells which pair is being edited and applies a new foreground and
 * background by aiming the edited pointers at each pair in turn.
 */
#include "colour/CurrentColors.h"

#include "colour/ColourPicker.h"

ColourState colour_state;

bool foreground_edited() {
  return colour_state.cur_hsv_color == nullptr || colour_state.cur_hsv_color == &colour_state.fore_hsv_color;
}

void sync_fore_hsv_view() {
  // The packed form holds each part in a byte; the view spreads them over 16 bits.
  const uint32_t hsv = fore_hsv_color;
  // Multiplying by 257 repeats the byte: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF, so full
  // scale stays full scale.
  colour_state.fore_hsv_view = {uint16_t((hsv >> 24) * 257), uint16_t(((hsv >> 16) & 0xFF) * 257),
                                uint16_t(((hsv >> 8) & 0xFF) * 257)};
}

void set_fg_bg_colors(uint32_t foreground, uint32_t background) {
  ColourState& s = colour_state;
  uint32_t* const saved_rgb = s.cur_rgb_color;
  uint32_t* const saved_hsv = s.cur_hsv_color;
  s.cur_rgb_color = &s.back_rgb_color;
  s.cur_hsv_color = &s.back_hsv_color;
  set_color_rgb(background & 0x00FFFFFF, false);
  s.cur_rgb_color = &s.fore_rgb_color;
  s.cur_hsv_color = &s.fore_hsv_color;
  set_color_rgb(foreground & 0x00FFFFFF, false);
  // The old pointers go back even when null, the state before the picker starts.
  s.cur_rgb_color = saved_rgb;
  s.cur_hsv_color = saved_hsv;
}
