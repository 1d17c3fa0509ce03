// Basic types shared by the raster engine: the QuickDraw-style rectangle, tile geometry and the
// kinds of data a picture database can hold.
#pragma once

#include <cstddef>
#include <cstdint>

// QuickDraw's rectangle: 16-bit top, left, bottom, right; bottom and right exclusive for pixels.
struct Rect {
  short top;
  short left;
  short bottom;
  short right;
};

// QuickDraw's point: 16-bit vertical, then horizontal.
struct Point {
  short v;
  short h;
};

// A point in real coordinates, as the clone control points are kept for the four-point maps.
struct ClonePoint {
  double x = 0;
  double y = 0;
};

// A pixel word: 0xAARRGGBB, or four packed mask bytes, or an int/float of the other plane types.
using pixel_word = uint32_t;

constexpr int kTileSide = 240;                         // values per tile row and column
constexpr int kTileWords = kTileSide * kTileSide;      // 57,600
constexpr size_t kTileBytes = size_t(kTileWords) * 4;  // 230,400
constexpr int kTileRowBytes = kTileSide * 4;           // 960 (also mask values per row)
constexpr size_t kTileAccountBytes = 230432;           // pixels plus the tile record

// What the words of a picture database mean.
enum tile_data_type : uint8_t {
  kTileDataColour = 0,  // 0xAARRGGBB, or four packed mask bytes
  kTileDataInt = 2,     // signed 32-bit integers
  kTileDataFloat = 3,   // 32-bit floats
  kTileDataWatercolour = 5,
};
