// Reading a mask channel one value at a time; the transparency coding of layer pixels comes with
// it (TransparencyWord.h).
#pragma once

#include <cstdint>

#include "picture/model/PictureState.h"
#include "picture/records/TransparencyWord.h"
#include "picture/records/UserMask.h"

class picture;

// True while a stroke paints into the mask of a row of one of the three kinds with a store.
bool painting_into_mask();

// The mask value at a pixel of `p` in the top byte (the low three bytes 0). The position follows
// the picture's wrap settings (clamped into it when it does not wrap). A missing mask or plane
// reads 0. A picture's own layer mask is read in the mask's coordinates, fill outside it.
uint32_t load_pixel_mask(picture* p, user_mask* mask, short x, short y);
