// Resampling a paper texture to the paper scale. Unlike the picture resize, the texture is
// periodic: both directions wrap around, so the resampled paper still tiles without a seam.
#pragma once

#include <cstdint>

// A paper texture block (native order): width at byte 2 and height at byte 4 (signed 16-bit),
// the offset of the samples at byte 18 (32-bit), then height rows of width grey bytes.
constexpr int kPaperHeaderSize = 22;

// A new texture of the old size times `scale` (16.16, rounded), or none: when the size would not
// change, when the texture is not a sound block, when memory cannot be had (alert 11 when the
// raster engine's budget refuses) or a buffer cannot be allocated. The given texture is never
// changed or freed; the caller frees the new one with FullDisposeHandle.
char** resize_paper_texture(char** texture, int32_t scale);

// One source row of contiguous bytes, with one sample before and two after it (so taps x - 1 ..
// x + 2 are always there): `count` values, the sample at 16.16 position x times 32, x stepping
// by `step` from 0.
void cubic_inter_horizontal(uint8_t const* source, int32_t step, int16_t* intermediate, short count);
// Four interpolated rows (oldest first) at 16.16 position `position` between rows 1 and 2: `count`
// bytes, clamped to 0..255.
void cubic_inter_vertical(int16_t const* row0, int16_t const* row1, int16_t const* row2, int16_t const* row3,
                          int32_t position, uint8_t* destination, short count);
