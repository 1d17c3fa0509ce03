/*
 * Turns the stored bytes of one image row into 0xAARRGGBB pixels. unpack_row first brings the row
 * to its full size, unpacking it if needed, and row_pixels then reads that buffer according to the
 * Blit's layout. Both rely on the same pack type, so the buffer must come from the same Blit.
 */
#include "documents/pict/PictRows.h"

#include <algorithm>

namespace pict {

size_t unpacked_row_size(Picture::Blit const& b) {
  size_t const width = static_cast<size_t>(b.bounds.width());
  switch (b.pack_type) {
    case 2:
      return width * 3;
    case 4:
      return width * static_cast<size_t>(b.component_count);
    default:
      return static_cast<size_t>(b.row_bytes);
  }
}

bool rows_stored_raw(Picture::Blit const& b) { return b.pack_type == 1 || b.pack_type == 2; }

// A code n below 128 copies n + 1 units, one above repeats the next unit 257 - n times. With unit
// 1, 254 5 1 7 8 gives 5 5 5 7 8; with unit 2 the 254 would repeat a byte pair three times.
bool unpack_bits(std::span<const uint8_t> in, std::span<uint8_t> out, int unit) {
  size_t i = 0;
  size_t o = 0;
  size_t const u = static_cast<size_t>(unit);
  while (i < in.size()) {
    int const n = in[i++];
    if (n == 128) continue;
    if (n < 128) {
      size_t const bytes = static_cast<size_t>(n + 1) * u;
      // Comparing with what is left, not with a sum, cannot overflow.
      if (in.size() - i < bytes || out.size() - o < bytes) return false;
      std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), bytes,
                  out.begin() + static_cast<std::ptrdiff_t>(o));
      i += bytes;
      o += bytes;
    } else {
      size_t const count = static_cast<size_t>(257 - n);
      if (in.size() - i < u || out.size() - o < count * u) return false;
      for (size_t k = 0; k < count; ++k) {
        for (size_t j = 0; j < u; ++j) out[o++] = in[i + j];
      }
      i += u;
    }
  }
  // A row that unpacks to fewer bytes than expected is refused as well.
  return o == out.size();
}

bool unpack_row(Picture::Blit const& b, std::span<const uint8_t> stored, std::vector<uint8_t>& out) {
  out.assign(unpacked_row_size(b), 0);
  if (rows_stored_raw(b)) {
    if (stored.size() != out.size()) return false;
    std::copy(stored.begin(), stored.end(), out.begin());
    return true;
  }
  return unpack_bits(stored, out, b.pack_type == 3 ? 2 : 1);
}

namespace {

// Repeats the top bits at the bottom so that the full range is reached: 31 becomes 255 and 16
// becomes 132.
uint8_t expand5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

uint32_t rgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }

}  // namespace

// Nothing is checked here: `row` must have unpacked_row_size(b) bytes, `out` the width of the
// bounds, and the palette an entry for every index.
void row_pixels(Picture::Blit const& b, std::span<const uint8_t> row, std::span<uint32_t> out,
                bool keep_alpha) {
  size_t const width = static_cast<size_t>(b.bounds.width());
  if (b.indexed) {
    unsigned const bits = static_cast<unsigned>(b.pixel_size);
    unsigned const mask = (1u << bits) - 1;
    for (size_t x = 0; x < width; ++x) {
      size_t const bit = x * bits;
      // The leftmost pixel lies in the high bits. At 4 bits, pixel 3 starts at bit 12, so it is in
      // byte 1 with shift 0.
      unsigned const shift = 8 - bits - static_cast<unsigned>(bit % 8);
      out[x] = b.palette[(row[bit / 8] >> shift) & mask];
    }
    return;
  }
  if (b.pixel_size == 16) {
    for (size_t x = 0; x < width; ++x) {
      unsigned const w = (unsigned{row[2 * x]} << 8) | row[2 * x + 1];
      out[x] = rgb(expand5((w >> 10) & 31), expand5((w >> 5) & 31), expand5(w & 31));
    }
    return;
  }
  switch (b.pack_type) {
    case 1:  // x, red, green, blue
      for (size_t x = 0; x < width; ++x) out[x] = rgb(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
      break;
    case 2:
      for (size_t x = 0; x < width; ++x) out[x] = rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
      break;
    default: {  // planes: alpha first when there are four; the alpha plane is not drawn
      // With four planes red starts after the alpha plane, with three at 0.
      size_t const red = static_cast<size_t>(b.component_count - 3) * width;
      for (size_t x = 0; x < width; ++x) {
        out[x] = rgb(row[red + x], row[red + width + x], row[red + 2 * width + x]);
      }
      if (keep_alpha && b.component_count == 4) {
        for (size_t x = 0; x < width; ++x) out[x] |= uint32_t{row[x]} << 24;
      }
    }
  }
}

}  // namespace pict
