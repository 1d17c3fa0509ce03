#include "colour/CurrentColors.h"

#include "raster/ColourModel.h"

HSVColor fore_hsv_color;
uint32_t fore_rgb_color = 0x00000000;  // black
uint32_t back_rgb_color = 0x00FFFFFF;  // white

ColorSetEntry** color_set_handle = nullptr;
short n_colors_in_set = 0;

void set_fg_bg_colors(uint32_t foreground, uint32_t background) {
  fore_rgb_color = foreground & 0x00FFFFFF;
  back_rgb_color = background & 0x00FFFFFF;
  // Packed HSV holds each part in a byte; the hue form spreads them over 16 bits.
  const uint32_t hsv = rgb2hsv(fore_rgb_color);
  fore_hsv_color = {uint16_t((hsv >> 24) * 257), uint16_t(((hsv >> 16) & 0xFF) * 257),
                    uint16_t(((hsv >> 8) & 0xFF) * 257)};
}
