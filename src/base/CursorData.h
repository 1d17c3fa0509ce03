// Cursor images: the 16 x 16 black-and-white cursors ('CURS') and the colour
// cursors ('crsr') of the resource file, and the picture a backend shows.
//
// 'CURS' data: 16 rows of image bits, 16 rows of mask bits (bit 15 is the
// left pixel), then the hot spot as vertical and horizontal values; all 16-bit
// big-endian (68 bytes).
// 'crsr' data: the 68 bytes of a 'CURS' (the black-and-white form), then the
// colour table: a 16-bit count n and n entries of value, red, green and blue
// (16-bit each), then 256 bytes of colour indices, one a pixel, row by row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/RgbColor.h"

namespace platform {

struct BitCursor {
  std::array<std::uint16_t, 16> data{};
  std::array<std::uint16_t, 16> mask{};
  std::int16_t hotV = 0;
  std::int16_t hotH = 0;
  friend bool operator==(const BitCursor&, const BitCursor&) = default;
};

struct ColorSpec {
  std::int16_t value = 0;
  RGBColor rgb;
};

struct ColourCursor {
  BitCursor bits;  // the mask, the hot spot and the form for screens without colour
  std::vector<ColorSpec> table;
  std::array<std::uint8_t, 256> pixels{};  // indices into the table
};

constexpr std::size_t kBitCursorBytes = 68;

// Null when the data is too short; bytes after the cursor are ignored.
std::optional<BitCursor> DecodeBitCursor(std::span<const std::uint8_t> data);
// Null when the data is short, or an index lies outside the table.
std::optional<ColourCursor> DecodeColourCursor(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> EncodeBitCursor(const BitCursor& cursor);
std::vector<std::uint8_t> EncodeColourCursor(const ColourCursor& cursor);

// The standard arrow, hot spot at its tip.
const BitCursor& StandardArrow();

// The cursors the system draws itself where it has them.
enum class SystemCursor { None, Arrow, Wait, Crosshair };
// -1 the arrow, 4 the wait cursor, 2 the crosshair; None for any other id.
SystemCursor SystemCursorFor(int id);

// What a backend is asked to show: the program's id for it and its picture.
struct CursorPicture {
  int id = -1;
  std::array<std::uint32_t, 256> argb{};  // straight 0xAARRGGBB, row by row
  int hotX = 0;
  int hotY = 0;
};

// Inside the mask image pixels are black, others white; outside it image
// pixels are black too (so that they show on any background), others clear.
CursorPicture PictureOf(int id, const BitCursor& cursor);
// Colours from the table where the mask is set; clear elsewhere.
CursorPicture PictureOf(int id, const ColourCursor& cursor);

}  // namespace platform
