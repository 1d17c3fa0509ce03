// What the colour-set commands and tokens ask of the layers above the colour library: where the
// user's colour sets live, the default set's file name, the brush's colour variability, the
// numbered alerts and the beep, the brush's variability and the colour-set window.
#pragma once

#include <string>

struct ColorSetHooks {
  // The user's colours folder, ending in "/"; empty when there is none.
  std::string (*colours_folder)() = nullptr;
  // The file name of the default colour set.
  std::string (*default_set_name)() = nullptr;
  // The current brush's hue, saturation and value variability.
  void (*brush_variability)(float* hue, float* saturation, float* value) = nullptr;
  // A stop alert with its parameter texts (any may be null).
  void (*stop_alert)(short id, const char* p0, const char* p1, const char* p2, const char* p3) = nullptr;
  void (*beep)() = nullptr;
  // Makes the brush's colour variability these (fractions of 1).
  void (*set_brush_variability)(float hue, float saturation, float value) = nullptr;
  // The colour-set window rebuilds its list after a change of the set or its layout.
  void (*redo_window_list)() = nullptr;
  // Asks for a new name of entry `index` (double press on a swatch).
  void (*rename_entry)(short index) = nullptr;
  // Before the set is replaced: a changed set is saved to the default file; false stops.
  bool (*test_color_set_changes)() = nullptr;
  // Replaces the set with a file as the Open command does (a changed set saved and asked about
  // first, the palette brought up to date); false when nothing was read, the reason shown.
  bool (*read_color_set)(const std::string& path) = nullptr;
};

ColorSetHooks& color_set_hooks();
