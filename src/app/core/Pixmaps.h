// Pixel maps for drawing and previews: 32-bit ARGB maps with pixels of their own or of the caller,
// 8-bit grey maps with their 256-entry colour table, and an off-screen drawing device made the
// current port while a caller draws into maps of its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

inline constexpr std::uint16_t kPixMapRowBytesFlag = 0x8000;

struct ColorSpec {
  std::uint16_t value = 0;  // flags
  std::uint16_t red = 0, green = 0, blue = 0;
};

struct ColorTable {
  std::uint32_t seed = 0;
  std::uint16_t flags = 0;
  std::uint16_t size = 0;  // entries less one
  std::vector<ColorSpec> table;
};

struct PixMap {
  void* baseAddr = nullptr;
  std::uint16_t rowBytes = kPixMapRowBytesFlag;  // bytes per row with the high bit set
  Rect bounds{0, 0, 0, 0};
  short pixelType = 16;  // 16 direct, 0 indexed
  short pixelSize = 32;
  short cmpCount = 3;
  short cmpSize = 8;
  std::uint32_t pixelFormat = 0x41524742;  // 'ARGB'; 8 for 8-bit indexed
  std::unique_ptr<ColorTable> pmTable;
  std::vector<std::uint8_t> ownPixels;  // the pixels of a map made with its own memory
};

// A 32-bit map of its own pixels (row bytes x height bytes), or none.
PixMap* make_pixmap(short height, short width);
PixMap* make_empty_pixmap();
void dummy_up_pixmap(PixMap** map, short height, short width, unsigned long* pixels);
void adjust_pixmap(PixMap** map, short height, short width);
PixMap* make_empty_8_bit_pixmap();
void dummy_up_8_bit_pixmap(PixMap** map, short height, short width, char* pixels);
void free_pixmap(PixMap** map);

// The off-screen device: a direct 32-bit device over (-4000, -4000, 4000, 4000) with no pixels of
// its own, made the current port until leave_mode puts the previous one back.
struct GDevice {
  std::int16_t type = 2;
  std::uint16_t flags = 0xC001;
  Rect bounds{-4000, -4000, 4000, 4000};
  PixMap map;
  std::unique_ptr<platform::Window> port;
  platform::Window* previous = nullptr;
};
using GDHandle = GDevice*;
GDHandle enter_mode();
void leave_mode(GDHandle device);
