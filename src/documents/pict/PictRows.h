// The rows of a picture's bitmaps and pixel maps: unpacking a stored row and turning it into pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "documents/pict/PictDecoder.h"

namespace pict {

// Bytes of one unpacked row of `b`.
size_t unpacked_row_size(Picture::Blit const& b);
// Whether rows of `b` are stored as they are, without a length or packing.
bool rows_stored_raw(Picture::Blit const& b);

// Unpacks one stored row into exactly unpacked_row_size(b) bytes; false when the packed data does not
// come out to that length or runs past its own end.
bool unpack_row(Picture::Blit const& b, std::span<const uint8_t> stored, std::vector<uint8_t>& out);
// Byte-wise run-length packing: a count n below 128 is followed by n + 1 literal bytes, 129..255 by a
// byte repeated 257 - n times, 128 is skipped. `unit` 2 repeats and copies 16-bit words instead.
bool unpack_bits(std::span<const uint8_t> in, std::span<uint8_t> out, int unit);

// The pixels of an unpacked row, bounds.width() of them; with `keep_alpha` a 32-bit row's alpha
// plane goes into the top byte.
void row_pixels(Picture::Blit const& b, std::span<const uint8_t> row, std::span<uint32_t> out,
                bool keep_alpha = false);

}  // namespace pict
