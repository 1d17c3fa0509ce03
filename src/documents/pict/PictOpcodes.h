// What each picture opcode carries after it, so that opcodes that draw nothing can be stepped over
// and drawing ones recognised. Opcode numbers are those of version 2 pictures; a version 1 picture
// uses the same numbers below 0x100.
#pragma once

#include <cstdint>

namespace pict {

enum class OpData : uint8_t {
  fixed,          // `bytes` bytes
  word_length,    // a 16-bit length, then that many bytes
  long_length,    // a 32-bit length, then that many bytes
  sized,          // a 16-bit size that counts itself (polygons and regions)
  comment,        // a 16-bit kind, then a 16-bit length and that many bytes
  high_words,     // twice the opcode's high byte
  draws,          // draws something other than an image: the picture is refused
  clip,           // the clip region
  origin,         // moves the origin
  version,        // the version opcode
  pixel_pattern,  // a pattern, which may hold a pixel map
  bits,           // a bitmap or indexed pixel map
  direct_bits,    // a direct pixel map
  end,            // end of the picture
};

struct OpRange {
  uint16_t first;
  uint16_t last;
  OpData data;
  uint8_t bytes;
};

inline constexpr OpRange kOpRanges[] = {
    {0x0000, 0x0000, OpData::fixed, 0},       {0x0001, 0x0001, OpData::clip, 0},
    {0x0002, 0x0002, OpData::fixed, 8},       {0x0003, 0x0003, OpData::fixed, 2},
    {0x0004, 0x0004, OpData::fixed, 1},       {0x0005, 0x0005, OpData::fixed, 2},
    {0x0006, 0x0007, OpData::fixed, 4},       {0x0008, 0x0008, OpData::fixed, 2},
    {0x0009, 0x000A, OpData::fixed, 8},       {0x000B, 0x000B, OpData::fixed, 4},
    {0x000C, 0x000C, OpData::origin, 0},      {0x000D, 0x000D, OpData::fixed, 2},
    {0x000E, 0x000F, OpData::fixed, 4},       {0x0010, 0x0010, OpData::fixed, 8},
    {0x0011, 0x0011, OpData::version, 0},     {0x0012, 0x0014, OpData::pixel_pattern, 0},
    {0x0015, 0x0016, OpData::fixed, 2},       {0x0017, 0x0019, OpData::fixed, 0},
    {0x001A, 0x001B, OpData::fixed, 6},       {0x001C, 0x001C, OpData::fixed, 0},
    {0x001D, 0x001D, OpData::fixed, 6},       {0x001E, 0x001E, OpData::fixed, 0},
    {0x001F, 0x001F, OpData::fixed, 6},       {0x0020, 0x0023, OpData::draws, 0},
    {0x0024, 0x0027, OpData::word_length, 0}, {0x0028, 0x002B, OpData::draws, 0},
    {0x002C, 0x002F, OpData::word_length, 0}, {0x0030, 0x0034, OpData::draws, 0},
    {0x0035, 0x0037, OpData::fixed, 8},       {0x0038, 0x003C, OpData::draws, 0},
    {0x003D, 0x003F, OpData::fixed, 0},       {0x0040, 0x0044, OpData::draws, 0},
    {0x0045, 0x0047, OpData::fixed, 8},       {0x0048, 0x004C, OpData::draws, 0},
    {0x004D, 0x004F, OpData::fixed, 0},       {0x0050, 0x0054, OpData::draws, 0},
    {0x0055, 0x0057, OpData::fixed, 8},       {0x0058, 0x005C, OpData::draws, 0},
    {0x005D, 0x005F, OpData::fixed, 0},       {0x0060, 0x0064, OpData::draws, 0},
    {0x0065, 0x0067, OpData::fixed, 12},      {0x0068, 0x006C, OpData::draws, 0},
    {0x006D, 0x006F, OpData::fixed, 4},       {0x0070, 0x0074, OpData::draws, 0},
    {0x0075, 0x0077, OpData::sized, 0},       {0x0078, 0x007C, OpData::draws, 0},
    {0x007D, 0x007F, OpData::fixed, 0},       {0x0080, 0x0084, OpData::draws, 0},
    {0x0085, 0x0087, OpData::sized, 0},       {0x0088, 0x008C, OpData::draws, 0},
    {0x008D, 0x008F, OpData::fixed, 0},       {0x0090, 0x0091, OpData::bits, 0},
    {0x0092, 0x0097, OpData::word_length, 0}, {0x0098, 0x0099, OpData::bits, 0},
    {0x009A, 0x009B, OpData::direct_bits, 0}, {0x009C, 0x009F, OpData::word_length, 0},
    {0x00A0, 0x00A0, OpData::fixed, 2},       {0x00A1, 0x00A1, OpData::comment, 0},
    {0x00A2, 0x00AF, OpData::word_length, 0}, {0x00B0, 0x00CF, OpData::fixed, 0},
    {0x00D0, 0x00FE, OpData::long_length, 0}, {0x00FF, 0x00FF, OpData::end, 0},
    {0x0100, 0x7FFF, OpData::high_words, 0},  {0x8000, 0x80FF, OpData::fixed, 0},
    {0x8100, 0x81FF, OpData::long_length, 0}, {0x8200, 0x8201, OpData::draws, 0},
    {0x8202, 0xFFFF, OpData::long_length, 0},
};

// The row of an opcode; every 16-bit number has one.
constexpr OpRange const& op_range(uint16_t op) {
  for (OpRange const& r : kOpRanges) {
    if (op >= r.first && op <= r.last) return r;
  }
  return kOpRanges[0];  // not reached: the rows cover 0 to 0xFFFF
}

}  // namespace pict
