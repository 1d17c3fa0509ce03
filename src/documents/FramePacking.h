// The pixel depths of a frame stack file and the packing of one row of 32-bit pixels (top byte,
// red, green, blue from most to least significant) into each and back.
#pragma once

#include <cstdint>

// Depth codes of the file header.
enum FrameDepth : short { kFrameDepth32 = 1, kFrameDepth16 = 2, kFrameDepthCube = 3, kFrameDepthGrey = 4 };

// A 16- or 32-bit value in the other byte order.
inline std::uint16_t swap_bytes(std::uint16_t v) { return __builtin_bswap16(v); }
inline std::int16_t swap_bytes(std::int16_t v) {
  return static_cast<std::int16_t>(__builtin_bswap16(static_cast<std::uint16_t>(v)));
}
inline std::uint32_t swap_bytes(std::uint32_t v) { return __builtin_bswap32(v); }

// Bytes a stored pixel takes: 2 for depth 2, 1 for depths 3 and 4, 4 for any other code.
int frame_bytes_per_pixel(short depth);

void pack_32_to_16(std::uint32_t const* in, std::uint16_t* out, long count);
void unpack_16_to_32(std::uint16_t const* in, std::uint32_t* out, long count);
// The 6 × 6 × 6 colour cube, white at index 0 and black stored as 255. Needs init_pack first.
void pack_32_to_8(std::uint32_t const* in, std::uint8_t* out, long count);
void unpack_8_to_32(std::uint8_t const* in, std::uint32_t* out, long count);
void pack_32_to_8_gray(std::uint32_t const* in, std::uint8_t* out, long count);
void unpack_8_gray_to_32(std::uint8_t const* in, std::uint32_t* out, long count);

// Builds the colour cube's tables the first time it is called; later calls keep them.
void init_pack();
// How many times the tables have been built in this run.
int pack_tables_built();
