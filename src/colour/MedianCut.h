// The median-cut quantiser: a colour histogram of an image, split into boxes where the pixel
// mass is largest and along the channel whose ends lie furthest apart in UVW space, one colour
// per box. Callers count their pixels between init_quantize and term_quantize.
#pragma once

#include <cstdint>
#include <vector>

// One entry of a colour table: each channel is the 8-bit value in the high byte.
struct ColorSpec {
  uint16_t value = 0;
  uint16_t red = 0, green = 0, blue = 0;
};

struct QuantizeState {
  std::vector<uint16_t> popularity;  // n^3 cells, saturating at 65535
  uint32_t total_popularity = 0;     // the pixels counted
};
QuantizeState& quantize_state();

bool init_quantize(short bits);
// Counts 32-bit pixels (top byte, red, green, blue).
void add_popularity(const uint32_t* pixels, long count, short bits);
// Writes up to `colours` entries into `table` from index `first` (the table holds at least
// first + colours entries); false when the boxes cannot be had.
bool do_median_cut(ColorSpec* table, short first, short colours, short bits);
void term_quantize();

// The UVW coordinates of a colour with channels in 0 to 1.
struct UVW {
  float u, v, w;
};
UVW RGB_to_UVW(float r, float g, float b);
float UVW_distance(const UVW& a, const UVW& b);
