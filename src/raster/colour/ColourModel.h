// Conversions between packed pixels and the hue-based colour forms. Every hue
// form puts blue at 0, red at a third and green at two thirds of a turn.
//
// Packed HSV: hue << 24 | saturation << 16 | lightness << 8 | the pixel's top
// byte. Packed HSB: the same with brightness (the largest channel) in place of
// lightness. The 12-bit triple is hue, saturation, lightness, each 0..4095.
#pragma once

#include <cstdint>

#include "raster/Pixel.h"

// Integer forms; the same results as the compositing core's RIP_ routines.
uint32_t rgb2hsv(uint32_t rgb);
uint32_t hsv2rgb(uint32_t hsv);
uint32_t rgb2hsb(CPixel rgb);
CPixel hsb2rgb(CPixel hsb);

// Double-precision forms of packed HSV.
uint32_t RGBToHSV(CPixel rgb);
CPixel hsv2rgb(CPixel hsv);

// The 12-bit triple; the top byte is dropped both ways.
void rgb2hsv2(uint32_t rgb, short* hsv);
uint32_t hsv2rgb2(const short* hsv);
