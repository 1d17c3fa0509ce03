// Reading a mask channel one value at a time, and the transparency coding of layer pixels: a
// transparency word holds a transparency t in its top byte (0 opaque, 255 transparent) and the
// colour seen over white at full strength in its low three bytes.
#pragma once

#include <cstdint>

#include "picture/UserMask.h"

class picture;

// The mask entry a stroke paints into (a mask channel, a floater mask or a layer mask), or none;
// set by the stroke machinery while a stroke is drawn.
extern user_mask* main_drawing_mask;
// True while a stroke paints into a mask entry of one of the three mask kinds.
bool painting_into_mask();

// The mask value at a pixel of `p` in the top byte (the low three bytes 0). The position follows
// the picture's wrap settings (clamped into it when it does not wrap). A missing mask or plane
// reads 0.
uint32_t load_pixel_mask(picture* p, user_mask* mask, short x, short y);

// Splits a transparency word: alpha is its transparency, and red, green and blue the visible
// colour c' = 255 - (((255 - c) x (255 - t) x 257 + 32768) >> 16). A word of transparency 0 gives
// its stored bytes; the result says whether the transparency was non-zero.
bool trans_mask_decode(uint32_t value, short& alpha, short& red, short& green, short& blue);

// Decodes a transparency word for painting with a further coverage (0 none .. 255 full; more
// counts as full). False when the coverage is 0: the pixel takes no paint and the outputs stay as
// they were. Otherwise the colour is decoded and alpha becomes the transparency left once the
// pixel's opacity is united with the coverage (0 for an opaque pixel or a full coverage).
bool trans_mask_load(uint32_t value, int coverage, short& alpha, short& red, short& green, short& blue);

// Encodes a transparency (0 opaque .. 255) and a visible colour into *pixel and returns the word.
// Between the two ends the stored transparency is the least of alpha and the three channels, and
// the channels are rescaled so that decoding gives the colour back.
uint32_t trans_mask_store(uint32_t* pixel, short alpha, short red, short green, short blue);
