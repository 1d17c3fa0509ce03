// What the current colours reach above the colour library: the brush state's two colours, the
// consumers that follow a colour change (text layers, the shape controls, the gradient ramp) and
// the palette controls, addressed by the names of their update categories.
#pragma once

#include <cstdint>

struct ColourHooks {
  void (*set_brush_state_cur_color)(uint32_t rgb);
  void (*set_brush_state_bkg_color)(uint32_t rgb);
  // The brush engine rebuilds what it derives from the colour.
  void (*brush_color_change)();
  void (*text_color_change)(bool redraw);
  // The shapes follow a change of the foreground (false) or the background (true) to `rgb`.
  void (*shape_color_change)(bool background, uint32_t rgb);
  void (*update_global_ramp)();
  void (*init_global_ramp)();
  // The Fill command's source setting; 0 fills with the current colour.
  short (*fill_with)();

  void (*update_void)(const char* category, bool redraw);
  void (*update_bool)(const char* category, bool value, bool redraw);
  void (*update_short)(const char* category, short value, bool redraw);
  void (*update_fixed)(const char* category, long value, bool redraw);
  void (*update_pixel)(const char* category, unsigned long pixel, bool redraw);
  void (*set_slider_title)(const char* category, const unsigned char* title);
  void (*set_slider_tool_tip)(const char* category, const unsigned char* text);
  // The check mark of a menu command, by its name.
  void (*check_menu_item)(const char* command, bool checked);
  // The colour chooser on a colour, `prompt` (may be null) saying what it is for: true with the
  // chosen one in `out` (Cancel: false).
  bool (*choose_local_color)(uint32_t rgb, uint32_t* out, const char* prompt);
  // The colour-management settings dialog: true when confirmed (the style list changed as the
  // user chose), false when cancelled.
  bool (*show_settings_dialog)();
  // A stop alert from the resources, its ^0 to ^3 taken from the parameter texts.
  short (*stop_alrt)(short id);
};

ColourHooks& colour_hooks();
