// What a text object asks of the application around it: the font and point size the text
// settings show, the main colour and the colour chooser. None installed means the first font,
// 24 points and black, and no colour is chosen.
#pragma once

#include <cstdint>

class CFont;

struct TextHostHooks {
  CFont* (*current_text_font)() = nullptr;
  float (*current_point_size)() = nullptr;
  uint32_t (*main_colour)() = nullptr;
  // The colour chooser on a colour: true with the chosen one in `out` (Cancel: false).
  bool (*choose_colour)(uint32_t rgb, uint32_t* out) = nullptr;
};
TextHostHooks& text_host_hooks();
