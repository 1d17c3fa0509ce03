// How a redraw divides its window area into bands of the one band buffer, and the tracing-paper
// blend of a band.
#pragma once

#include <cstddef>
#include <cstdint>

// The band buffer's capacity in pixels (1 MB of 32-bit pixels).
constexpr int32_t kBandBufferPixels = 0x40000;

// The band buffer of kBandBufferPixels pixels, made on first use (after asking the raster engine
// for the memory) and kept until quit; null when it cannot be had.
uint32_t* display_band_buffer();
void release_display_band_buffer();

struct BandPlan {
  int32_t rows;            // band height
  int32_t tracing_offset;  // pixels into the buffer where the tracing band starts; -1 when none
  int32_t depth_offset;    // where the impasto depth buffer starts; -1 when none
  int32_t depth_capacity;  // its size in pixels
};

// The bands of a window area `width` x `height` (both at least 1): as many rows as the buffer
// holds, shorter when the tracing band and the depth buffer share it.
BandPlan plan_bands(int32_t width, int32_t height, bool impasto, bool tracing);

// Lays the tracing band over the band with opacity 0..1: at exactly one half each byte becomes the
// mean of both with the low bits dropped first; otherwise each byte is rounded from the weighted
// sum.
void blend_tracing_paper(uint32_t* band, uint32_t const* tracing, std::size_t count, float opacity);
