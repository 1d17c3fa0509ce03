/*
 * Holds the display's shared scratch memory: one row-buffer block, replaced whole when too small,
 * and two raster tiles.
 */
#include <cstdlib>

#include "picture/display/BandImaging.h"
#include "raster/RIP.h"

uint32_t* ppof_buf = nullptr;
uint32_t* ppof_buf2 = nullptr;
uint32_t* ppof_buf3 = nullptr;
uint32_t* ppof_buf4 = nullptr;
int32_t ppof_pixel_cnt = 0;

short drag_delta_x = 0;
short drag_delta_y = 0;

PixelRegion const* pVisRgn = nullptr;

ITile* wet_tile = nullptr;
ITile* marker_tile = nullptr;

void free_ppof_buffer() {
  // The other three pointers lie inside this block, so one free releases all.
  std::free(ppof_buf);
  ppof_buf = ppof_buf2 = ppof_buf3 = ppof_buf4 = nullptr;
  ppof_pixel_cnt = 0;
}

bool reallocate_ppof_buffer(int n) {
  free_ppof_buffer();
  if (n <= 0) return false;
  // Four quarters of four-byte pixels: n = 100 takes 1600 bytes.
  auto* block = static_cast<uint32_t*>(std::malloc(size_t(n) * 16));
  if (!block) return false;
  ppof_buf = block;
  ppof_buf2 = block + n;
  ppof_buf3 = block + 2 * size_t(n);
  ppof_buf4 = block + 3 * size_t(n);
  ppof_pixel_cnt = n;
  return true;
}

bool ensure_ppof_buffer(int n) {
  if (ppof_buf && ppof_pixel_cnt >= n) return true;
  // Growing discards the old pixels and invalidates pointers taken earlier.
  return reallocate_ppof_buffer(n);
}

void release_wet_display_tiles() {
  if (wet_tile) RIP_ungrab_tile(wet_tile);
  if (marker_tile) RIP_ungrab_tile(marker_tile);
  // Null makes the next wet display grab a tile again.
  wet_tile = marker_tile = nullptr;
}
