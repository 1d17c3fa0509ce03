// What a text object asks of the application around it: the font and point size the text
// settings show, the main colour, the colour chooser and the clipboard's text. None installed
// means the first font, 24 points and black, no colour is chosen and the clipboard holds no text.
#pragma once

#include <cstdint>
#include <string>

class CFont;

struct TextHostHooks {
  CFont* (*current_text_font)() = nullptr;
  float (*current_point_size)() = nullptr;
  uint32_t (*main_colour)() = nullptr;
  // The colour chooser on a colour: true with the chosen one in `out` (Cancel: false).
  bool (*choose_colour)(uint32_t rgb, uint32_t* out) = nullptr;
  // The clipboard's contents replaced by plain text (false when it refused), and its first text
  // read back (empty when it holds none).
  bool (*write_clipboard_text)(char const* text) = nullptr;
  std::string (*read_clipboard_text)() = nullptr;
};
TextHostHooks& text_host_hooks();
