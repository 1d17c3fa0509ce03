// What the colour-set commands and tokens ask of the layers above the colour library: where the
// user's colour sets live, the default set's file name, the brush's colour variability, the
// numbered alerts and the beep.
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
};

ColorSetHooks& color_set_hooks();
