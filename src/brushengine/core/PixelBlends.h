// Composing 32-bit pixels 0xAARRGGBB whose top byte is the opacity (255 opaque).
#pragma once

#include <cstdint>

// src over an opaque dst by src's opacity; the result keeps dst's top byte.
uint32_t gPixelBlend(uint32_t src, uint32_t dst);
// src over dst, both with opacity: the "over" operator on non-premultiplied pixels.
uint32_t gPixelAlphaBlend(uint32_t src, uint32_t dst);
// The four bytes as fractions 0 to 1 (byte / 255).
void GetRealPixel(uint32_t pixel, float* a, float* r, float* g, float* b);
