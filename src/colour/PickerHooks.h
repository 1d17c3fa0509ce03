// What the colour palette's controls and the dropper ask of the layers above the colour library:
// the text drawing of the palettes, the pointer while a control is dragged, the keyboard, the
// cursor, the brush engine's colour variability and the output preview.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct PickerHooks {
  // Anti-aliased text into a pic buffer at (h, v) in the coordinates of `frame`.
  void (*draw_text)(char** picture, const Rect* frame, const unsigned char* text, short h, short v,
                    unsigned long colour) = nullptr;
  // The pointer's next location while the button is held; false once it is released.
  bool (*track_mouse)(Point* where) = nullptr;
  // Whether the key of a virtual key code (58 Option, 122 and 120 the two function keys) is held.
  bool (*key_down)(short virtual_key) = nullptr;
  void (*set_cursor)(short id) = nullptr;
  // The brush's colour variability: command 1 asks whether it works in HLS, 2 whether it is on,
  // 3 varies the colour in place (true when it changed it). Missing: no variability.
  bool (*color_modifier)(short command, uint32_t* colour) = nullptr;
  // Whether display colours pass through the output preview of colour management.
  bool (*output_preview)() = nullptr;
  // The gradient editor follows a colour being dragged.
  void (*ramp_editor_update)() = nullptr;
};

PickerHooks& picker_hooks();
