// One line of a picture shifted by a fractional distance, the step of each shear pass of a
// rotation: colour and wet-paint words blend field by field, depth samples as numbers.
#pragma once

#include <cstdint>

// Writes exactly dest_count words: the source_count source words shifted right by `offset` (may
// be negative or fractional), `background` outside them. floor(offset) must lie in -source_count
// .. dest_count - 1; when it is -source_count and the offset is fractional, the word after the
// source run is read too. With `wet`, an empty (0) word counts as 0xFFFFFFFF when blended.
void skew(uint32_t const* source, int16_t source_count, int16_t dest_count, double offset, uint32_t* dest,
          uint32_t background, bool wet);
// skew blending one pixel at a time, the measure the whole-pixel lanes of skew are held to: the
// two give the same words.
void skew_plain(uint32_t const* source, int16_t source_count, int16_t dest_count, double offset,
                uint32_t* dest, uint32_t background, bool wet);
// The same for depth samples: the first and last words are copied, the inner ones interpolated.
void skew_depth(uint32_t const* source, int16_t source_count, int16_t dest_count, double offset,
                uint32_t* dest, uint32_t background);
