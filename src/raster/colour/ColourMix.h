// Pixel-level colour mixing shared by the scan compositing, the brushes, the
// colour picker and the renderers: linear mixes by a weight, the step away from
// a colour, and subtractive mixing through the rendering framework's tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/Pixel.h"

// The weight goes from a (0) towards b (65535, or 65536 in 16.16).
uint32_t mix_colors(uint32_t a, uint32_t b, unsigned short w);       // top byte 0
uint32_t mix_colors_mask(uint32_t a, uint32_t b, unsigned short w);  // top byte mixed too
uint32_t mix_colors_float(uint32_t a, uint32_t b, float w);          // top byte 0
// mix_colors_float over a run, its weight worked out once: a[i] moves towards b[i] (or towards b
// for every i). The same bits as the pixel-by-pixel calls.
void mix_colors_float_row(uint32_t* a, const uint32_t* b, size_t n, float w);
void mix_colors_float_fill(uint32_t* a, uint32_t b, size_t n, float w);
// a's top byte; w > 65535 gives b whole, w <= 0 gives a.
CPixel mix(CPixel a, CPixel b, int32_t w);
// a's top byte; w >= 1 gives b whole, w <= 0 gives a.
CPixel mix_float(CPixel a, CPixel b, float w);
// Moves a away from b, undoing a mix_colors step as far as 0..255 allows. Top byte 0.
uint32_t remove_color(uint32_t a, uint32_t b, unsigned short w);

// Subtractive mixes through the tables held in BSR; top byte 0. colormix3
// counts b's absorption eight times as strongly as colormix1.
uint32_t colormix1(uint32_t a, uint32_t b, unsigned short w);
uint32_t colormix3(uint32_t a, uint32_t b, unsigned short w);

// Fetches the rendering framework's tables into BSR; false when either is missing.
bool load_colormix_tables();
