// The colour palette's controls: the swatches and the text square that compute procedures fill,
// where the hue bar, hue ring and triangle put their indicators, what a point in each of them
// means, and the drag that changes the edited colour. Pixel buffers are pic buffers (their bounds,
// then 32-bit pixels row by row). A compute procedure works only for message 2.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

constexpr short kComputeMessage = 2;

// Grey display: the current document shows a mask channel, a layer's mask channel or a layer mask.
bool is_grayscale_mode();
// Grey by copying the blue byte into red and green.
constexpr uint32_t compute_gray_color(uint32_t c) {
  const uint32_t b = c & 0xFF;
  return (c & 0xFF000000u) | b << 16 | b << 8 | b;
}
// A colour as the controls show it (grey in greyscale mode, through the output preview).
uint32_t display_color(uint32_t rgb);
// A run of display colours through the output preview when it is shown.
void preview_run(uint32_t* pixels, long count);

// Colour variability of the current brush; every variation keeps the random streams as they were.
bool color_variability_on();
uint32_t compute_variable_around_color(uint32_t rgb);
uint32_t compute_variable_pixel();

// The swatches and the text square (compute procedures).
void compute_cur_color(char** picture, Rect* rect, short message);
void compute_bkg_color(char** picture, Rect* rect, short message);
void compute_flat_color(char** picture, Rect* rect, short message);
void compute_variable_color(char** picture, Rect* rect, short message);
void compute_hsv_square(char** picture, Rect* rect, short message);

// The text square's three values (length-prefixed, into 256 bytes) for the current report mode.
void color_H_text_proc(unsigned char* out);
void color_S_text_proc(unsigned char* out);
void color_V_text_proc(unsigned char* out);
// A press on the text square cycles what it shows; `modifiers` bit 0x0200 is Shift.
bool hsv_square_hit(uint16_t modifiers);
bool show_color_palette();

// The edited colour as packed hue, saturation and lightness (what the indicators show).
uint32_t edited_hls();

// Indicators: the indicator rectangle `ind` moved for the control's bounds and the edited colour.
Rect hue_picker_ind_rect(const Rect& bounds, const Rect& ind, uint8_t hue);
Rect color_ring_ind_rect(const Rect& bounds, const Rect& ind, uint8_t hue);
Rect triangle_ind_rect(const Rect& bounds, const Rect& ind, uint8_t saturation, uint8_t lightness);

// Values at a point.
uint8_t hue_bar_value(const Rect& bounds, Point p);
// The hue at (h, v) around the centre (cx, cy).
uint8_t ring_hue_at(short cx, short cy, short h, short v);
struct SatLight {
  uint8_t saturation, lightness;
};
// For the triangle of n rows and m columns, the pointer at column x and row y of it.
SatLight triangle_value(int x, int y, int n, int m);
// Fills the triangle's pic buffer for a hue (rows n, columns m of the buffer).
bool triangle_calc(char** picture, uint8_t hue);
// Fills the hue ring's pic buffer: a band 16 pixels wide inside the buffer's edge, each pixel the
// full colour of the hue a press there gives; the top byte is the shape's mask (255 outside,
// between at the band's anti-aliased edges).
bool hue_ring_calc(char** picture);

// A masked control: its bounds and its shape (one byte a pixel of the bounds, 255 outside);
// without a shape every point of the bounds is inside.
struct PickerShape {
  Rect bounds{};
  const uint8_t* mask = nullptr;
};
// A press and drag in a control: false when the press is not taken. The pointer is followed
// through picker_hooks().track_mouse until the button is released.
bool hue_picker_hit(const PickerShape& control, Point press);
bool color_ring_hit(const PickerShape& control, Point press);
bool triangle_hit(const PickerShape& control, Point press);
