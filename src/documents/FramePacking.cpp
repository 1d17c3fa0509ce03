/*
 * Converts rows of 32-bit pixels to three smaller stored formats and back, one pixel at a time.
 * The colour cube goes by table both ways: decoding reads an array fixed at compile time, while
 * encoding adds up three per-channel tables kept in the shared frame_stack_state. init_pack fills
 * those encoding tables and must run before the first cube row is packed; the other conversions
 * need no setup.
 */
#include "documents/FramePacking.h"

#include <array>

#include "documents/FrameStackState.h"

namespace {

// The sum 5 * 36 + 5 * 6 + 5, which packing yields when all three channels are at level 5.
constexpr std::uint8_t kCubeBlack = 215;
constexpr std::uint8_t kStoredBlack = 255;

auto& packred = frame_stack_state.packred;
auto& packgreen = frame_stack_state.packgreen;
auto& packblue = frame_stack_state.packblue;

// Level 0 for full intensity, 5 for none.
constexpr int cube_level(int c) { return 5 - (127 + 5 * c) / 255; }

// The decoded pixels of the cube's indexes (215 and above black), made at compile time.
constexpr std::array<std::uint32_t, 256> make_cube_colours() {
  std::array<std::uint32_t, 256> colours{};
  for (int i = 0; i < 256; ++i) {
    if (i >= kCubeBlack) {
      colours[i] = 0xFF000000u;
      continue;
    }
    // Splits the index back into its levels: 37 gives levels 1, 0 and 1, so red 204, green 255 and
    // blue 204.
    const std::uint32_t r = (5 - i / 36) * 51, g = (5 - i / 6 % 6) * 51, b = (5 - i % 6) * 51;
    colours[i] = 0xFF000000u | r << 16 | g << 8 | b;
  }
  return colours;
}
constexpr std::array<std::uint32_t, 256> kCubeColours = make_cube_colours();

// A 5-bit channel widened with its top bits repeated below.
constexpr std::uint32_t widen5(std::uint32_t c5) { return (c5 * 33) >> 2; }

}  // namespace

int frame_bytes_per_pixel(short depth) {
  switch (depth) {
    case kFrameDepth16:
      return 2;
    case kFrameDepthCube:
    case kFrameDepthGrey:
      return 1;
    default:
      return 4;
  }
}

void pack_32_to_16(std::uint32_t const* in, std::uint16_t* out, long count) {
  for (long i = 0; i < count; ++i) {
    const std::uint32_t p = in[i];
    // Of the top byte only the highest bit survives, so 0x80 and above count as set; each colour
    // keeps its upper five bits.
    out[i] = static_cast<std::uint16_t>((p >> 16 & 0x8000) | (p >> 9 & 0x7C00) | (p >> 6 & 0x03E0) |
                                        (p >> 3 & 0x001F));
  }
}

void unpack_16_to_32(std::uint16_t const* in, std::uint32_t* out, long count) {
  for (long i = 0; i < count; ++i) {
    const std::uint32_t v = in[i];
    // Full intensity survives the round trip: 31 widens to 31 * 33 >> 2 = 255, and 16 to 132.
    out[i] = (v & 0x8000 ? 0xFF000000u : 0) | widen5(v >> 10 & 31) << 16 | widen5(v >> 5 & 31) << 8 |
             widen5(v & 31);
  }
}

void pack_32_to_8(std::uint32_t const* in, std::uint8_t* out, long count) {
  for (long i = 0; i < count; ++i) {
    const std::uint32_t p = in[i];
    const std::uint8_t index =
        static_cast<std::uint8_t>(packred[p >> 16 & 0xFF] + packgreen[p >> 8 & 0xFF] + packblue[p & 0xFF]);
    out[i] = index == kCubeBlack ? kStoredBlack : index;
  }
}

void unpack_8_to_32(std::uint8_t const* in, std::uint32_t* out, long count) {
  for (long i = 0; i < count; ++i) out[i] = kCubeColours[in[i]];
}

void pack_32_to_8_gray(std::uint32_t const* in, std::uint8_t* out, long count) {
  for (long i = 0; i < count; ++i) {
    const std::uint32_t p = in[i];
    // The added 1 rounds the mean to the nearest value: a sum of 5 gives 2, a sum of 4 gives 1.
    out[i] = static_cast<std::uint8_t>(((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) + 1) / 3);
  }
}

void unpack_8_gray_to_32(std::uint8_t const* in, std::uint32_t* out, long count) {
  for (long i = 0; i < count; ++i) out[i] = std::uint32_t{in[i]} * 0x010101u;
}

void init_pack() {
  if (frame_stack_state.pack_tables_built) return;
  for (int c = 0; c < 256; ++c) {
    // For c = 128 the level is 5 - 767 / 255 = 2, so red adds 72, green 12 and blue 2 to an index.
    const int level = cube_level(c);
    packred[c] = static_cast<std::uint8_t>(36 * level);
    packgreen[c] = static_cast<std::uint8_t>(6 * level);
    packblue[c] = static_cast<std::uint8_t>(level);
  }
  ++frame_stack_state.pack_tables_built;
}

int pack_tables_built() { return frame_stack_state.pack_tables_built; }
