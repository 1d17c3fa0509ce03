#include "colour/CurrentColors.h"

#include "raster/ColourModel.h"

ColourState colour_state;

void set_fg_bg_colors(uint32_t foreground, uint32_t background) {
  fore_rgb_color = foreground & 0x00FFFFFF;
  back_rgb_color = background & 0x00FFFFFF;
  // Packed HSV holds each part in a byte; the hue form spreads them over 16 bits.
  const uint32_t hsv = rgb2hsv(fore_rgb_color);
  fore_hsv_color = {uint16_t((hsv >> 24) * 257), uint16_t(((hsv >> 16) & 0xFF) * 257),
                    uint16_t(((hsv >> 8) & 0xFF) * 257)};
}
