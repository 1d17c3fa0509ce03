#include "colour/CurrentColors.h"

HSVColor fore_hsv_color;
uint32_t fore_rgb_color = 0x00000000;  // black
uint32_t back_rgb_color = 0x00FFFFFF;  // white

ColorSetEntry** color_set_handle = nullptr;
short n_colors_in_set = 0;
