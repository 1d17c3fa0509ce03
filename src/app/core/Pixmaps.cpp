/*
 * Creates PixMap records, points them at pixels and sets up an off-screen drawing device. Only
 * make_pixmap gives a map pixels of its own; the dummy_up functions attach memory that the caller
 * keeps and frees. Maps are released with free_pixmap, and each enter_mode needs its leave_mode to
 * bring back the earlier port.
 */
#include "app/core/Pixmaps.h"

#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Window.h"

namespace {

std::uint32_t next_seed() {
  static std::uint32_t seed = 1024;
  return ++seed;
}

// Four bytes per pixel: a width of 100 gives 400 bytes, stored with the flag as 0x8190.
void set_32_bit_geometry(PixMap& map, short height, short width) {
  map.bounds = {0, 0, height, width};
  map.rowBytes = static_cast<std::uint16_t>((width * 4) | kPixMapRowBytesFlag);
}

}  // namespace

PixMap* make_pixmap(short height, short width) {
  // The row size must stay below the flag bit, so the widest map is 8191 pixels, or 32764 bytes
  // per row.
  if (height < 0 || width < 0 || width * 4 >= kPixMapRowBytesFlag) return nullptr;
  auto* map = new PixMap;
  set_32_bit_geometry(*map, height, width);
  try {
    // The mask takes the flag off again to get the real bytes per row.
    map->ownPixels.assign(static_cast<std::size_t>(map->rowBytes & 0x7FFF) * static_cast<std::size_t>(height),
                          0);
  } catch (const std::bad_alloc&) {
    delete map;
    return nullptr;
  }
  map->baseAddr = map->ownPixels.data();
  return map;
}

PixMap* make_empty_pixmap() {
  auto* map = new PixMap;
  map->cmpCount = 4;
  return map;
}

void dummy_up_pixmap(PixMap** map, short height, short width, unsigned long* pixels) {
  if (!map || !*map) return;
  set_32_bit_geometry(**map, height, width);
  (*map)->baseAddr = pixels;
}

// Changes the bounds and row size only. The pixels are neither reallocated nor rearranged, so the
// memory must already be large enough for the new size.
void adjust_pixmap(PixMap** map, short height, short width) {
  if (map && *map) set_32_bit_geometry(**map, height, width);
}

PixMap* make_empty_8_bit_pixmap() {
  auto* map = new PixMap;
  map->pixelType = 0;
  map->pixelSize = 8;
  map->cmpCount = 1;
  map->cmpSize = 8;
  map->pixelFormat = 8;
  map->pmTable = std::make_unique<ColorTable>();
  map->pmTable->seed = next_seed();
  map->pmTable->size = 255;
  map->pmTable->table.resize(256);
  for (std::uint16_t i = 0; i < 256; ++i) {
    // Multiplying by 257 repeats the byte in both halves, so 128 becomes 0x8080 and 255 becomes
    // 0xFFFF.
    const auto grey = static_cast<std::uint16_t>(i * 257);
    map->pmTable->table[i] = {0, grey, grey, grey};
  }
  return map;
}

void dummy_up_8_bit_pixmap(PixMap** map, short height, short width, char* pixels) {
  if (!map || !*map) return;
  (*map)->bounds = {0, 0, height, width};
  (*map)->rowBytes = static_cast<std::uint16_t>(width | kPixMapRowBytesFlag);
  (*map)->baseAddr = pixels;
}

void free_pixmap(PixMap** map) {
  if (!map || !*map) return;
  delete *map;
  *map = nullptr;
}

GDHandle enter_mode() {
  auto* device = new GDevice;
  device->map.cmpCount = 4;
  device->map.rowBytes = 0xBE80;
  device->map.bounds = device->bounds;
  device->port = std::make_unique<platform::Window>(0, platform::WindowLayer::Floating, "",
                                                    platform::Rect{0, 0, 1, 1}, false);
  device->previous = platform::currentPort();
  platform::setCurrentPort(device->port.get());
  return device;
}

void leave_mode(GDHandle device) {
  if (!device) return;
  // The previous port goes back first, because deleting the device destroys the window that
  // enter_mode made current.
  platform::setCurrentPort(device->previous);
  delete device;
}
