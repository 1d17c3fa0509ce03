// What a text object asks of the application around it: the font and point size the text
// settings show, and the main colour. None installed means the first font, 24 points and black.
#pragma once

#include <cstdint>

class CFont;

struct TextHostHooks {
  CFont* (*current_text_font)() = nullptr;
  float (*current_point_size)() = nullptr;
  uint32_t (*main_colour)() = nullptr;
};
TextHostHooks& text_host_hooks();
